// The bosses' pure rules: the entrance with and without a bubble, Pemsa's hover, orbit and beam speed,
// Tovel's reach, Ardun's choice between leap and charge, and the layout of the explosion chain.
#include <gtest/gtest.h>

#include <algorithm>

#include "Base/NRandom.h"
#include "BossDeathTables.h"
#include "BossTables.h"

namespace {
// Frames the entrance runs (answers true) before it first answers false; the bubble ends after bubbleFrames
// Play calls.
int IntroLength(bool hasBubble, int bubbleFrames) {
  int32_t step = 0, counter = 0, played = 0;
  for (int frame = 0; frame < 1000; ++frame) {
    bool ended = false;
    if (GetBossIntroBubble(step, hasBubble) == BOSS_BUBBLE_PLAY) ended = ++played > bubbleFrames;
    if (!StepBossIntro(&step, &counter, hasBubble, ended)) return frame;
  }
  return -1;
}
}  // namespace

TEST(BossTables, EntranceRestartsPlaysAndPausesOrSkipsAMissingBubble) {
  // One restart frame, the bubble's frames plus the one that ends it, then 31 frames of pause.
  EXPECT_EQ(IntroLength(true, 104), 1 + 105 + 31);
  EXPECT_EQ(IntroLength(false, 104), 1 + 31);
  EXPECT_EQ(GetBossIntroBubble(0, true), BOSS_BUBBLE_RESTART);
  EXPECT_EQ(GetBossIntroBubble(1, true), BOSS_BUBBLE_PLAY);
  for (int32_t step : {0, 1, 2, 3}) EXPECT_EQ(GetBossIntroBubble(step, false), BOSS_BUBBLE_NONE) << step;
  // The last step stays over.
  int32_t step = 3, counter = 0;
  EXPECT_FALSE(StepBossIntro(&step, &counter, true, false));
  EXPECT_EQ(step, 3);
}

TEST(BossTables, RowsOfTheFiveBosses) {
  struct Case {
    int32_t kind;
    const char* bank;
    int32_t slots, dying, spread;
  } cases[] = {{34, "GM_BOSS_TOVEL", 3, 8, 80},
               {35, "GM_BOSS_PEMSAWING", 3, 4, 40},
               {60, "GM_BOSS_LURRA_00", 3, 4, 80},
               {61, "GM_BOSS_ZELKO", 4, 7, 80},
               {62, "GM_BOSS_ARDUN", 3, 10, 80}};
  for (const Case& c : cases) {
    const BossRow* row = GetBossRow(c.kind);
    ASSERT_NE(row, nullptr) << c.kind;
    EXPECT_STREQ(row->bank, c.bank);
    EXPECT_EQ(row->soundSlots, c.slots);
    EXPECT_EQ(row->dyingAnimation, c.dying);
    EXPECT_EQ(row->explosionSpread, c.spread);
  }
  for (int32_t kind : {-100, 0, 33, 36, 63, 66}) EXPECT_FALSE(IsBossKind(kind)) << kind;
}

TEST(BossTables, PemsaHoverIsShortenedOncePerFrameOfChangedHp) {
  // A 30-frame hover hit on its first frame ends on its 11th.
  int32_t wait = 30, snapshot = 1000;
  int frames = 0;
  while (frames < 100 && !StepPemsaHover(&wait, &snapshot, 800)) ++frames;
  EXPECT_EQ(frames + 1, 11);
  EXPECT_EQ(snapshot, 800);
}

TEST(BossTables, PemsaOrbitGrowsToItsRadiusAndTurns) {
  float radius = 0.0f, angle = 354.0f;
  StepPemsaOrbit(&radius, &angle);
  EXPECT_EQ(angle, 357.0f);
  StepPemsaOrbit(&radius, &angle);
  EXPECT_EQ(angle, 360.0f) << "exactly 360 stays for a frame";
  StepPemsaOrbit(&radius, &angle);
  EXPECT_EQ(angle, 3.0f);
  for (int i = 0; i < 40; ++i) StepPemsaOrbit(&radius, &angle);
  EXPECT_EQ(radius, 32.0f);
  float pos[2];
  const float centre[2] = {100.0f, 50.0f};
  PemsaOrbitPos(pos, centre, 32.0f, 90.0f);
  EXPECT_NEAR(pos[0], 100.0f, 1e-3f);
  EXPECT_NEAR(pos[1], 82.0f, 1e-3f);
}

