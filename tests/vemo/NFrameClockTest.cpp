#include <gtest/gtest.h>

#include <vector>

#include "Util/NFrameClock.h"

namespace {
// The reading at which the slot opened at reading `from` ends, found by probing reading by reading.
uint32_t SlotEnd(NFrameClock& clock, uint32_t from) {
  uint32_t reading = from;
  while (!clock.FrameDue(reading)) ++reading;
  return reading;
}

// The slot lengths of frames run back to back, each starting the moment its slot ends.
std::vector<uint32_t> Slots(float ticksPerFrame, uint32_t start, int count) {
  NFrameClock clock;
  clock.SetTicksPerFrame(ticksPerFrame);
  std::vector<uint32_t> slots;
  uint32_t reading = start;
  for (int i = 0; i < count; ++i) {
    clock.StartFrame(reading);
    const uint32_t end = SlotEnd(clock, reading);
    slots.push_back(end - reading);
    reading = end;
  }
  return slots;
}
}  // namespace

TEST(NFrameClock, SixtyFramesTakeOneSecond) {
  const std::vector<uint32_t> slots = Slots(1000.0f / 60.0f, 0, 60);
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

// The first frame starts at once and its slot is one frame long, whatever the timer reads: on either side
// of 2^31, just before the wrap, and for both timers (milliseconds; a 10 MHz performance counter).
TEST(NFrameClock, FirstFrameTakesOneSlotWhereverTheTimerStands) {
  for (float ticksPerFrame : {1000.0f / 60.0f, 10000000.0f / 60.0f}) {
    const uint32_t slot = static_cast<uint32_t>(ticksPerFrame);
    for (uint32_t start : {0u, 0x7FFFFFF0u, 0x80000000u, 0x80000010u, 0xC0000000u, 0xFFFFFFF8u}) {
      NFrameClock clock;
      clock.SetTicksPerFrame(ticksPerFrame);
      EXPECT_TRUE(clock.FrameDue(start)) << start;
      EXPECT_TRUE(clock.StartFrame(start)) << "the first frame restarts the timing";
      EXPECT_FALSE(clock.FrameDue(start + 1)) << start;
      EXPECT_FALSE(clock.FrameDue(start + slot - 1)) << start;
      EXPECT_TRUE(clock.FrameDue(start + slot)) << start;
      EXPECT_FALSE(clock.StartFrame(start + slot));
      EXPECT_FALSE(clock.FrameDue(start + slot + 1)) << "no burst after " << start;
    }
  }
}

TEST(NFrameClock, LongPausesCostAtMostOneSlot) {
  const float ticksPerFrame = 10000000.0f / 60.0f;  // a 10 MHz counter: 2^31 ticks are 3.6 minutes
  const uint32_t slot = static_cast<uint32_t>(ticksPerFrame);
  for (uint32_t start : {0x10u, 0x7FFF0000u, 0x80000010u, 0xFFFF0000u}) {
    // A pause of more than 2^31 ticks with the loop reading the timer all along (a window in the
    // background): the frame is due as soon as the pause ends; with a restart it takes one slot.
    NFrameClock clock;
    clock.SetTicksPerFrame(ticksPerFrame);
    clock.StartFrame(start);
    uint32_t reading = start;
    for (uint64_t waited = 0; waited <= 0x80000100u; waited += 300000) {
      reading += 300000;
      clock.SecondDue(reading, 10000000);
    }
    EXPECT_TRUE(clock.FrameDue(reading)) << start;
    EXPECT_TRUE(clock.IsLate(reading));
    clock.RequestResync();
    EXPECT_TRUE(clock.StartFrame(reading));
    EXPECT_FALSE(clock.FrameDue(reading + slot - 1)) << start;
    EXPECT_TRUE(clock.FrameDue(reading + slot + 1)) << start;  // the carried fraction may add a tick
    // The statistics second restarted with the timing: one call, then the next a second later.
    EXPECT_TRUE(clock.SecondDue(reading + slot + 1, 10000000));
    EXPECT_FALSE(clock.SecondDue(reading + 10000000, 10000000));
    EXPECT_TRUE(clock.SecondDue(reading + 10000001, 10000000));

    // A gap of more than 2^31 ticks between two readings (a loop held up elsewhere): at most the rest of
    // the slot is waited, not the time to the next wrap.
    NFrameClock held;
    held.SetTicksPerFrame(ticksPerFrame);
    held.StartFrame(start);
    const uint32_t after = start + 0x80000100u;
    EXPECT_EQ(SlotEnd(held, after) - after, slot) << start;
  }
}

// A slot that opens just before the 32-bit wrap ends just after it.
TEST(NFrameClock, SlotsRunAcrossTheTimerWrap) {
  NFrameClock clock;
  clock.SetTicksPerFrame(1000.0f / 60.0f);
  clock.StartFrame(0xFFFFFFF8u);
  EXPECT_FALSE(clock.FrameDue(0xFFFFFFF9u));  // before the wrap: not yet (no burst)
  EXPECT_FALSE(clock.FrameDue(7u));
  EXPECT_TRUE(clock.FrameDue(8u));  // after the wrap: due (no stall)
  EXPECT_TRUE(clock.IsLate(100u));
  // Late in synchronous mode: the next slot starts from the late reading.
  clock.GiveUpLostTime(100u);
  clock.StartFrame(100u);
  EXPECT_FALSE(clock.FrameDue(115u));
  EXPECT_TRUE(clock.FrameDue(117u));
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
