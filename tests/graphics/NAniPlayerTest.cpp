// Animation players stepping through a bank: frames, loops, reverse play and stops.
#include <gtest/gtest.h>

#include "AniBankFixture.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"

namespace {
// Animation 0: frames of 3, 0 and 2 ticks (total 5), not looping; 1: the same, looping; 2: 10 ticks; 3: 2 ticks.
class NAniPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(banks.Initialize());
    // Each frame is a cell index and its ticks. In animations 0 and 1 the cell index equals the
    // frame index; animations 2 and 3 show cells 1 and 2, so a return to cell 0 can be told apart.
    ASSERT_TRUE(LoadTestBank(banks, "BANK", 3,
                             {{{{0, 3}, {1, 0}, {2, 2}}, false},
                              {{{0, 3}, {1, 0}, {2, 2}}, true},
                              {{{1, 10}}, false},
                              {{{2, 2}}, false}}));
    bank = banks.Find("BANK");
  }
  NAniCtrl banks;
  NAniBankCtrlType* bank = nullptr;
};
}  // namespace

TEST_F(NAniPlayer, SetUpStopsOnTheFirstFrameOfAnimationZero) {
  NAniPlayerCtrl p;
  // A player that has not been given a bank answers -1 and does not advance.
  EXPECT_EQ(p.Step(), -1);
  ASSERT_TRUE(p.Initialize(7, &banks, "BANK"));
  EXPECT_EQ(p.GetState(), NAniPlayerCtrl::kFinished);
  EXPECT_EQ(p.GetGroup(), 7);
  EXPECT_EQ(p.GetCell(), &bank->cells[0]);
  // A bank without animations cannot be played; neither can a name that no bank has.
  ASSERT_TRUE(LoadTestBank(banks, "EMPTY", 1, {}));
  // The player was ready with "BANK" before this call. A failed set-up does not keep the earlier
  // bank but leaves the player in the not-set state.
  EXPECT_FALSE(p.Initialize(7, &banks, "EMPTY"));
  EXPECT_EQ(p.GetState(), NAniPlayerCtrl::kNotSet);
  EXPECT_FALSE(p.Initialize(7, &banks, "NONE"));
  EXPECT_FALSE(p.Initialize(7, nullptr, "BANK"));
}

TEST_F(NAniPlayer, StepsThroughTicksAndFrames) {
  struct Expect {
    int32_t tick, frame, cell, state;
  };
  const struct {
    const char* what;
    int32_t animation;
    bool reverse;
    // The first row is the position right after Play, and each later row follows one more Step.
    // State 1 is forward, 2 is reverse and 3 is finished. Frame 0 covers ticks 0 to 2, frame 1 has
    // no ticks, and frame 2 covers ticks 3 and 4, so the frame jumps from 0 to 2. At the end of a
    // run without looping, one more Step changes the state and leaves the tick where it was.
    std::vector<Expect> afterPlayThenEachStep;
  } cases[] = {
      {"forward, stops at the end; a frame of 0 ticks never shows",
       0,
       false,
       {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 2, 2, 1}, {4, 2, 2, 1}, {4, 2, 2, 3}, {4, 2, 2, 3}}},
      {"forward, looping wraps to tick 0",
       1,
       false,
       {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 2, 2, 1}, {4, 2, 2, 1}, {0, 0, 0, 1}}},
      {"reverse starts at the last tick and stops at 0",
       0,
       true,
       {{4, 2, 2, 2}, {3, 2, 2, 2}, {2, 0, 0, 2}, {1, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0, 3}}},
      {"reverse, looping wraps to the last tick", 1, true, {{4, 2, 2, 2}, {3, 2, 2, 2}, {2, 0, 0, 2}, {1, 0, 0, 2}, {0, 0, 0, 2}, {4, 2, 2, 2}}},
  };
  for (const auto& c : cases) {
    NAniPlayerCtrl p;
    ASSERT_TRUE(p.Initialize(1, &banks, "BANK"));
    ASSERT_TRUE(p.Play(c.animation, true, c.reverse));
    for (size_t i = 0; i < c.afterPlayThenEachStep.size(); ++i) {
      // Row 0 describes the player before it has stepped.
      if (i > 0) {
        EXPECT_EQ(p.Step(), c.afterPlayThenEachStep[i].state) << c.what << " step " << i;
      }
      const Expect& e = c.afterPlayThenEachStep[i];
      EXPECT_EQ(p.GetTick(), e.tick) << c.what << " step " << i;
      EXPECT_EQ(p.GetFrame(), e.frame) << c.what << " step " << i;
      EXPECT_EQ(p.GetCell(), &bank->cells[e.cell]) << c.what << " step " << i;
      EXPECT_EQ(p.GetState(), e.state) << c.what << " step " << i;
    }
  }
}

TEST_F(NAniPlayer, PlayWithoutRestartKeepsATickThatFits) {
  NAniPlayerCtrl p;
  ASSERT_TRUE(p.Initialize(1, &banks, "BANK"));
  ASSERT_TRUE(p.Play(2, true, false));
  for (int i = 0; i < 3; ++i) p.Step();
  ASSERT_EQ(p.GetTick(), 3);
  // The copy carries tick 3 along, so both Play calls below start from the same position.
  NAniPlayerCtrl copy = p;
  // Tick 3 lies beyond the 2 ticks of animation 3, so playback starts at 0 although no restart was
  // asked for.
  ASSERT_TRUE(p.Play(3, false, false));  // total 2
  EXPECT_EQ(p.GetTick(), 0);
  // Tick 3 fits within 5 ticks and is kept, even in reverse, where a restart would have begun at
  // tick 4.
  ASSERT_TRUE(copy.Play(0, false, true));  // total 5, reverse
  EXPECT_EQ(copy.GetTick(), 3);
  EXPECT_EQ(copy.GetState(), NAniPlayerCtrl::kReverse);
}

TEST_F(NAniPlayer, BadAnimationAndStopRequestStopOnAnimationZero) {
  NAniPlayerCtrl p;
  ASSERT_TRUE(p.Initialize(1, &banks, "BANK"));
  ASSERT_TRUE(p.Play(2, true, false));
  p.Step();
  // The bank has animations 0 to 3, so these are the nearest indexes outside it. A refused Play
  // does not let the current animation run on: it puts the player on animation 0, tick 0,
  // finished.
  for (int32_t bad : {4, -1}) {
    EXPECT_FALSE(p.Play(bad, true, false));
    EXPECT_EQ(p.GetAnimation(), 0);
    EXPECT_EQ(p.GetTick(), 0);
    EXPECT_EQ(p.GetState(), NAniPlayerCtrl::kFinished);
  }
  ASSERT_TRUE(p.Play(2, true, false));
  p.Step();
  // The request takes effect at the next Step. The player is then at tick 1 of animation 2, which
  // shows cell 1, so the checks below see a real move back to the start of animation 0.
  p.SetState(NAniPlayerCtrl::kStopRequest);
  EXPECT_EQ(p.Step(), NAniPlayerCtrl::kFinished);
  EXPECT_EQ(p.GetAnimation(), 0);
  EXPECT_EQ(p.GetTick(), 0);
  EXPECT_EQ(p.GetCell(), &bank->cells[0]);
}
