// Boss Zelko's decisions and its bombs' flights, with seeded generators and mirrors of them that replay
// the draws in the order the boss makes them.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/NEasing.h"
#include "Base/NRandom.h"
#include "ZelkoRules.h"

namespace {
const int32_t kMaxHp = 72500;
// Indexed by a draw modulo 12, so repeats are weights: 3 and 6 come up three times in twelve, 1, 2
// and 4 twice. The order matters as well, because the tests compare draw by draw.
const int32_t kAttackTable[12] = {1, 1, 2, 2, 4, 4, 3, 3, 3, 6, 6, 6};
}  // namespace

// Low HP means strictly below 30% of the maximum, and a heal needs strictly less than 40% and
// fewer than two heals so far. At exactly 21750 or 29000 the answer is already no.
TEST(ZelkoRules, ThresholdsLowHpAndTheHealRule) {
  EXPECT_EQ(ZelkoHpThreshold(kMaxHp, 0.3f), 21750);
  EXPECT_EQ(ZelkoHpThreshold(kMaxHp, 0.4f), 29000);
  EXPECT_EQ(ZelkoHpThreshold(kMaxHp, 0.28f), 20300);
  EXPECT_EQ(ZelkoHpThreshold(kMaxHp, 0.18f), 13050);
  EXPECT_TRUE(ZelkoIsLowHp(21749, kMaxHp));
  EXPECT_FALSE(ZelkoIsLowHp(21750, kMaxHp));

  struct Case {
    int32_t hp, heals;
    bool may;
  };
  const Case cases[] = {{28999, 0, true}, {28999, 1, true}, {28999, 2, false}, {29000, 0, false}, {1, 3, false}};
  for (const Case& c : cases) EXPECT_EQ(ZelkoMayHeal(c.hp, kMaxHp, c.heals), c.may) << c.hp << " " << c.heals;

  for (uint32_t seed = 1; seed < 200; ++seed) {
    NRandom rng(seed), mirror(seed);
    const int32_t amount = DrawZelkoHealAmount(kMaxHp, &rng);
    // The heal is 28% of the maximum plus a draw below 18% of it, so the largest is 20300 + 13049
    // = 33349.
    ASSERT_EQ(amount, int32_t(mirror.Next() % 13050) + 20300);
    ASSERT_LE(amount, 33349);
  }
  NRandom rng(5);
  // For a maximum of 3 the two shares are 0.84 and 0.54, both cut to 0. The zero range must be
  // caught before it is used as a divisor.
  EXPECT_EQ(DrawZelkoHealAmount(3, &rng), 0) << "a range of 0 draws nothing from it";
}

// Two generators with one seed run side by side: the boss uses one, the test replays the expected
// draws on the other. Equal states at the end prove that no draw was added or left out, which
// equal results alone would not show.
TEST(ZelkoRules, AWaitPausesHealsOrDrawsItsAttackInTheDrawOrder) {
  for (uint32_t seed = 1; seed < 64; ++seed) {
    SCOPED_TRACE(seed);
    // No budget: no parity draw, and with no heal due the first draw picks the attack.
    {
      NRandom rng(seed), mirror(seed);
      const ZelkoWaitChoice c = DecideZelkoWait(0, kMaxHp, kMaxHp, kMaxHp, 0, &rng);
      EXPECT_FALSE(c.pause);
      EXPECT_EQ(c.nextState, kAttackTable[mirror.Next() % 12]);
      EXPECT_EQ(rng.GetState(), mirror.GetState());
    }
    // A budget: an even draw pauses 30-44 frames, an odd one goes on to the attack.
    {
      NRandom rng(seed), mirror(seed);
      // HP is full and nothing was lost during the wait, so neither a heal nor the damage rule
      // interferes and parity alone decides.
      const ZelkoWaitChoice c = DecideZelkoWait(3, kMaxHp, kMaxHp, kMaxHp, 0, &rng);
      if (mirror.Next() % 2 == 0) {
        ASSERT_TRUE(c.pause);
        EXPECT_EQ(c.pauseFrames, int32_t(mirror.Next() % 15) + 30);
      } else {
        ASSERT_FALSE(c.pause);
        EXPECT_EQ(c.nextState, kAttackTable[mirror.Next() % 12]);
      }
      EXPECT_EQ(rng.GetState(), mirror.GetState());
    }
    // More than 3000 HP lost since the wait began: never a pause; a due heal comes before any attack draw.
    {
      NRandom rng(seed), mirror(seed);
      // 32001 - 28999 = 3002 HP lost, just over the limit, while 28999 is just under the heal
      // threshold of 29000 with one heal used.
      const ZelkoWaitChoice c = DecideZelkoWait(3, 32001, 28999, kMaxHp, 1, &rng);
      EXPECT_FALSE(c.pause);
      EXPECT_EQ(c.nextState, ZELKO_HEAL);
      // The parity draw is consumed even though its result cannot cause a pause here. Skipping it
      // would shift every later draw.
      mirror.Next();  // the parity draw
      EXPECT_EQ(rng.GetState(), mirror.GetState());
    }
    {
      NRandom rng(seed);
      EXPECT_NE(DecideZelkoWait(0, 28999, 28999, kMaxHp, 2, &rng).nextState, ZELKO_HEAL) << "two heals at most";
    }
  }
}

