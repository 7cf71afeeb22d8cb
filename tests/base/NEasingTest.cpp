/*
 * Checks Interpolate(start, end, t, curve) for curves 0 to 8: values halfway, results at and
 * outside the range of t, unknown curve numbers and falling ranges. Curve 0 is linear, 1 to 4 run
 * ahead of it and 5 to 8 lag behind.
 */
#include <gtest/gtest.h>

#include "Base/NEasing.h"

TEST(Interpolate, HalfwayOnEveryCurve) {
  const struct {
    int curve;
    float expected, tolerance;
  } cases[] = {{0, 50.0f, 0.0f},      {1, 70.71f, 0.01f},  {2, 89.60f, 0.01f},
               {3, 98.67f, 0.01f},    {4, 99.98f, 0.01f},  {5, 29.29f, 0.01f},
               {6, 10.40f, 0.01f},    {7, 1.33f, 0.01f},   {8, 0.0218f, 0.0005f}};
  // Curves 5 to 8 mirror 1 to 4 at this point: 100 - 70.71 = 29.29.
  for (const auto& c : cases) EXPECT_NEAR(Interpolate(0, 100, 0.5f, c.curve), c.expected, c.tolerance) << c.curve;
}

TEST(Interpolate, EndsOfTheRange) {
  for (int curve = 0; curve <= 8; ++curve) {
    EXPECT_EQ(Interpolate(0, 100, 0.0f, curve), 0.0f) << curve;
    // Outside 0 to 1 the exact end value is expected, also from the curves that stop short at t =
    // 1.
    EXPECT_EQ(Interpolate(3, 100, -0.5f, curve), 3.0f) << curve;
    EXPECT_EQ(Interpolate(3, 100, 1.5f, curve), 100.0f) << curve;
    EXPECT_EQ(Interpolate(7, 7, 0.3f, curve), 7.0f) << curve;
    EXPECT_EQ(Interpolate(7, 7, -2.0f, curve), 7.0f) << curve;
    EXPECT_EQ(Interpolate(7, 7, 9.0f, curve), 7.0f) << curve;
  }
  for (int curve = 0; curve <= 4; ++curve) EXPECT_NEAR(Interpolate(0, 100, 1.0f, curve), 100.0f, 1e-4f) << curve;
  // The ease-in curves stop just short of the end at t = 1, as the stored curves always did.
  EXPECT_NEAR(Interpolate(0, 100, 1.0f, 5), 99.9995f, 1e-4f);
  EXPECT_NEAR(Interpolate(0, 100, 1.0f, 8), 99.9953f, 1e-4f);
  EXPECT_LT(Interpolate(0, 100, 1.0f, 5), 100.0f);
}

TEST(Interpolate, UnknownCurvesAreLinear) {
  for (int curve : {9, -1, 100}) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
      EXPECT_EQ(Interpolate(-20, 60, t, curve), Interpolate(-20, 60, t, 0)) << curve << " " << t;
    }
  }
}

TEST(Interpolate, ShapeDoesNotDependOnDirection) {
  // Curve 1 covers 70.71% of the way by halfway, so going from 10 down to 0 it stands at 10 - 7.07
  // = 2.93.
  EXPECT_NEAR(Interpolate(10, 0, 0.5f, 1), 2.93f, 0.01f);
  for (int curve = 0; curve <= 8; ++curve) {
    const float up = Interpolate(0, 10, 0.3f, curve);
    EXPECT_NEAR(Interpolate(10, 0, 0.3f, curve), 10.0f - up, 1e-5f) << curve;
  }
}
