// The washtub's hang and fall with its out-of-reach guard, and the clear dance's moves by mark icon.
#include <gtest/gtest.h>

#include "ExitDoorRules.h"

namespace {

// Hangs 61 frames, then falls 0.3, 0.9, 1.8, ... below its rest point; far enough down it has missed.
TEST(ExitDoorRules, WashtubHangsThenFallsWithGravityUntilOutOfReach) {
  WashtubMotion m;
  for (int i = 0; i < 61; ++i) StepWashtub(&m);
  EXPECT_EQ(m.state, TUB_FALLING);
  EXPECT_EQ(m.offsetY, 0.0f);
  const float expected[3] = {-0.3f, -0.9f, -1.8f};
  for (float y : expected) {
    StepWashtub(&m);
    EXPECT_NEAR(m.offsetY, y, 1e-5f);
  }
  int frames = 3;
  while (!IsWashtubOutOfReach(m) && frames < 1000) {
    StepWashtub(&m);
    ++frames;
  }
  EXPECT_LT(m.offsetY, -480.0f);
  EXPECT_GE(m.offsetY + m.speed, -480.0f) << "the guard trips on the first frame past 480";
  EXPECT_LT(frames, 100);

  // Retracting stands still.
  m.state = TUB_RETRACTING;
  const float y = m.offsetY;
  StepWashtub(&m);
  EXPECT_EQ(m.offsetY, y);
}

// Steps 0 and 4-5 are fixed poses; the others dance marks 0-5: up, right, down, left play their moves, any
// other icon (or a missing mark) is an empty move rather than the looping run (animation 0).
TEST(ExitDoorRules, DanceMovesFollowTheMarksIcons) {
  const std::vector<int32_t> icons = {8, 9, 10, 11, 18, 0};
  const int32_t expected[kDanceSteps] = {7, 9, 12, 10, 8, 7, 11, -1, -1};
  for (int32_t step = 0; step < kDanceSteps; ++step) EXPECT_EQ(GetDanceMove(step, icons), expected[step]) << step;
  EXPECT_EQ(GetDanceMove(1, {}), -1);
  EXPECT_EQ(GetDanceMove(9, icons), -1);
  EXPECT_EQ(GetDanceMove(-1, icons), -1);
}

}  // namespace