TEST(ZelkoRules, ArcsEndAwayFromTheirStartAndFollowTheirCurve) {
  const float centre[2] = {320.0f, 192.0f};
  NRandom rng(9);
  // The boss already stands on the centre, so the target moves one pixel along both axes to keep
  // the two ends apart.
  const ZelkoFlight toCentre = PlanZelkoArc(ZELKO_ARC_CENTRE, centre, 0.0f, &rng);
  EXPECT_FLOAT_EQ(toCentre.to[0], 321.0f);
  EXPECT_FLOAT_EQ(toCentre.to[1], 193.0f);
  EXPECT_EQ(toCentre.frames, 30);

  for (uint32_t seed = 1; seed < 100; ++seed) {
    SCOPED_TRACE(seed);
    NRandom r(seed);
    // Starting on a side point's neighbourhood forces redraws until both axes differ by more than a pixel.
    const float start[2] = {576.0f, 230.0f};
    // Odd seeds plan a side arc and even ones a player arc, so both kinds meet the same start.
    const int32_t state = seed % 2 ? ZELKO_ARC_SIDE : ZELKO_ARC_PLAYER;
    const ZelkoFlight f = PlanZelkoArc(state, start, 400.0f, &r);
    EXPECT_GT(std::fabs(f.to[0] - f.from[0]), 1.0f);
    EXPECT_GT(std::fabs(f.to[1] - f.from[1]), 1.0f);
    const bool left = f.to[0] < 320.0f;
    EXPECT_NEAR(f.to[0], left ? 64.0f : 576.0f, 40.0f);
    EXPECT_NEAR(f.to[1], 230.0f, 48.0f);
    EXPECT_FLOAT_EQ(f.apex[0], (f.to[0] - f.from[0]) * 0.5f + f.from[0]);
    if (state == ZELKO_ARC_PLAYER) {
      // The height passed to PlanZelkoArc becomes the apex of a player arc. A side arc instead
      // puts its apex near the middle height of its two ends.
      EXPECT_FLOAT_EQ(f.apex[1], 400.0f);
      EXPECT_EQ(f.frames, 45);
    } else {
      EXPECT_NEAR(f.apex[1], (f.to[1] + f.from[1]) * 0.5f, 52.0f);
      EXPECT_EQ(f.frames, 30);
    }
    // Eased out along x; on the last frame before the end the boss is next to its target.
    float p[2];
    ZelkoArcPoint(p, f, 1);
    EXPECT_FLOAT_EQ(p[0], Interpolate(f.from[0], f.to[0], 1.0f / float(f.frames), 1));
    ZelkoArcPoint(p, f, f.frames - 1);
    EXPECT_NEAR(p[0], f.to[0], 1.0f);
    EXPECT_NEAR(p[1], f.to[1], 4.0f);
  }

  // Through three points with one x: no parabola; the boss flies the straight line, never to y = 0.
  const ZelkoFlight vertical = {{320.0f, 100.0f}, {320.0f, 200.0f}, {320.0f, 300.0f}, 30};
  for (int32_t counter = 1; counter < vertical.frames; ++counter) {
    float p[2];
    ZelkoArcPoint(p, vertical, counter);
    const float t = float(counter) / 30.0f;
    ASSERT_FLOAT_EQ(p[0], 320.0f);
    ASSERT_FLOAT_EQ(p[1], Interpolate(100.0f, 300.0f, t, 1)) << counter;
  }
  // The swoop goes to the opposite side, 32 pixels from the edge of a 640 wide screen. Exactly 320
  // counts as the left half and goes right.
  EXPECT_FLOAT_EQ(ZelkoSwoopFarX(320.5f), 32.0f);
  EXPECT_FLOAT_EQ(ZelkoSwoopFarX(320.0f), 608.0f);
}

