// The normal enemies' tables and decisions: subtypes, spears, controller classes, launch geometry,
// respawn delays and the drop picker, with seeded generators.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/NRandom.h"
#include "EnemyTables.h"
#include "GameBalance.h"

// Looks rows up in two steps, kind to subtype and then subtype to row, because the two numberings
// differ: kind 1 is subtype 14, and kinds 0, 44 and 47 share subtype 0.
TEST(EnemyTables, KindsMapToSubtypesAndRows) {
  struct Case {
    int32_t kind, subtype;
    const char* bank;
    float speed;
    uint32_t flags;
    const char* sound2;
  };
  const Case cases[] = {
      {0, 0, "COMM_MC_ENEMY_FROG_GREEN", 0.8f, 0, nullptr},   {1, 14, "COMM_MC_ENEMY_STALK_A", 0.0f, 0, nullptr},
      {3, 2, "COMM_MC_ENEMY_FROG_SILVER", 1.0f, 1, nullptr},  {4, 5, "COMM_MC_ENEMY_FENNOW_A", 0.8f, 0, "SE_SONG"},
      {5, 11, "COMM_MC_ENEMY_PELGRUM_A", 0.8f, 2, "SE_ATK_2"}, {23, 10, "COMM_MC_ENEMY_FENNOW2_C", 0.8f, 2, nullptr},
      {24, 17, "COMM_MC_ENEMY_ROSE_A", 0.0f, 0, "SE_SHOOT_1"}, {33, 26, "COMM_MC_ENEMY_ROSE_C", 1.5f, 0, "SE_SHOOT_1"},
      {36, 33, "GM_BOSS_PEMSAWING_Z1", 0.5f, 2, nullptr},     {37, 34, "GM_BOSS_PEMSAWING_Z2", 1.0f, 2, nullptr},
      {38, 27, "COMM_MC_ENEMY_SNAKE_A", 1.0f, 0, nullptr},    {43, 32, "COMM_MC_ENEMY_TORTOISE_C", 0.5f, 6, "SE_FLICK_SWORD"},
      {44, 0, "COMM_MC_ENEMY_FROG_GREEN", 0.8f, 0, nullptr},  {47, 0, "COMM_MC_ENEMY_FROG_GREEN", 0.8f, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(TypeASubtypeOfKind(c.kind), c.subtype);
    const TypeASubtypeRow& row = GetTypeASubtype(c.subtype);
    EXPECT_STREQ(row.bank, c.bank);
    EXPECT_FLOAT_EQ(row.speed, c.speed);
    EXPECT_EQ(row.flags, c.flags);
    // extraSounds has to agree with whether a second sound is expected. The name is compared only
    // in that case, so a row without an extra sound may hold anything in sound2.
    EXPECT_EQ(row.extraSounds, c.sound2 ? 1u : 0u);
    if (c.sound2) {
      EXPECT_STREQ(row.sound2, c.sound2);
    }
  }
  // The ceiling subtypes are not one unbroken run: 23 and 25 are left out. Every ceiling subtype
  // uses the smoke offset, and so do 14 to 16, which are not on the ceiling.
  for (int32_t s = 0; s < kTypeASubtypeCount; ++s) {
    EXPECT_EQ(IsCeilingSubtype(s), s == 20 || s == 21 || s == 22 || s == 24 || s == 26) << s;
    EXPECT_EQ(GetTypeASubtype(s).useSmokeY != 0, (s >= 14 && s <= 16) || IsCeilingSubtype(s)) << s;
  }
  // An index as large as 99 still yields a row, with the same bank as subtype 0.
  EXPECT_STREQ(GetTypeASubtype(99).bank, "COMM_MC_ENEMY_FROG_GREEN");
  // The arguments here are subtypes, not kinds: 34 is what kind 37 maps to, whereas kind 34 itself
  // gets a boss controller.
  EXPECT_EQ(TypeABehaviourOf(6), TYPEA_NOTE_SINGER);
  EXPECT_EQ(TypeABehaviourOf(9), TYPEA_BUBBLE_SINGER);
  EXPECT_EQ(TypeABehaviourOf(22), TYPEA_ROSE);
  EXPECT_EQ(TypeABehaviourOf(30), TYPEA_TORTOISE);
  EXPECT_EQ(TypeABehaviourOf(34), TYPEA_PLAIN);

  // Types B and C have their own subtype functions, so a number from one type must not be used to
  // look up another.
  EXPECT_STREQ(GetTypeBSubtype(TypeBSubtypeOfKind(7)).bank, "COMM_MC_ENEMY_WORM_A");
  EXPECT_FLOAT_EQ(GetTypeBSubtype(TypeBSubtypeOfKind(14)).speed, 4.0f);
  EXPECT_STREQ(TypeCBank(TypeCSubtypeOfKind(6)), "COMM_MC_ENEMY_IRON_BALL_A");
  EXPECT_STREQ(TypeCBank(TypeCSubtypeOfKind(10)), "COMM_MC_ENEMY_IRON_BALL_D");
  EXPECT_STREQ(TypeCBank(TypeCSubtypeOfKind(48)), "COMM_MC_ENEMY_SPEAR_A");
  EXPECT_STREQ(TypeCBank(TypeCSubtypeOfKind(59)), "COMM_MC_ENEMY_SPEAR_C");
}

// PlaceSpear takes the tile centre in pos and overwrites it with the spear's position. The zone is
// min x, min y, max x, max y. For subtype 4 the position stays (100, 200) and the zone spans 40 to
// each side, 96 towards smaller y and 16 towards larger y. The sideways subtypes 11 and 15 shift x
// by 16 in opposite directions.
TEST(EnemyTables, SpearsAreTimedAndPlacedByOrientation) {
  struct Case {
    int32_t subtype;
    SpearRow row;
    float pos[2], angle, zone[4];
  };
  // From the tile centre (100, 200).
  const Case cases[] = {
      {4, {32, 96, 18, 40}, {100, 200}, 0, {60, 104, 140, 216}},
      {8, {32, 128, 14, 40}, {100, 168}, 180, {60, 152, 140, 360}},
      {11, {112, 32, 36, 80}, {116, 184}, 90, {-52, 120, 132, 248}},
      {15, {144, 32, 44, 80}, {84, 184}, -90, {68, 120, 284, 248}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtype);
    const SpearRow& row = GetSpearRow(c.subtype);
    EXPECT_EQ(row.reach, c.row.reach);
    EXPECT_EQ(row.length, c.row.length);
    EXPECT_EQ(row.warnFrames, c.row.warnFrames);
    EXPECT_EQ(row.cooldownFrames, c.row.cooldownFrames);
    // The angle starts at 1 so that a call that forgot to write it would fail for subtype 4, which
    // expects 0.
    float pos[2] = {100.0f, 200.0f}, angle = 1.0f, zone[4];
    PlaceSpear(pos, &angle, zone, c.subtype);
    EXPECT_FLOAT_EQ(pos[0], c.pos[0]);
    EXPECT_FLOAT_EQ(pos[1], c.pos[1]);
    EXPECT_FLOAT_EQ(angle, c.angle);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(zone[i], c.zone[i]) << i;
  }
  // 3 and 16 lie just outside the spear range and 15 is its last member, so these catch a bound
  // that is off by one.
  EXPECT_FALSE(IsSpearSubtype(3));
  EXPECT_TRUE(IsSpearSubtype(15));
  EXPECT_FALSE(IsSpearSubtype(16));
}

TEST(EnemyTables, FactoryClassesAndLaunchRulesByKind) {
  // The loop goes one past each end, since -1 and 63 must give no controller. Kinds that no branch
  // names, such as 11, 12 and 36 to 47, must come out as type A.
  for (int32_t kind = -1; kind <= 63; ++kind) {
    EnemyCtrlClass want = ENEMY_CTRL_TYPE_A;
    if (kind < 0 || kind > 62) want = ENEMY_CTRL_NONE;
    else if (kind == 6 || (kind >= 8 && kind <= 10) || (kind >= 48 && kind <= 59)) want = ENEMY_CTRL_TYPE_C;
    else if (kind == 7 || kind == 13 || kind == 14) want = ENEMY_CTRL_TYPE_B;
    else if (kind == 34) want = ENEMY_CTRL_BOSS_TOVEL;
    else if (kind == 35) want = ENEMY_CTRL_BOSS_PEMSA;
    else if (kind == 60) want = ENEMY_CTRL_BOSS_LURRA;
    else if (kind == 61) want = ENEMY_CTRL_BOSS_ZELKO;
    else if (kind == 62) want = ENEMY_CTRL_BOSS_ARDUN;
    EXPECT_EQ(EnemyCtrlClassOfKind(kind), want) << kind;
  }
  struct Case {
    int32_t kind;
    EnemyLaunch launch;
    int32_t arg;
    bool ceiling;
  };
  // The ceiling flag is separate from the launch type and its argument: kinds 30 and 33 both shoot
  // with -1 and differ only in the flag. Boss kinds 35 and 61 have rules here too.
  const Case cases[] = {{4, LAUNCH_ONPU, 0, false},     {17, LAUNCH_ONPU, 1, false},   {18, LAUNCH_ONPU, 2, false},
                        {21, LAUNCH_BUBBLES, 6, false}, {23, LAUNCH_BUBBLES, 10, false}, {24, LAUNCH_SHOOT, 0, false},
                        {26, LAUNCH_SHOOT, 2, false},   {28, LAUNCH_SHOOT, 1, true},   {30, LAUNCH_SHOOT, -1, false},
                        {33, LAUNCH_SHOOT, -1, true},   {35, LAUNCH_PEMSA_BEAM, 0, false}, {61, LAUNCH_ZELKO_BOMBS, 0, false},
                        {0, LAUNCH_NONE, 0, false},     {5, LAUNCH_NONE, 0, false}};
  for (const Case& c : cases) {
    const EnemyLaunchRule rule = GetEnemyLaunchRule(c.kind);
    EXPECT_EQ(rule.launch, c.launch) << c.kind;
    EXPECT_EQ(rule.arg, c.arg) << c.kind;
    EXPECT_EQ(rule.ceiling, c.ceiling) << c.kind;
  }
}

// Sideways shots start 36 to the left or right of the enemy, 29 above its y, or only 4 above on a
// ceiling. For direction 2 the ceiling flag also reverses the shot: it starts at y 242 instead of
// 128 and moves by +4 instead of -4, while the angle stays 90.
TEST(EnemyTables, ShotAndNoteGeometry) {
  const float at[2] = {100.0f, 200.0f};
  struct Case {
    int32_t dir;
    bool ceiling;
    ShotLaunch want;
  };
  const Case cases[] = {
      {0, false, {{64, 171}, {-4, 0}, 0}},  {0, true, {{64, 196}, {-4, 0}, 0}},
      {1, false, {{136, 171}, {4, 0}, 0}},  {1, true, {{136, 196}, {4, 0}, 0}},
      {2, false, {{96, 128}, {0, -4}, 90}}, {2, true, {{96, 242}, {0, 4}, 90}},
      {-1, false, {{64, 171}, {-4, 0}, 0}},  // any other direction shoots left
  };
  for (const Case& c : cases) {
    const ShotLaunch s = GetShotLaunch(at, c.dir, c.ceiling);
    for (int i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(s.pos[i], c.want.pos[i]) << c.dir << c.ceiling;
      EXPECT_FLOAT_EQ(s.vel[i], c.want.vel[i]) << c.dir << c.ceiling;
    }
    EXPECT_FLOAT_EQ(s.angleDeg, c.want.angleDeg);
  }
  for (int32_t set = 0; set < 3; ++set) {
    const float* dirs = nullptr;
    // The sets hold 4, 6 and 8 directions as packed x, y pairs. Each must have length 1, or notes
    // would differ in speed by direction; as the first x is 1, the first direction points along
    // +x.
    const int32_t n = GetOnpuDirections(&dirs, set);
    EXPECT_EQ(n, 4 + 2 * set);
    EXPECT_FLOAT_EQ(dirs[0], 1.0f);
    for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(std::hypot(dirs[2 * k], dirs[2 * k + 1]), 1.0f, 1e-3f) << set << k;
  }
}

TEST(EnemyTables, RespawnDelaysDrawWithinAQuarter) {
  NRandom rng(7);
  EXPECT_EQ(DrawRespawnDelay(0, &rng), 0);
  EXPECT_EQ(DrawRespawnDelay(1, &rng), 1);
  NRandom untouched(7);
  // Two generators with the same seed agree here only if neither call above advanced rng.
  EXPECT_EQ(rng.Next(), untouched.Next());  // no draw below 2
  int32_t lo = 1 << 30, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    const int32_t d = DrawRespawnDelay(500, &rng);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  // A quarter of 500 is 125, so results run from 375 to 624, with 625 excluded. The two checks
  // after these need draws close to both ends, so a narrower spread fails as well.
  EXPECT_GE(lo, 375);
  EXPECT_LE(hi, 624);
  EXPECT_LT(lo, 380);
  EXPECT_GT(hi, 619);
}

TEST(EnemyTables, DropPickerDrawsSlotThenRareDrop) {
  // With every slot empty, a 7 can come only from the rare roll.
  const int32_t none[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  const int32_t all[10] = {0, 1, 2, 3, 4, 5, 6, 9, -1, 0};
  int rare = 0, chipRare = 0;
  NRandom rng(11), chip(11);
  for (int i = 0; i < 20000; ++i) {
    const int32_t code = PickDropCode(none, 0, &rng);
    EXPECT_TRUE(code == -1 || code == 7);
    rare += code == 7;
    chipRare += PickDropCode(none, 1, &chip) == 7;
  }
  // A chance of 10 in 1000 gives about 200 rare drops in 20000 tries, and the bounds leave room
  // for chance. With 1 as the second argument the rare drop must never occur.
  EXPECT_GT(rare, 100);
  EXPECT_LT(rare, 300);
  EXPECT_EQ(chipRare, 0);

  // The order of draws: the slot first, then the rare roll; codes outside 0-7 drop nothing.
  for (uint32_t seed = 1; seed < 200; ++seed) {
    NRandom picker(seed), mirror(seed);
    // A draw ending in 734 gives slot 7, whose code 9 lies outside 0 to 7 and so becomes -1,
    // unless the rare roll replaces it with 7.
    const uint32_t idx = (mirror.Next() % 1000) / 100;
    const bool isRare = mirror.Next() % 1000 < 10;
    const int32_t want = isRare ? 7 : (all[idx] >= 0 && all[idx] <= 7 ? all[idx] : -1);
    EXPECT_EQ(PickDropCode(all, 6, &picker), want) << seed;
    // Equal next values show that the picker used exactly two draws, even when the slot was empty.
    // An extra or skipped draw would shift every later result from a shared generator.
    EXPECT_EQ(picker.Next(), mirror.Next()) << seed;
    NRandom chipPicker(seed), chipMirror(seed);
    const uint32_t chipIdx = (chipMirror.Next() % 1000) / 100;
    EXPECT_EQ(PickDropCode(all, 1, &chipPicker), all[chipIdx] >= 0 && all[chipIdx] <= 7 ? all[chipIdx] : -1);
    // Here the mirror drew only once, so the rare roll must be skipped altogether, not drawn and
    // ignored.
    EXPECT_EQ(chipPicker.Next(), chipMirror.Next());
  }
}
