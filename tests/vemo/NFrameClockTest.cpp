#include <gtest/gtest.h>

#include <vector>

#include "Util/NFrameClock.h"

// The slot lengths that the float accumulator gives at 60 frames per second in milliseconds.
std::vector<uint32_t> Slots(uint32_t start, int count) {
  NFrameClock clock;
  clock.SetTicksPerFrame(1000.0f / 60.0f);
  clock.Resync(start);
  std::vector<uint32_t> slots;
  for (int i = 0; i < count; ++i) slots.push_back(clock.AdvanceSlot());
  return slots;
}

TEST(NFrameClock, SixtyFramesTakeOneSecond) {
  const std::vector<uint32_t> slots = Slots(0, 60);
  uint32_t total = 0;
  for (uint32_t s : slots) {
    EXPECT_TRUE(s == 16 || s == 17) << s;
    total += s;
  }
  // The carried fraction keeps the average exact: 60 slots make 1000 ms, give or take the float's rounding.
  EXPECT_GE(total, 999u);
  EXPECT_LE(total, 1000u);
  // The real pattern of the arithmetic: 16, then pairs of 17 and 16 (16.67 + 0.67 = 17.33; 0.33 + 16.67 = 17.0
  // rounds just below 17 in single precision).
  EXPECT_EQ(std::vector<uint32_t>(slots.begin(), slots.begin() + 6),
            (std::vector<uint32_t>{16, 17, 16, 17, 17, 16}));
}

TEST(NFrameClock, ComparisonsSurviveTheTimerWrap) {
  // A slot that starts just before the 32-bit wrap ends just after it.
  NFrameClock clock;
  clock.SetTicksPerFrame(1000.0f / 60.0f);
  clock.Resync(0xFFFFFFF8u);
  clock.AdvanceSlot();
  const uint32_t next = clock.NextFrameTime();
  EXPECT_EQ(next, 8u);
  EXPECT_FALSE(NFrameClock::Reached(0xFFFFFFF9u, next));  // before the wrap: not yet (no burst)
  EXPECT_FALSE(NFrameClock::Reached(7u, next));
  EXPECT_TRUE(NFrameClock::Reached(8u, next));            // after the wrap: due (no stall)
  EXPECT_TRUE(NFrameClock::Reached(100u, next));
  EXPECT_TRUE(NFrameClock::Passed(3u, 0xFFFFFFF0u));
  EXPECT_FALSE(NFrameClock::Passed(0xFFFFFFF0u, 3u));
}

TEST(NFrameSkipper, DrawsEveryLimitThLateFrame) {
  struct Case {
    uint32_t limit;
    std::vector<bool> draws;
  } cases[] = {
      {3, {false, false, true, false, false, true}},
      {1, {true, true, true}},
      {0, {true, true, true}},  // a hand-edited limit of 0 draws every frame instead of dividing by zero
      {2, {false, true, false, true}},
  };
  for (const Case& c : cases) {
    NFrameSkipper skipper;
    std::vector<bool> draws;
    for (size_t i = 0; i < c.draws.size(); ++i) draws.push_back(skipper.DrawLateFrame(c.limit));
    EXPECT_EQ(draws, c.draws) << "limit " << c.limit;
  }
}
