// The balance tables, damage rolls, colour packing, hit circle and blink of game objects, and the tweens of
// the flash effects: the Windows-free arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/NRandom.h"
#include "EffectTween.h"
#include "GameBalance.h"
#include "ObjectMath.h"

namespace {

// Pins gameplay arithmetic to fixed answers, so a changed table entry, rounding rule or draw order
// shows up as a failed comparison. Kind lookups are tried at both ends of their range and just
// outside it. Rolls run on a seeded NRandom whose state advances with every draw, so comparing the
// next draw, or a second generator, checks how many draws a roll used as well as its result. Flash
// effects go through two stages: MakeTweenChannels fills begin and end arrays from a kind's
// description, and EvalTween blends such arrays by frame number.
TEST(GameBalance, KindRowsAndTheirEdges) {
  const ObjectKindParam* frog = GetObjectKindParam(0);
  ASSERT_NE(frog, nullptr);
  EXPECT_EQ(frog->hitW, 26);
  EXPECT_EQ(frog->popupDY, -12);
  EXPECT_EQ(frog->respawnFrames, 500);
  EXPECT_EQ(frog->drop[9], 6);
  const ObjectKindParam* ardun = GetObjectKindParam(62);
  ASSERT_NE(ardun, nullptr);
  EXPECT_EQ(ardun->spriteW, 200);
  EXPECT_EQ(ardun->hitH, 144);
  EXPECT_EQ(GetObjectKindStats(62)->maxHp, 100000);
  EXPECT_EQ(GetObjectKindStats(61)->attack, 405);
  // Kinds run from 0 to 62. An index outside gives null instead of being clamped, so a caller with
  // an unchecked kind must test the pointer.
  EXPECT_EQ(GetObjectKindParam(-1), nullptr);
  EXPECT_EQ(GetObjectKindParam(63), nullptr);
  EXPECT_EQ(GetObjectKindStats(63), nullptr);

  // These kinds share one pattern: unkillable HP, a defense of 65535 and -1 in every drop slot.
  // The defense matters to RollDamage, where anything above 1000 turns a blow into a positive
  // value.
  for (int32_t trap : {6, 8, 9, 10, 48, 53, 59}) {
    EXPECT_EQ(GetObjectKindStats(trap)->maxHp, kUnkillable) << trap;
    EXPECT_EQ(GetObjectKindStats(trap)->defense, 65535) << trap;
    for (int32_t d : GetObjectKindParam(trap)->drop) EXPECT_EQ(d, -1) << trap;
  }
  for (int32_t d : GetObjectKindParam(15)->drop) EXPECT_EQ(d, 2);
  for (int32_t d : GetObjectKindParam(3)->drop) EXPECT_EQ(d, 6);
}

TEST(GameBalance, ConstantGetters) {
  // Unlisted indexes give 0 here. GetComboChance(5, 3) is 0 as well, so its second argument is not
  // clamped to a valid column, unlike that of GetPlayerStatRow.
  const struct {
    int32_t got, want;
  } cases[] = {
      {GetEnemyMissileAttack(4), 115},   {GetEnemyMissileAttack(24), 60},   {GetEnemyMissileAttack(33), 140},
      {GetEnemyMissileAttack(61), 175},  {GetEnemyMissileAttack(0), 0},     {GetEnemyMissileAttack(-100), 0},
      {GetHitStatusFrames(63), 300},     {GetHitStatusFrames(66), 480},     {GetHitStatusFrames(64), 0},
      {GetSpecialSpCost(3), 2500},       {GetSpecialSpCost(4), 0},          {GetSpecialType(2), 2},
      {GetHpRecoverAmount(2), 9999},     {GetSpRecoverAmount(1), 800},      {GetCoinValue(2), 10},
      {GetCoinValue(3), 0},              {GetComboChance(9, 1), 50},        {GetComboChance(5, 2), 0},
      {GetComboChance(5, 3), 0},         {GetCompanionShotAttack(7), 1000}, {GetCompanionShotSpeed(9), 40},
      {GetLevelUpPoints(8), 100},        {GetLevelUpPoints(9), 0},          {GetPlayerBlinkFrames(), 30},
  };
  // The streamed index names the failing row, since the row itself holds only two numbers.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;
  float offset[2];
  GetPlayerPopupOffset(offset);
  EXPECT_EQ(offset[0], 0.0f);
  EXPECT_EQ(offset[1], -40.0f);
}

// Levels come from the save file and may be anything.
TEST(GameBalance, LevelsFromTheSaveAreClamped) {
  EXPECT_EQ(GetPlayerStatRow(0, 0)->attack, 50);
  EXPECT_EQ(GetPlayerStatRow(9, 1)->evasion, 105);
  EXPECT_EQ(GetPlayerStatRow(20, 0), GetPlayerStatRow(9, 0));
  // The unsigned maximum has to count as a huge level and land on row 9. Narrowed to a signed
  // 32-bit value it would become -1 and select row 0.
  EXPECT_EQ(GetPlayerStatRow(uint32_t(0xFFFFFFFFu), 0), GetPlayerStatRow(9, 0));
  EXPECT_EQ(GetPlayerStatRow(3, 7), GetPlayerStatRow(3, 1));
  EXPECT_EQ(GetPlayerStatRow(-4, -1), GetPlayerStatRow(0, 0));
  EXPECT_EQ(GetCompanionShotAttack(20), 1500);
  EXPECT_EQ(GetCompanionShotSpeed(-1), 16);
  EXPECT_EQ(GetComboChance(40, 0), 50);

  // Maxima grow linearly from level 0: HP is (level + 10) * 100, SP is (level + 10) * 50, so level
  // 3 gives 13 * 50 = 650 SP.
  EXPECT_EQ(GetPlayerMaxHp(0), 1000);
  EXPECT_EQ(GetPlayerMaxSp(3), 650);
  EXPECT_EQ(GetPlayerMaxHp(uint32_t(0xFFFFFFFFu)), (kMaxHpSpLevel + 10) * 100);
  EXPECT_EQ(GetPlayerMaxSp(uint32_t(0x7FFFFFFFu)), (kMaxHpSpLevel + 10) * 50);
}

TEST(GameBalance, SpecialDamageLiesAroundItsBase) {
  for (int64_t level : {int64_t(0), int64_t(9), int64_t(20)}) {
    // The spread stays strictly inside a tenth of the base. Level 0 has base 2000 and a tenth of
    // 200, so rolls lie from 1801 to 2199.
    const int32_t base = (ClampPlayerLevel(level) + 20) * 100;
    NRandom rng(77);
    for (int i = 0; i < 500; ++i) {
      const int32_t d = RollSpecialDamage(&rng, level);
      EXPECT_GE(d, base - base / 10 + 1) << level;
      EXPECT_LE(d, base + base / 10 - 1) << level;
    }
  }
}

// Exact answers worked out by hand from the generator's formula; the draw after the roll shows that each
// roll takes three draws (evasion, spread, sign).
TEST(RollDamage, SeededRollsGiveExactValues) {
  // Results fit the varied attack times (1000 - defense) / 1000, cut to a whole number and
  // negated. Seed 7 varies 650 to 648, and 648 * 0.7 = 453.6 gives -453.
  const struct {
    uint32_t seed;
    int32_t attack, defense, evasion, want;
    uint32_t nextDraw;
  } cases[] = {
      {1, 200, 0, 0, -212, 1354823540u},
      {2, 200, 0, 0, -207, 1208686389u},
      {7, 650, 300, 0, -453, 304129897u},
      {12345, 1500, 800, 100, -329, 357885744u},
      {31, 180, 150, 500, -142, 388654594u},
      {99, 200, 1000, 0, 0, 2052353647u},  // a defense of 1000 absorbs it all
      {3, 200, 65535, 0, 11874, 1982690313u},  // a trap's defense gives a positive value
  };
  for (const auto& c : cases) {
    NRandom rng(c.seed);
    EXPECT_EQ(RollDamage(&rng, c.attack, c.defense, c.evasion), c.want) << c.seed;
    EXPECT_EQ(rng.Next(), c.nextDraw) << c.seed;
  }
}

// Whatever the roll, a defense just below 1000 still harms, 1000 absorbs the whole blow and more gives a
// positive value (no harm).
TEST(RollDamage, DefenseOf1000AbsorbsEveryRoll) {
  // At defense 999 an attack of 50 scales to about 0.05, which plain truncation would make 0; the
  // first row demands that some harm remains.
  const struct {
    int32_t defense;
    int sign;
  } cases[] = {{999, -1}, {1000, 0}, {2000, 1}, {65535, 1}};
  for (const auto& c : cases) {
    for (int32_t attack : {50, 60, 200, 650, 1500, 9999}) {
      NRandom rng(static_cast<uint32_t>(attack));
      for (int i = 0; i < 300; ++i) {
        const int32_t d = RollDamage(&rng, attack, c.defense, 0);
        // The difference of the two comparisons is the sign of d: -453 gives 0 - 1 = -1, and 0
        // gives 0.
        ASSERT_EQ((d > 0) - (d < 0), c.sign) << "defense " << c.defense << " attack " << attack << " got " << d;
      }
    }
  }
}

TEST(RollDamage, RangesOfSpreadAndEvasion) {
  NRandom rng(5);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 4000; ++i) {
    const int32_t d = RollDamage(&rng, 200, 0, 0);
    // A tenth of 200 is 20, and the spread draw gives 0 to 19 either way, hence 181 to 219 and
    // never 180 or 220.
    ASSERT_GE(d, -219);
    ASSERT_LE(d, -181);
    sawLow |= d < -210;
    sawHigh |= d > -190;
  }
  // Both flags are needed: a sign draw that always went one way would still pass the range checks
  // above.
  EXPECT_TRUE(sawLow && sawHigh);
  // Evasion counts in thousandths, so 1000 dodges every blow whatever the attack.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(RollDamage(&rng, 750, 0, 1000), 0);
}

