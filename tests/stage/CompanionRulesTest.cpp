// The companion's arithmetic: its follow box, its speed toward the box and the timing of its shot bursts.
#include <gtest/gtest.h>

#include <vector>

#include "Base/NRandom.h"
#include "CompanionRules.h"

namespace {
// Gaps in frames between the shots the clock fires over a stretch of frames at a level.
std::vector<int> ShotGaps(int64_t level, int frames, uint32_t seed) {
  NRandom rng(seed);
  CompanionShotClock clock;
  clock.ScheduleNextShot(&rng);
  std::vector<int> gaps;
  int last = 0;
  for (int f = 1; f <= frames; ++f) {
    if (!clock.ShouldShoot(level, &rng)) continue;
    EXPECT_EQ(clock.shotFacingFrames, 15);
    gaps.push_back(f - last);
    last = f;
  }
  return gaps;
}
}  // namespace

TEST(CompanionRules, FollowBoxSitsOverThePlayersHead) {
  const NT_RectType<float> box = CompanionFollowBox(100.0f, 200.0f, 24, 60);
  EXPECT_FLOAT_EQ(box.left, 100.0f - 43.2f);
  EXPECT_FLOAT_EQ(box.right, 100.0f + 43.2f);
  EXPECT_FLOAT_EQ(box.bottom, 124.0f);
  EXPECT_FLOAT_EQ(box.top, 79.0f);
}

TEST(CompanionRules, SpeedSlowsInsideTheBoxAndHeadsForItsMiddleOutside) {
  struct Case {
    float v, pos, want;
  };
  // Box 0..100, accel 0.5, limit 2.
  const Case cases[] = {
      {1.0f, 50.0f, 0.5f},    {-1.0f, 50.0f, -0.5f}, {0.55f, 50.0f, 0.0f},  // below 0.1 it stops
      {0.0f, 50.0f, 0.0f},    {0.0f, 0.0f, 0.5f},    {1.8f, -5.0f, 2.0f},   // at the edge it is outside
      {-2.0f, 150.0f, -2.0f}, {3.0f, 150.0f, 2.5f},                         // capped; turning by accel
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ApproachSpeed(c.v, c.pos, 0.0f, 100.0f, 0.5f, 2.0f), c.want) << c.v << " " << c.pos;
}

TEST(CompanionRules, LowLevelsFireSingleShotsWithLongPauses) {
  for (int64_t level : {int64_t(0), int64_t(1), int64_t(2), int64_t(-5)}) {
    const std::vector<int> gaps = ShotGaps(level, 20000, 7u + uint32_t(level & 0xFF));
    ASSERT_GT(gaps.size(), 100u);
    for (int gap : gaps) {
      EXPECT_GE(gap, 61) << level;
      EXPECT_LE(gap, 180) << level;
    }
  }
}

// Level 9: after a shot the next follows 11 frames later with even chances, a third likewise, never a
// fourth. Out-of-range levels count as 9.
TEST(CompanionRules, TopLevelBurstsUpToThreeShots) {
  for (int64_t level : {int64_t(9), int64_t(4000000000LL)}) {
    const std::vector<int> gaps = ShotGaps(level, 60000, 99u);
    int run = 0, bursts[4] = {0, 0, 0, 0};
    for (size_t i = 1; i < gaps.size(); ++i) {
      if (gaps[i] == 11) {
        ++run;
        continue;
      }
      ASSERT_GE(gaps[i], 61);
      ASSERT_LE(run, 2) << "never a fourth shot in a row";
      ++bursts[run];
      run = 0;
    }
    EXPECT_GT(bursts[0], 0);
    EXPECT_GT(bursts[1], 0);
    EXPECT_GT(bursts[2], 0);
    // Half the decisions after a first shot go on.
    EXPECT_NEAR(double(bursts[1] + bursts[2]) / double(bursts[0] + bursts[1] + bursts[2]), 0.5, 0.1);
  }
}