TEST(ZelkoRules, VolleysAreTheirPatternsCountsFromWhatThePoolHolds) {
  struct Case {
    int32_t pattern;
    bool lowHp;
    int32_t pool, n;
  };
  // Low HP adds 32 bombs, as in 32 to 64 and 24 to 56. The pool then limits the volley: with 10
  // free, a volley of 64 becomes 10, and an empty pool gives 0.
  const Case cases[] = {{0, false, 300, 16}, {1, true, 300, 48}, {2, false, 300, 32}, {2, true, 300, 64},
                        {2, true, 10, 10},   {2, true, 0, 0},    {3, false, 300, 24}, {3, true, 300, 56}};
  for (const Case& c : cases) EXPECT_EQ(ZelkoVolleySize(c.pattern, c.lowHp, c.pool), c.n) << c.pattern << c.lowHp;

  const float boss[2] = {300.0f, 150.0f};
  for (uint32_t seed = 1; seed < 200; ++seed) {
    SCOPED_TRACE(seed);
    for (int32_t pattern = 0; pattern < 4; ++pattern) {
      const bool lowHp = seed % 2 == 0;
      NRandom rng(seed);
      const ZelkoBombLaunch b = DrawZelkoBombLaunch(pattern, lowHp, boss, 175, &rng);
      EXPECT_EQ(b.attack, 175);
      // In mode 1 dirOrTarget is a point to reach, 48 to 239 pixels from the boss. In mode 0 it is
      // a direction, so the checks after this branch do not apply to ring bombs.
      if (pattern == ZELKO_BOMBS_RING) {
        EXPECT_EQ(b.mode, 1);
        EXPECT_FLOAT_EQ(b.origin[0], 300.0f);
        EXPECT_FLOAT_EQ(b.origin[1], 150.0f);
        const float r = std::hypot(b.dirOrTarget[0] - 300.0f, b.dirOrTarget[1] - 150.0f);
        // The hundredth of slack on both limits absorbs float rounding.
        EXPECT_GE(r, 47.99f);
        EXPECT_LE(r, 239.01f);
        EXPECT_GE(b.delay, 16);
        EXPECT_LT(b.delay, 96);
        EXPECT_EQ(b.flightFrames, 15);
        EXPECT_LT(b.wobbleA, 360);
        EXPECT_LT(b.wobbleB, 360);
        continue;
      }
      EXPECT_EQ(b.mode, 0);
      EXPECT_LT(b.delay, 80);
      EXPECT_GE(b.speed, 2.0f);
      EXPECT_LE(b.speed, 9.0f);
      EXPECT_GE(b.acceleration, 0.0049f);
      EXPECT_LE(b.acceleration, 0.2501f);
      if (pattern == ZELKO_BOMBS_TOP) {
        EXPECT_FLOAT_EQ(b.origin[1], -48.0f);
        EXPECT_GE(b.origin[0], 0.0f);
        EXPECT_LT(b.origin[0], 640.0f);
        EXPECT_FLOAT_EQ(b.dirOrTarget[1], 1.0f);
      } else {
        // Side bombs start 48 pixels outside the screen, at -48 or 640 + 48 = 688, and head
        // inwards.
        EXPECT_FLOAT_EQ(b.origin[0], pattern == 0 ? -48.0f : 688.0f);
        EXPECT_FLOAT_EQ(b.dirOrTarget[0], pattern == 0 ? 1.0f : -1.0f);
        // At low HP they use the full height, 0 to 448; otherwise only the lower half, from 224.
        EXPECT_GE(b.origin[1], lowHp ? 0.0f : 224.0f);
        EXPECT_LT(b.origin[1], 448.0f);
      }
    }
  }
}

