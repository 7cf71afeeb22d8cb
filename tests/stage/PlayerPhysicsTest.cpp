// The player's physics over frames of key states on flat ground (the test says where the ground is), and
// the ring of recorded states behind the afterimage trail.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NQueue.h"
#include "PlayerPhysics.h"

namespace {
const PlayerAbilities kNone{false, false, false};
const PlayerAbilities kAll{true, true, true};

PlayerKeys Keys(bool left, bool right, bool jump, bool leftPush = false, bool rightPush = false,
                bool jumpPush = false) {
  return PlayerKeys{left, leftPush, right, rightPush, jump, jumpPush};
}

// Frames of one body over a floor at height 0 (y up is negative): the vertical step, then the move; the
// ground contact is whether the body rests on the floor before the frame.
struct Body {
  PlayerMotion m;
  float y = 0.0f;
  bool sound = false;
  void Frame(const PlayerKeys& k, const PlayerAbilities& a) {
    const bool onGround = y >= 0.0f;
    sound = StepPlayerVertical(&m, k, a, onGround);
    StepPlayerHorizontal(&m, k, a, onGround, false);
    y = std::min(y + m.vy, 0.0f);
  }
};
}  // namespace

TEST(PlayerPhysicsTest, RunsUpToThreePixelsAFrameAndBrakesOnTheGround) {
  PlayerMotion m;
  for (int i = 1; i <= 40; ++i) StepPlayerHorizontal(&m, Keys(false, true, false, false, i == 1), kNone, true, false);
  EXPECT_FLOAT_EQ(m.vx, 3.0f);
  const float brake[] = {2.7f, 2.4f, 2.1f, 1.8f, 1.5f, 1.2f, 0.9f, 0.6f, 0.3f, 0.0f, 0.0f};
  for (float expected : brake) {
    StepPlayerHorizontal(&m, Keys(false, false, false), kNone, true, false);
    EXPECT_NEAR(m.vx, expected, 1e-5f);
  }
  EXPECT_EQ(m.vx, 0.0f) << "stops at exactly 0";

  // In the air the speed stays; turning on the ground brakes besides accelerating.
  m.vx = 2.0f;
  StepPlayerHorizontal(&m, Keys(false, false, false), kNone, false, false);
  EXPECT_EQ(m.vx, 2.0f);
  StepPlayerHorizontal(&m, Keys(true, false, false, true), kNone, true, false);
  EXPECT_FLOAT_EQ(m.vx, 1.6f);
  // Both keys move left; confused, left moves right and both still move left.
  struct Case {
    bool left, right, confused;
    float vx;
  } cases[] = {{true, true, false, -0.1f}, {true, false, true, 0.1f}, {false, true, true, -0.1f}, {true, true, true, -0.1f}};
  for (const Case& c : cases) {
    PlayerMotion fresh;
    StepPlayerHorizontal(&fresh, Keys(c.left, c.right, false), kNone, true, c.confused);
    EXPECT_FLOAT_EQ(fresh.vx, c.vx) << c.left << c.right << c.confused;
    EXPECT_FLOAT_EQ(PlayerMoveX(fresh, c.confused), c.confused ? c.vx * 0.5f : c.vx);
  }
}

TEST(PlayerPhysicsTest, AJumpThrustsForTenHeldFramesThenOnlyGravityActs) {
  Body b;
  b.Frame(Keys(false, false, true, false, false, true), kNone);
  EXPECT_TRUE(b.sound);
  const float expected[] = {-0.955f, -1.61f, -2.265f, -2.92f, -3.575f, -4.23f, -4.885f, -5.54f, -6.195f, -6.85f};
  EXPECT_NEAR(b.m.vy, expected[0], 1e-4f);
  for (int i = 1; i < 10; ++i) {
    b.Frame(Keys(false, false, true), kNone);
    EXPECT_NEAR(b.m.vy, expected[i], 1e-4f) << i;
    EXPECT_FALSE(b.sound);
  }
  EXPECT_EQ(b.m.jumpFrames, 10);
  b.Frame(Keys(false, false, true), kNone);
  EXPECT_NEAR(b.m.vy, -6.55f, 1e-4f) << "the 11th frame has gravity only";

  // Falling, the speed is held at 7; landing with jump held does not jump again until it is pressed anew.
  for (int i = 0; i < 200 && b.y < 0.0f; ++i) {
    b.Frame(Keys(false, false, true), kNone);
    EXPECT_LE(b.m.vy, 7.0f);
  }
  ASSERT_EQ(b.y, 0.0f);
  b.Frame(Keys(false, false, true), kNone);
  b.Frame(Keys(false, false, true), kNone);
  EXPECT_EQ(b.y, 0.0f);
  EXPECT_EQ(b.m.vy, 0.0f);
  b.Frame(Keys(false, false, false), kNone);
  b.Frame(Keys(false, false, true, false, false, true), kNone);
  EXPECT_LT(b.y, 0.0f);

  // A release mid-thrust ends it at once.
  Body c;
  c.Frame(Keys(false, false, true, false, false, true), kNone);
  c.Frame(Keys(false, false, false), kNone);
  EXPECT_EQ(c.m.jumpFrames, 10);
  EXPECT_NEAR(c.m.vy, -0.655f, 1e-4f);
}

