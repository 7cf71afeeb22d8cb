#include "Base/NEasing.h"

#include <cmath>

namespace {
// Pi as the stored curves were tuned with; the ease-in curves stop just short of 1 at t = 1 because of it.
constexpr double kPi = 3.14159;

float EaseStep(float u, double offsetDegrees) {
  const float degrees = static_cast<float>(u * 90.0 + offsetDegrees);
  const float radians = static_cast<float>(degrees * kPi / 180.0);
  return static_cast<float>(std::sin(static_cast<double>(radians)));
}
}  // namespace

float Interpolate(float from, float to, float t, int curve) {
  if (to == from) return from;
  if (t < 0.0f) return from;
  if (t > 1.0f) return to;
  float u = t;
  if (curve >= 1 && curve <= 4) {
    for (int i = 0; i < curve; ++i) u = EaseStep(u, 0.0);
  } else if (curve >= 5 && curve <= 8) {
    for (int i = 0; i < curve - 4; ++i) u = static_cast<float>(EaseStep(u, 270.0) + 1.0);
  }
  return static_cast<float>(from + (to - from) * u);
}
