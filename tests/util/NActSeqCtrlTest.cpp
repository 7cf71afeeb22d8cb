/*
 * Steps the pose sequencer one Update at a time and compares channels, flags, extra bytes and
 * state with values worked out by hand. The fixture registers three keys; a test then defines
 * steps, creates a player, starts it and updates. State 0 is a player under way, delays and waits
 * included; state 2 is one that ended, was stopped, was never started or is unknown. The numbers
 * rely on linear easing, where a tween of n frames covers 1/n of the way per update.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Base/NEasing.h"
#include "Util/NActSeqCtrl.h"

namespace {

enum { kA = 1, kB = 2, kC = 3, kSeq = 10 };

// Sets only the first channel, colour and extra byte; the others keep what the type starts with.
NActSeqKeyType Pose(float c0, uint8_t color0, uint8_t flag, uint8_t extra0) {
  NActSeqKeyType key;
  key.channel[0] = c0;
  key.color[0] = color0;
  key.flag = flag;
  key.extra[0] = extra0;
  return key;
}

NActSeqStepType Step(int32_t from, int32_t to, uint32_t wait, uint32_t tween) {
  NActSeqStepType step;
  step.fromKey = from;
  step.toKey = to;
  step.waitFrames = wait;
  step.tweenFrames = tween;
  return step;
}

class ActSeqTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Flags and extra bytes differ in each key, so a value read back tells which key it came from.
    const NActSeqKeyType a = Pose(0, 0, 7, 11), b = Pose(100, 255, 8, 22), c = Pose(-50, 10, 9, 33);
    seq.SetKey(kA, &a);
    seq.SetKey(kB, &b);
    seq.SetKey(kC, &c);
  }
  // Defining kSeq again replaces its steps, also for players already running on it.
  void Define(std::vector<NActSeqStepType> steps) { ASSERT_TRUE(seq.SetSequence(kSeq, &steps)); }
  // GoogleTest's ASSERT macros need a function returning void, so the helpers that return a value
  // use EXPECT and carry on after a failure.
  NActSeqKeyType Values(int32_t handle) {
    NActSeqKeyType out;
    EXPECT_TRUE(seq.GetValues(&out, handle));
    return out;
  }
  int32_t NewPlayer() {
    int32_t handle = -1;
    EXPECT_EQ(seq.CreatePlayer(&handle, kSeq), &handle);
    return handle;
  }
  NActSeqCtrl seq;
};

// Where the pose stands after each update, for one step from A (0) to B (100) in several timings.
TEST_F(ActSeqTest, TimingOfDelayWaitAndMovement) {
  struct Check {
    int update;
    float channel0;
    int32_t state;
  };
  struct Case {
    uint32_t delay, wait, tween;
    uint8_t loop;
    std::vector<Check> checks;
  };
  // Without a loop, movement first shows on update delay + wait + 1 and ends on delay + wait +
  // tween: 6 and 15 in the second row. A tween of 0 takes one update, like a tween of 1. In a loop
  // the landing update is also the first frame of the next round, so a round lasts wait + tween -
  // 1 updates: 9 in the third row (10 at updates 10 and 19), 12 in the fourth (10 at updates 4 and
  // 16). There the pose rests at 100 during the wait instead of going back to 0.
  const Case cases[] = {
      {0, 0, 10, 0, {{1, 10, 0}, {5, 50, 0}, {9, 90, 0}, {10, 100, 2}, {11, 100, 2}}},
      {3, 2, 10, 0, {{1, 0, 0}, {5, 0, 0}, {6, 10, 0}, {14, 90, 0}, {15, 100, 2}}},
      {0, 0, 10, 1, {{9, 90, 0}, {10, 10, 0}, {11, 20, 0}, {18, 90, 0}, {19, 10, 0}}},  // B skipped
      {0, 3, 10, 1, {{3, 0, 0}, {4, 10, 0}, {12, 90, 0}, {13, 100, 0}, {15, 100, 0}, {16, 10, 0}}},
      {2, 0, 0, 0, {{1, 0, 0}, {2, 0, 0}, {3, 100, 2}}},  // tween 0 jumps
      {0, 1, 1, 0, {{1, 0, 0}, {2, 100, 2}}},
      {0, 0, 2, 0, {{1, 50, 0}, {2, 100, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " wait " << c.wait << " tween " << c.tween
                                    << " loop " << int(c.loop));
    Define({Step(kA, kB, c.wait, c.tween)});
    const int32_t player = NewPlayer();
    ASSERT_TRUE(seq.Start(player, c.delay, 0, 0, c.loop));
    int update = 0;
    for (const Check& check : c.checks) {
      // Runs only the updates still missing since the last check, so a row's checks must stand in
      // rising order.
      while (update < check.update) {
        seq.Update();
        ++update;
      }
      EXPECT_FLOAT_EQ(Values(player).channel[0], check.channel0) << "update " << update;
      EXPECT_EQ(seq.GetState(player), check.state) << "update " << update;
    }
    // Removes this row's player but keeps the keys, which the next row needs.
    seq.ClearPlayers();
  }
}

TEST_F(ActSeqTest, FlagAndExtraBytesFollowThePhases) {
  // A -> B (wait 1, tween 2), then B -> C (wait 2, tween 1), start flag 5, end flag 6.
  Define({Step(kA, kB, 1, 2), Step(kB, kC, 2, 1)});
  const int32_t player = NewPlayer();
  ASSERT_TRUE(seq.Start(player, 1, 5, 6, 0));
  struct Expect {
    float channel0;
    uint8_t flag, extra0;
    int32_t state;
  };
  // Delay 1, wait 1, tween 2, wait 2 and tween 1 add up to 7 frames but take 6 updates, because
  // landing on B is also the first frame of step 2's wait. A's own flag 7 never shows: the start
  // flag covers delay and wait, then 1 stands while moving. At the end, flag 6 replaces C's 9,
  // while the extra byte is still C's.
  const Expect expected[] = {
      {0, 5, 11, 0},    // start delay
      {0, 5, 11, 0},    // wait of step 1
      {50, 1, 11, 0},   // moving A -> B: the from key's extras
      {100, 8, 22, 0},  // landed on B: B's flag and extras
      {100, 8, 22, 0},  // wait of step 2
      {-50, 6, 33, 2},  // jumped to C and ended: the end flag
  };
  // Start applies the first pose and the start flag at once, before any update.
  EXPECT_EQ(Values(player).flag, 5);
  for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i) {
    seq.Update();
    const NActSeqKeyType v = Values(player);
    EXPECT_FLOAT_EQ(v.channel[0], expected[i].channel0) << "update " << i + 1;
    EXPECT_EQ(v.flag, expected[i].flag) << "update " << i + 1;
    EXPECT_EQ(v.extra[0], expected[i].extra0) << "update " << i + 1;
    EXPECT_EQ(seq.GetState(player), expected[i].state) << "update " << i + 1;
  }
}

TEST_F(ActSeqTest, EveryChannelEasesWithItsOwnCurve) {
  NActSeqKeyType from, to;
  for (int i = 0; i < 6; ++i) {
    from.channel[i] = static_cast<float>(i);
    to.channel[i] = 10.0f * static_cast<float>(i + 1);
  }
  for (int i = 0; i < 8; ++i) {
    from.color[i] = static_cast<uint8_t>(i);
    to.color[i] = static_cast<uint8_t>(200 + i);
  }
  seq.SetKey(kA, &from);
  seq.SetKey(kB, &to);
  NActSeqStepType step = Step(kA, kB, 0, 4);
  // Curve slots 0 to 3 serve channels 0 to 3, slots 4 to 11 the eight colours, and slots 12 and 13
  // channels 4 and 5. A slot holds its index modulo 9, so channel 4 reads slot 12 and eases with
  // curve 3.
  for (int i = 0; i < 14; ++i) step.curve[i] = static_cast<uint32_t>(i % 9);
  Define({step});
  const int32_t player = NewPlayer();
  ASSERT_TRUE(seq.Start(player, 0, 0, 0, 0));
  seq.Update();
  const NActSeqKeyType v = Values(player);
  // One update of a four-frame tween.
  const float t = 0.25f;
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v.channel[i], Interpolate(from.channel[i], to.channel[i], t, i));
  for (int i = 4; i < 6; ++i) {
    EXPECT_FLOAT_EQ(v.channel[i], Interpolate(from.channel[i], to.channel[i], t, (8 + i) % 9));
  }
  for (int i = 0; i < 8; ++i) {
    // The expected value is cut to a whole number in the same way as the controller's colours.
    EXPECT_EQ(v.color[i], static_cast<uint8_t>(static_cast<int>(Interpolate(from.color[i], to.color[i], t, (4 + i) % 9))));
  }
}

TEST_F(ActSeqTest, ColourChannelsAreCutTowardZero) {
  Define({Step(kA, kB, 0, 10)});  // colour 0 -> 255, curve 0
  const int32_t player = NewPlayer();
  ASSERT_TRUE(seq.Start(player, 0, 0, 0, 0));
  seq.Update();
  EXPECT_EQ(Values(player).color[0], 25);  // 25.5
}

TEST_F(ActSeqTest, StartNeedsTheSequenceAndItsFirstKey) {
  int32_t player = -1;
  // A player can be made for a sequence that does not exist yet: the sequence is looked up in
  // Start, so this same player starts further down, once 77 and its first key are defined.
  seq.CreatePlayer(&player, 77);
  EXPECT_EQ(seq.GetState(player), 2);
  EXPECT_FALSE(seq.Start(player, 0, 0, 0, 0));
  EXPECT_EQ(seq.GetState(player), 2);
  std::vector<NActSeqStepType> steps = {Step(99, kB, 0, 1)};
  ASSERT_TRUE(seq.SetSequence(77, &steps));
  EXPECT_FALSE(seq.Start(player, 0, 0, 0, 0));  // from key 99 undefined
  steps[0].fromKey = kA;
  ASSERT_TRUE(seq.SetSequence(77, &steps));
  steps.clear();  // the controller keeps its own copy
  // An empty list is refused without harming the steps stored before, as the successful Start
  // below shows.
  EXPECT_FALSE(seq.SetSequence(77, &steps));
  EXPECT_FALSE(seq.SetSequence(78, nullptr));
  EXPECT_TRUE(seq.Start(player, 0, 0, 0, 0));
  EXPECT_EQ(seq.GetState(player), 0);
  seq.Update();
  EXPECT_FLOAT_EQ(Values(player).channel[0], 100);

  // A handle that was never given out is refused, and the caller's pose keeps its values.
  EXPECT_FALSE(seq.Start(player + 1000, 0, 0, 0, 0));
  EXPECT_FALSE(seq.Stop(player + 1000));
  NActSeqKeyType untouched = Pose(1, 2, 3, 4);
  EXPECT_FALSE(seq.GetValues(&untouched, player + 1000));
  EXPECT_FLOAT_EQ(untouched.channel[0], 1);
  EXPECT_EQ(seq.GetState(player + 1000), 2);
}

TEST_F(ActSeqTest, MissingKeyHoldsThePlayerUntilDefined) {
  Define({Step(kA, kB, 0, 4), Step(kB, 50, 0, 2)});
  const int32_t player = NewPlayer();
  ASSERT_TRUE(seq.Start(player, 0, 0, 9, 0));
  // The tween lands on B at update 4. Updates 5 and 6 change nothing, as step 2's target key 50 is
  // missing, yet the player stays in state 0 instead of ending.
  for (int i = 0; i < 6; ++i) seq.Update();
  EXPECT_FLOAT_EQ(Values(player).channel[0], 100);  // stuck at B
  EXPECT_EQ(seq.GetState(player), 0);
  const NActSeqKeyType late = Pose(300, 0, 0, 0);
  seq.SetKey(50, &late);
  // The held updates used up none of the tween: it begins with its first frame, 100 + (300 - 100)
  // / 2 = 200.
  seq.Update();
  EXPECT_FLOAT_EQ(Values(player).channel[0], 200);
  seq.Update();
  EXPECT_FLOAT_EQ(Values(player).channel[0], 300);
  EXPECT_EQ(seq.GetState(player), 2);
  EXPECT_EQ(Values(player).flag, 9);
}

TEST_F(ActSeqTest, HandlesCountOnAcrossClears) {
  Define({Step(kA, kB, 0, 4)});
  EXPECT_EQ(NewPlayer(), 0);
  EXPECT_EQ(NewPlayer(), 1);
  // Numbers are not given out again, so a handle kept from before a clear cannot reach a newer
  // player.
  seq.ClearPlayers();
  EXPECT_EQ(seq.GetState(0), 2);
  NActSeqKeyType v;
  EXPECT_FALSE(seq.GetValues(&v, 0));
  EXPECT_EQ(NewPlayer(), 2);
  ASSERT_TRUE(seq.Start(2, 0, 0, 0, 0));  // keys and sequences stayed
  // Unlike ClearPlayers, this drops the definitions too, so the Start below fails; only the handle
  // count goes on.
  seq.Clear();
  EXPECT_EQ(NewPlayer(), 3);
  EXPECT_FALSE(seq.Start(3, 0, 0, 0, 0));
}

TEST_F(ActSeqTest, StoppedPlayersKeepTheirPoseAndCanRestart) {
  Define({Step(kA, kB, 0, 10)});
  const int32_t first = NewPlayer();
  const int32_t second = NewPlayer();
  ASSERT_TRUE(seq.Start(first, 0, 0, 0, 0));
  ASSERT_TRUE(seq.Start(second, 0, 0, 0, 0));
  seq.Update();
  seq.Update();
  EXPECT_TRUE(seq.Stop(first));
  seq.Update();
  // Stopped after two updates of 10 each, while the other player takes a third.
  EXPECT_FLOAT_EQ(Values(first).channel[0], 20);
  EXPECT_FLOAT_EQ(Values(second).channel[0], 30);
  seq.StopAll();
  seq.Update();
  EXPECT_FLOAT_EQ(Values(second).channel[0], 30);
  EXPECT_EQ(seq.GetState(second), 2);
  // A restart begins at the from key again, with the pose back at 0 before the next update,
  // instead of going on from 30.
  ASSERT_TRUE(seq.Start(second, 0, 0, 0, 0));
  EXPECT_FLOAT_EQ(Values(second).channel[0], 0);
  seq.Update();
  EXPECT_FLOAT_EQ(Values(second).channel[0], 10);
}

TEST_F(ActSeqTest, SequencesThatNeverTakeAFrameStillEndEachUpdate) {
  // Looping steps that all end as soon as they begin: each update goes round once and returns.
  Define({Step(kA, kB, 0, 0), Step(kB, kC, 0, 1)});
  const int32_t player = NewPlayer();
  ASSERT_TRUE(seq.Start(player, 0, 0, 0, 1));
  for (int i = 0; i < 3; ++i) {
    seq.Update();
    EXPECT_FLOAT_EQ(Values(player).channel[0], -50);
    EXPECT_EQ(seq.GetState(player), 0);
  }
}

TEST_F(ActSeqTest, SequenceShortenedUnderAPlayerEndsIt) {
  Define({Step(kA, kB, 0, 1), Step(kB, kC, 5, 1)});
  const int32_t player = NewPlayer();
  ASSERT_TRUE(seq.Start(player, 0, 0, 4, 0));
  seq.Update();  // on step 2's wait
  // The player stands on the second step of a list that now has one. The next update has to end it
  // with its end flag 4 instead of reading past the list.
  Define({Step(kA, kB, 0, 1)});
  seq.Update();
  EXPECT_EQ(seq.GetState(player), 2);
  EXPECT_EQ(Values(player).flag, 4);
}

}  // namespace