TEST(BossTables, BeamReachesItsTopSpeedAfter95UpdatesOrLeavesTheMap) {
  float speed = 3.0f;
  int updates = 0;
  while (!StepBeamSpeed(&speed, 0.5f) && updates < 1000) ++updates;
  EXPECT_EQ(updates + 1, 95);
  EXPECT_EQ(speed, 50.0f);
  const float inside[2] = {-128.0f, 608.0f}, below[2] = {10.0f, 608.5f}, left[2] = {-128.5f, 0.0f};
  EXPECT_FALSE(IsBeamOutside(inside, 640.0f, 480.0f));
  EXPECT_TRUE(IsBeamOutside(below, 640.0f, 480.0f));
  EXPECT_TRUE(IsBeamOutside(left, 640.0f, 480.0f));
  int beams = 0;
  for (int32_t c = 0; c <= kPemsaSweepFrames; ++c) beams += IsPemsaBeamFrame(c);
  EXPECT_EQ(beams, 9);
}

TEST(BossTables, GlideTargetsLieWithinSixteenPixelsOfTheirPoint) {
  NRandom rng(7);
  for (int i = 0; i < 200; ++i) {
    float target[2];
    const float* point = GetPemsaMovePoint(i);
    DrawGlideTarget(target, point, &rng);
    for (int a = 0; a < 2; ++a) {
      EXPECT_GE(target[a] - point[a], -15.0f);
      EXPECT_LE(target[a] - point[a], 16.0f);
    }
  }
  EXPECT_EQ(GetTovelMovePoint(8)[0], 64.0f);
  EXPECT_EQ(GetTovelMovePoint(9), GetTovelMovePoint(0));
}

TEST(BossTables, TovelCountsThePlayerNearOnlyWithin96Pixels) {
  const float boss[2] = {100.0f, 100.0f};
  const float at96[2] = {196.0f, 100.0f}, within[2] = {195.9f, 100.0f}, diagonal[2] = {160.0f, 160.0f};
  EXPECT_FALSE(IsTovelPlayerNear(boss, at96));
  EXPECT_TRUE(IsTovelPlayerNear(boss, within));
  EXPECT_TRUE(IsTovelPlayerNear(boss, diagonal));
}

TEST(BossTables, ArdunLeapsTowardsTheCentreAndChargesTowardsItsOwnWall) {
  struct Case {
    float x, playerX;
    bool leap;
    uint8_t side;
    float wallX, approachX;
  } cases[] = {
      {320.0f, 400.0f, true, 0, 588.0f, 400.0f - 52.0f - 16.0f},  // exactly 320 is the left half
      {320.0f, 320.0f, true, 0, 588.0f, 320.0f - 68.0f},          // level: a leap
      {500.0f, 500.0f, true, 1, 52.0f, 500.0f + 68.0f},
      {500.0f, 200.0f, true, 1, 52.0f, 268.0f},
      {500.0f, 600.0f, false, 0, 588.0f, 0.0f},  // the player between it and its wall: a charge
      {100.0f, 50.0f, false, 1, 52.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const ArdunPlan plan = PlanArdunLeap(c.x, c.playerX, 104);
    EXPECT_EQ(plan.leap, c.leap) << c.x << " " << c.playerX;
    EXPECT_EQ(plan.side, c.side) << c.x << " " << c.playerX;
    EXPECT_EQ(plan.wallX, c.wallX) << c.x << " " << c.playerX;
    if (c.leap) {
      EXPECT_EQ(plan.approachX, c.approachX) << c.x << " " << c.playerX;
    }
  }
}

TEST(BossDeathTables, ExplosionChainAndDeathChoreography) {
  EXPECT_EQ(BombBlastCount(190), 38);
  EXPECT_EQ(BombBlastDelay(37, 0), 37);
  EXPECT_EQ(BombBlastDelay(37, 37), 222);
  EXPECT_EQ(BombBlastCount(0), 0);
  for (uint32_t draw = 0; draw < 100; ++draw) {
    const float d = BombScatter(0.0f, 40, draw);
    EXPECT_GE(d, -19.0f);
    EXPECT_LE(d, 20.0f);
    EXPECT_GE(BombPitch(draw), 1.405f);
    EXPECT_LE(BombPitch(draw), 1.605f);
  }
  // The longest track ends on the 329th frame; the full-screen rows sit at the screen's centre.
  int32_t end = 0;
  for (int32_t k = 0; k < kBossDieTrackCount; ++k) {
    const BossDieTrack& t = GetBossDieTrack(k);
    end = std::max(end, t.delay + t.duration);
    if (!t.followsScroll) {
      EXPECT_STREQ(t.imageSet, "COMM_WHITE");
      EXPECT_EQ(t.begin[0], 320.0f);
      EXPECT_EQ(t.end[3], 15.0f);
    }
  }
  EXPECT_EQ(end, 329);
}