TEST(ZelkoRules, StraightBombsSoundOnEnteringAndAreSpentFastOrFarOut) {
  struct Case {
    float dir[2], pos[2];
    bool entered;
  };
  // Only the edge behind the bomb's direction counts, and touching it is not enough: x = 0 is
  // still outside, 0.5 is in. A bomb going up never reports entering, even at y = 200.
  const Case cases[] = {{{1, 0}, {0.0f, 300}, false},    {{1, 0}, {0.5f, 300}, true},  {{-1, 0}, {640.0f, 300}, false},
                        {{-1, 0}, {639.5f, 300}, true},  {{0, 1}, {100, 0.0f}, false}, {{0, 1}, {100, 0.5f}, true},
                        {{0, -1}, {100, 200.0f}, false}};
  for (const Case& c : cases) EXPECT_EQ(ZelkoBombEnteredScreen(c.dir, c.pos), c.entered) << c.pos[0] << "," << c.pos[1];

  ZelkoBombLaunch f = {};
  f.dirOrTarget[0] = 1.0f;
  f.speed = 49.0f;
  f.acceleration = 0.5f;
  float pos[2] = {100.0f, 100.0f};
  EXPECT_FALSE(StepZelkoStraightBomb(pos, &f, 2000.0f, 1000.0f));
  // Speed grows before the move: 49 + 0.5 = 49.5, and the bomb goes from 100 to 149.5. The second
  // step reaches the cap of 50 and the third would pass it, so the bomb is spent with its speed
  // held at 50. The wide bounds keep position out of this.
  EXPECT_FLOAT_EQ(pos[0], 149.5f);
  EXPECT_FALSE(StepZelkoStraightBomb(pos, &f, 2000.0f, 1000.0f)) << "at the cap, not past it";
  EXPECT_TRUE(StepZelkoStraightBomb(pos, &f, 2000.0f, 1000.0f));
  EXPECT_FLOAT_EQ(f.speed, 50.0f);

  // The speed was left at the cap, so it is reset with no acceleration to let position alone
  // decide.
  f.speed = 2.0f;
  f.acceleration = 0.0f;
  pos[0] = 700.0f;
  EXPECT_FALSE(StepZelkoStraightBomb(pos, &f, 640.0f, 480.0f)) << "768 is not past 640 + 128";
  pos[0] = 767.0f;
  // 767 + 2 = 769, past the limit of 640 + 128 = 768.
  EXPECT_TRUE(StepZelkoStraightBomb(pos, &f, 640.0f, 480.0f));
}

TEST(ZelkoRules, RingBombsFlyToTheirTargetThenHoverThere) {
  const float boss[2] = {320.0f, 200.0f};
  NRandom rng(77);
  ZelkoBombLaunch f = DrawZelkoBombLaunch(ZELKO_BOMBS_RING, false, boss, 175, &rng);
  // Left unset, so it is read only after a step has reported hovering.
  float pos[2];
  for (int frame = 1; frame <= 40; ++frame) {
    const bool hovering = StepZelkoRingBomb(pos, &f);
    // The flight takes 15 frames, and the fifteenth step already counts as hovering.
    ASSERT_EQ(hovering, frame >= 15) << frame;
    if (hovering) {
      // Hovering sways around the target, by at most 3 pixels across and 5 up or down.
      ASSERT_LE(std::fabs(pos[0] - f.dirOrTarget[0]), 3.0f);
      ASSERT_LE(std::fabs(pos[1] - f.dirOrTarget[1]), 5.0f);
    }
    // The wobble angles must stay within one turn however long the bomb hovers.
    ASSERT_LE(f.wobbleA, 360);
    ASSERT_LE(f.wobbleB, 360);
  }
}