TEST(PlayerPhysicsTest, HoverSecondJumpAndWalkingOffALedge) {
  // Once the thrust is over, falling with jump held adds 0.08 a frame with hovering, 0.3 without.
  for (bool hover : {false, true}) {
    PlayerMotion m;
    m.jumpFrames = 10;
    m.vy = 0.5f;
    StepPlayerVertical(&m, Keys(false, false, true), PlayerAbilities{hover, false, false}, false);
    EXPECT_FLOAT_EQ(m.vy, hover ? 0.58f : 0.8f);
    m.vy = -1.0f;
    StepPlayerVertical(&m, Keys(false, false, true), PlayerAbilities{hover, false, false}, false);
    EXPECT_FLOAT_EQ(m.vy, -0.7f) << "rising is not slowed";
  }

  // Walking off a ledge: no jump in the air but the second jump, once a flight.
  PlayerMotion m;
  StepPlayerVertical(&m, Keys(false, false, false), kAll, false);
  EXPECT_EQ(m.jumpFrames, 10);
  StepPlayerVertical(&m, Keys(false, false, true, false, false, true), kNone, false);
  EXPECT_NEAR(m.vy, 0.6f, 1e-5f) << "without the ability a press in the air does nothing";
  EXPECT_TRUE(StepPlayerVertical(&m, Keys(false, false, true, false, false, true), kAll, false));
  EXPECT_NEAR(m.vy, -0.955f, 1e-5f) << "the second jump starts from rest";
  EXPECT_EQ(m.airJumpUsed, 1);
  EXPECT_EQ(m.jumpFrames, 1);
  StepPlayerVertical(&m, Keys(false, false, false), kAll, false);
  EXPECT_FALSE(StepPlayerVertical(&m, Keys(false, false, true, false, false, true), kAll, false));
  EXPECT_EQ(m.airJumpUsed, 1) << "once a flight";
  StepPlayerVertical(&m, Keys(false, false, false), kAll, true);
  EXPECT_EQ(m.airJumpUsed, 0) << "landing resets it";
}

TEST(PlayerPhysicsTest, ADoubleTapOnTheGroundDashesUntilAWallStopsIt) {
  // Released for 7 frames the second press dashes; after 8 it only restarts the timer.
  for (int released : {7, 8}) {
    PlayerMotion m;
    EXPECT_FALSE(StepPlayerHorizontal(&m, Keys(false, true, false, false, true), kAll, true, false));
    for (int i = 0; i < released; ++i) StepPlayerHorizontal(&m, Keys(false, false, false), kAll, true, false);
    m.vx = 0.0f;
    const bool dashing = StepPlayerHorizontal(&m, Keys(false, true, false, false, true), kAll, true, false);
    EXPECT_EQ(dashing, released == 7) << released;
    EXPECT_FLOAT_EQ(m.vx, dashing ? 0.15f : 0.1f);
    EXPECT_EQ(m.rightTapFrames, dashing ? -1 : 8);
  }
  // A held dash reaches 5 and stays a dash; without the ability a double tap is a run.
  PlayerMotion m;
  m.rightTapFrames = -1;
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(StepPlayerHorizontal(&m, Keys(false, true, false), kAll, true, false));
  EXPECT_FLOAT_EQ(m.vx, 5.0f);
  EXPECT_TRUE(EndDashAtWall(&m, kAll, true, 5.0f));
  EXPECT_FALSE(EndDashAtWall(&m, kAll, true, 0.0009f));
  EXPECT_EQ(m.rightTapFrames, 0);
  EXPECT_FALSE(StepPlayerHorizontal(&m, Keys(false, true, false), kAll, true, false)) << "the wall ended it";
  PlayerMotion plain;
  StepPlayerHorizontal(&plain, Keys(false, true, false, false, true), kNone, true, false);
  StepPlayerHorizontal(&plain, Keys(false, false, false), kNone, true, false);
  EXPECT_FALSE(StepPlayerHorizontal(&plain, Keys(false, true, false, false, true), kNone, true, false));
}

TEST(PlayerPhysicsTest, FootstepsFallOnTheCycle) {
  for (bool dashing : {false, true}) {
    int32_t counter = 0;
    std::vector<std::pair<int, float>> steps;
    for (int frame = 0; frame < 64; ++frame) {
      float pitch = 0.0f;
      if (StepFootstep(&counter, dashing, &pitch)) steps.push_back({frame, pitch});
    }
    const std::vector<std::pair<int, float>> walk = {{0, 1.0f}, {15, 0.75f}, {32, 1.0f}, {47, 0.75f}};
    const std::vector<std::pair<int, float>> dash = {{0, 1.0f},  {7, 0.75f},  {15, 1.0f}, {23, 0.75f},
                                                     {32, 1.0f}, {39, 0.75f}, {47, 1.0f}, {55, 0.75f}};
    EXPECT_EQ(steps, dashing ? dash : walk);
  }
}

TEST(NQueueTest, RingReadsFromTheOldestAndRefusesAnEmptyCapacity) {
  NQueue<int> q;
  int out = 99;
  EXPECT_FALSE(q.Push(1)) << "not initialised";
  EXPECT_FALSE(q.Peek(&out, 0));
  for (int bad : {0, -1}) EXPECT_FALSE(q.Init(bad)) << bad;
  EXPECT_FALSE(q.Push(1));
  ASSERT_TRUE(q.Init(4));
  EXPECT_FALSE(q.Peek(&out, 0)) << "empty slots";
  EXPECT_EQ(out, 99);
  for (int v = 1; v <= 6; ++v) ASSERT_TRUE(q.Push(v));
  // Holds 3 4 5 6; the write index is at the oldest.
  struct Case {
    int32_t offset;
    int value;
  } cases[] = {{0, 3}, {-1, 6}, {4, 3}, {3, 6}, {-5, 6}, {9, 4}, {-2147483647 - 1, 3}, {2147483647, 6}};
  for (const Case& c : cases) {
    ASSERT_TRUE(q.Peek(&out, c.offset)) << c.offset;
    EXPECT_EQ(out, c.value) << c.offset;
  }
  q.Clear();
  EXPECT_EQ(q.GetCapacity(), -1);
  EXPECT_FALSE(q.Peek(&out, 0));
}