// An attack below 10 has no spread divisor: no spread, and still three draws.
TEST(RollDamage, AttacksBelowTenHaveNoSpread) {
  const struct {
    int32_t attack, want;
  } cases[] = {{0, 0}, {5, -5}, {9, -9}, {-3, 3}};
  for (const auto& c : cases) {
    // The second generator starts from the same seed and is moved on by hand; equal next draws
    // prove that a roll without spread still consumes three.
    NRandom rng(5), reference(5);
    EXPECT_EQ(RollDamage(&rng, c.attack, 0, 0), c.want) << c.attack;
    for (int i = 0; i < 3; ++i) reference.Next();
    EXPECT_EQ(rng.Next(), reference.Next()) << c.attack;
  }
}

// A chip roll takes one draw and hits when it falls below 30 in 100: from seed 11, 923 of 3000 draws do
// (1009 would fall below 33).
TEST(RollDamage, ChipDamageHitsThirtyInAHundredDraws) {
  NRandom rng(11), reference(11);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const int32_t d = RollChipDamage(&rng);
    ASSERT_TRUE(d == 0 || d == -1);
    hits += d == -1;
    reference.Next();
  }
  EXPECT_EQ(hits, 923);
  EXPECT_EQ(rng.GetState(), reference.GetState()) << "one draw a roll";
}

TEST(ObjectMath, ColourPacking) {
  // Input is red, green, blue, alpha; output has alpha in the top byte. Channels are clamped, then
  // rounded to nearest: 0.5 * 255 = 127.5 becomes 0x80, and 0.002 * 255 = 0.51 becomes 1, where
  // truncation would give 0.
  const struct {
    float rgba[4];
    uint32_t argb;
  } cases[] = {
      {{1.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u},
      {{1.2f, -0.1f, 0.5f, 0.0f}, 0x00FF0080u},
      {{16 / 255.0f, 192 / 255.0f, 16 / 255.0f, 1.0f}, 0xFF10C010u},
      {{0.998f, 0.002f, 0.0f, 1.0f}, 0xFFFE0100u},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorToArgb(c.rgba), c.argb) << std::hex << c.argb;
  float back[4];
  ArgbToColor(back, 0x80DD00DDu);
  EXPECT_FLOAT_EQ(back[0], 221 / 255.0f);
  EXPECT_FLOAT_EQ(back[1], 0.0f);
  EXPECT_FLOAT_EQ(back[2], 221 / 255.0f);
  EXPECT_FLOAT_EQ(back[3], 128 / 255.0f);
  // Unpacking and packing again must return the same bytes.
  EXPECT_EQ(ColorToArgb(back), 0x80DD00DDu);
}

TEST(ObjectMath, DamageNumberColours) {
  // For kinds 0, 62 and -100 a value of 0 or more gives the same green. Kinds -98 and -99 have
  // colours of their own.
  const struct {
    int32_t kind, value;
    bool variant;
    uint32_t argb;
  } cases[] = {
      {0, -150, true, 0xFFFF0000u},  {0, 0, true, 0xFF10C010u},       {62, 5, false, 0xFF10C010u},
      {-100, -1, true, 0xFFC000C0u}, {-100, 0, true, 0xFF10C010u},    {-98, 3, false, 0xFFC0C010u},
      {-99, -3, false, 0xFFCCCC20u},
  };
  for (const auto& c : cases) EXPECT_EQ(DamageNumberArgb(c.kind, c.value, c.variant), c.argb) << c.kind << " " << c.value;
}

TEST(ObjectMath, HitCircle) {
  // The centre lies one radius from the given point, at (-r sin angle, -r cos angle). Halving is
  // done in integers, so a size of 25 gives radius 12.
  const struct {
    float x, y;
    int32_t w, h;
    float angle, cx, cy, r;
  } cases[] = {
      {100, 200, 24, 60, 0.0f, 100, 170, 30},
      {0, 0, 25, 25, 0.0f, 0, -12, 12},
      {100, 200, 24, 60, 1.5707964f, 70, 200, 30},  // turned a quarter: raised to the left
      {100, 200, 64, 64, 3.1415927f, 100, 232, 32},
  };
  for (const auto& c : cases) {
    float centre[2], r;
    CalcHitCircle(centre, &r, c.x, c.y, c.w, c.h, c.angle);
    EXPECT_EQ(r, c.r);
    // The sine and cosine of a float angle are not exactly 0 or 1, so the centre needs a
    // tolerance.
    EXPECT_NEAR(centre[0], c.cx, 1e-3);
    EXPECT_NEAR(centre[1], c.cy, 1e-3);
  }
}

// With a blink of 10 the red add shows on counts 9, 7, 5, 3, 1; the tenth frame restores white.
TEST(ObjectMath, BlinkFlashesRedOnOddCounts) {
  int32_t frames = 10;
  uint8_t blinking = 1;
  for (int i = 1; i <= 10; ++i) {
    uint32_t op = 0;
    float c[4] = {};
    ASSERT_TRUE(StepBlink(&frames, &blinking, &op, c)) << i;
    EXPECT_EQ(frames, 10 - i);
    // StepBlink counts down before it picks the colour, so parity is taken from the reduced count:
    // the first call turns 10 into 9 and shows red.
    const bool red = frames % 2 == 1;
    EXPECT_EQ(op, red ? 7u : 4u) << i;
    EXPECT_FLOAT_EQ(c[1], red ? 32 / 255.0f : 1.0f) << i;
    EXPECT_EQ(blinking, i < 10 ? 1 : 0) << i;
  }
  uint32_t op = 0;
  float c[4] = {};
  // With the count at 0 and the flag cleared there is nothing to apply, and the result is false.
  EXPECT_FALSE(StepBlink(&frames, &blinking, &op, c));
  frames = 3;  // a count without the flash only runs down
  EXPECT_FALSE(StepBlink(&frames, &blinking, &op, c));
  EXPECT_EQ(frames, 2);
}

TEST(EffectTween, ChannelsOfTheKinds) {
  const float pos[2] = {300, 120};
  float begin[kTweenChannels], end[kTweenChannels];
  // Channels 0 and 1 are position, 2 and 3 scale, 4 to 7 colour with alpha last, 8 angle. The
  // guard flash grows by 1.3: 0.55 * 1.3 = 0.715.
  MakeTweenChannels(begin, end, GetTweenKindDesc(TWEEN_GUARD), pos, 0.55f, 0.0f);
  EXPECT_FLOAT_EQ(begin[2], 0.55f);
  EXPECT_FLOAT_EQ(end[3], 0.715f);
  EXPECT_EQ(end[7], 0.0f);  // fades out alpha included
  MakeTweenChannels(begin, end, GetTweenKindDesc(TWEEN_HIT_VS_SLASH), pos, 1.0f, 0.5f);
  EXPECT_EQ(begin[2], 0.5f);
  EXPECT_FLOAT_EQ(begin[3], 3.2f);
  EXPECT_EQ(end[2], 1.5f);
  EXPECT_EQ(end[3], 0.0f);
  EXPECT_EQ(begin[8], 0.5f);
  EXPECT_EQ(end[8], 0.5f);
  EXPECT_EQ(begin[0], 300.0f);
  EXPECT_EQ(end[1], 120.0f);
  EXPECT_EQ(GetTweenKindDesc(TWEEN_SAVE_POINT02).delay, 8);
  EXPECT_EQ(GetTweenKindDesc(TWEEN_SAVE_POINT03).delay, 16);
  EXPECT_EQ(GetTweenKindDesc(TWEEN_HIT_KIRRA_SHOOT).effectKind, 10);
}

TEST(EffectTween, FramesRunFromOneStepInToTheEnd) {
  const float begin[kTweenChannels] = {0, 0, 0, 0, 1, 1, 1, 1, 0};
  const float end[kTweenChannels] = {0, 0, 2, 2, 0, 0, 0, 1, 4};
  float v[kTweenChannels];
  EXPECT_TRUE(EvalTween(v, begin, end, 1, 4));
  EXPECT_NEAR(v[2], 2.0f * std::sin(3.14159265f / 8), 1e-5);  // sine ease-out at t = 1/4
  EXPECT_FLOAT_EQ(v[8], 1.0f);                                 // angle linear
  // A linear fade would already be at 0.75 here.
  EXPECT_GT(v[4], 0.9f);                                       // colour eases in slowly
  EXPECT_TRUE(EvalTween(v, begin, end, 3, 4));
  EXPECT_FALSE(EvalTween(v, begin, end, 4, 4));
  // Exact equality is intended: the last frame must leave no rounding residue of the easing.
  for (int i = 0; i < kTweenChannels; ++i) EXPECT_EQ(v[i], end[i]) << i;
  EXPECT_FALSE(EvalTween(v, begin, end, 1, 1));  // a one-frame tween ends on its first frame
}

}  // namespace
