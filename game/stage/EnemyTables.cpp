/*
 * Turns an enemy's kind number into what the stage needs to build and run it: a controller class,
 * a subtype within that class, and the table row the subtype selects. Attacks follow a similar
 * path, from kind to launch rule to shot geometry or note directions. The lookups keep no state,
 * and numbers without an entry get a default instead of failing. Only the respawn and drop
 * functions draw random numbers, so the order and count of their draws affect whoever shares the
 * generator.
 */
#include "EnemyTables.h"

#include "Base/NRandom.h"
#include "GameBalance.h"

namespace {
const float kHalfHit = 0.0f;  // smoke y taken from the kind's hit height

// The row index is the subtype, so moving a row means changing TypeASubtypeOfKind,
// TypeABehaviourOf and IsCeilingSubtype as well. Equal rows such as 17 to 19 belong to different
// kinds, 24 to 26, whose launch rules shoot in different directions.
const TypeASubtypeRow kTypeA[kTypeASubtypeCount] = {
    {"COMM_MC_ENEMY_FROG_GREEN", 1.0f, 0.8f, 0.0f, 0, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_FROG_RED", 1.0f, 2.0f, 0.0f, 0, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_FROG_SILVER", 1.0f, 1.0f, 0.0f, 1, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_FROG_GOLD", 1.0f, 1.0f, 0.0f, 1, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_FROG_WHITE", 1.0f, 1.0f, 0.0f, 1, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_FENNOW_A", 2.0f, 0.8f, 0.0f, 0, 1, 0, kHalfHit, "SE_SONG"},
    {"COMM_MC_ENEMY_FENNOW_B", 2.0f, 0.8f, 0.0f, 0, 1, 0, kHalfHit, "SE_SONG"},
    {"COMM_MC_ENEMY_FENNOW_C", 2.0f, 0.8f, 0.0f, 0, 1, 0, kHalfHit, "SE_SONG"},
    {"COMM_MC_ENEMY_FENNOW2_A", 2.0f, 0.8f, 0.0f, 2, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_FENNOW2_B", 2.0f, 0.8f, 0.0f, 2, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_FENNOW2_C", 2.0f, 0.8f, 0.0f, 2, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_PELGRUM_A", 2.0f, 0.8f, 0.0f, 2, 1, 0, kHalfHit, "SE_ATK_2"},
    {"COMM_MC_ENEMY_PELGRUM_B", 2.0f, 0.8f, 0.0f, 2, 1, 0, kHalfHit, "SE_ATK_2"},
    {"COMM_MC_ENEMY_PELGRUM_C", 2.0f, 0.8f, 0.0f, 2, 1, 0, kHalfHit, "SE_ATK_2"},
    {"COMM_MC_ENEMY_STALK_A", 1.0f, 0.0f, 0.0f, 0, 0, 1, -16.0f, nullptr},
    {"COMM_MC_ENEMY_STALK_B", 1.0f, 0.0f, 0.0f, 0, 0, 1, -16.0f, nullptr},
    {"COMM_MC_ENEMY_STALK_C", 1.0f, 0.0f, 0.0f, 0, 0, 1, -16.0f, nullptr},
    {"COMM_MC_ENEMY_ROSE_A", 2.0f, 0.0f, 0.0f, 0, 1, 0, kHalfHit, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_A", 2.0f, 0.0f, 0.0f, 0, 1, 0, kHalfHit, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_A", 2.0f, 0.0f, 0.0f, 0, 1, 0, kHalfHit, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_A", 32.0f, 0.0f, 10.0f, 0, 1, 1, -6.0f, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_A", 32.0f, 0.0f, 10.0f, 0, 1, 1, -6.0f, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_A", 32.0f, 0.0f, 32.0f, 0, 1, 1, -6.0f, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_B", 2.0f, 0.3f, 0.0f, 0, 1, 0, kHalfHit, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_B", 32.0f, 0.3f, 10.0f, 0, 1, 1, -6.0f, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_C", 2.0f, 1.5f, 0.0f, 0, 1, 0, kHalfHit, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_ROSE_C", 32.0f, 1.5f, 10.0f, 0, 1, 1, -6.0f, "SE_SHOOT_1"},
    {"COMM_MC_ENEMY_SNAKE_A", 1.0f, 1.0f, 0.0f, 0, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_SNAKE_B", 1.0f, 1.25f, 0.0f, 0, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_SNAKE_C", 1.0f, 1.5f, 0.0f, 0, 0, 0, kHalfHit, nullptr},
    {"COMM_MC_ENEMY_TORTOISE_A", 1.0f, 0.3f, 0.0f, 6, 1, 0, kHalfHit, "SE_FLICK_SWORD"},
    {"COMM_MC_ENEMY_TORTOISE_B", 1.0f, 0.4f, 0.0f, 6, 1, 0, kHalfHit, "SE_FLICK_SWORD"},
    {"COMM_MC_ENEMY_TORTOISE_C", 1.0f, 0.5f, 0.0f, 6, 1, 0, kHalfHit, "SE_FLICK_SWORD"},
    {"GM_BOSS_PEMSAWING_Z1", 1.0f, 0.5f, 0.0f, 2, 0, 0, kHalfHit, nullptr},
    {"GM_BOSS_PEMSAWING_Z2", 1.0f, 1.0f, 0.0f, 2, 0, 0, kHalfHit, nullptr},
};

const TypeBSubtypeRow kTypeB[kTypeBSubtypeCount] = {
    {"COMM_MC_ENEMY_WORM_A", 2.5f, 8.0f},
    {"COMM_MC_ENEMY_WORM_B", 3.0f, 8.0f},
    {"COMM_MC_ENEMY_WORM_C", 4.0f, 8.0f},
};

// Indexed by subtype - 4. In the first six rows, the vertical spears, length is the long side; in
// the last six, the horizontal ones, it is reach.
const SpearRow kSpears[12] = {
    {32, 96, 18, 40},  {32, 128, 18, 40}, {32, 160, 18, 40}, {32, 96, 18, 40},
    {32, 128, 14, 40}, {32, 160, 10, 40}, {80, 32, 28, 80},  {112, 32, 36, 80},
    {144, 32, 44, 80}, {80, 32, 28, 80},  {112, 32, 36, 80}, {144, 32, 44, 80},
};

const float kOnpu0[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
// Steps of 60 degrees: 0.5 and 0.866 are its cosine and sine, which keeps each vector at length 1.
const float kOnpu1[6][2] = {{1, 0}, {0.5f, 0.866f}, {-0.5f, 0.866f}, {-1, 0}, {-0.5f, -0.866f}, {0.5f, -0.866f}};
const float kOnpu2[8][2] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                            {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
}  // namespace

int32_t TypeASubtypeOfKind(int32_t kind) {
  switch (kind) {
    case 0: return 0;
    case 1: return 14;
    case 2: return 1;
    case 3: return 2;
    case 4: return 5;
    case 5: return 11;
    case 11: return 15;
    case 12: return 16;
    case 15: return 3;
    case 16: return 4;
    case 17: return 6;
    case 18: return 7;
    case 19: return 12;
    case 20: return 13;
    case 21: return 8;
    case 22: return 9;
    case 23: return 10;
    case 36: return 33;
    case 37: return 34;
    default: break;
  }
  // Kinds 24 to 33 take the rose rows 17 to 26; kind 31, for example, gives 24, a ceiling rose.
  if (kind >= 24 && kind <= 33) return kind - 7;
  // Kinds 38 to 43 take the snake and tortoise rows 27 to 32. Kinds still unmatched, such as 44 to
  // 47, get row 0.
  if (kind >= 38 && kind <= 43) return kind - 11;
  return 0;
}

const TypeASubtypeRow& GetTypeASubtype(int32_t subtype) {
  return kTypeA[subtype >= 0 && subtype < kTypeASubtypeCount ? subtype : 0];
}

TypeABehaviour TypeABehaviourOf(int32_t subtype) {
  if (subtype >= 5 && subtype <= 7) return TYPEA_NOTE_SINGER;
  if (subtype >= 8 && subtype <= 10) return TYPEA_BUBBLE_SINGER;
  if (subtype >= 11 && subtype <= 13) return TYPEA_SWINGER;
  if (subtype >= 17 && subtype <= 26) return TYPEA_ROSE;
  if (subtype >= 27 && subtype <= 29) return TYPEA_SNAKE;
  if (subtype >= 30 && subtype <= 32) return TYPEA_TORTOISE;
  return TYPEA_PLAIN;
}

bool IsCeilingSubtype(int32_t subtype) {
  // The same enemies, as kinds 27 to 29, 31 and 33, have the ceiling flag in GetEnemyLaunchRule;
  // the two lists must agree.
  return subtype == 20 || subtype == 21 || subtype == 22 || subtype == 24 || subtype == 26;
}

int32_t TypeBSubtypeOfKind(int32_t kind) { return kind == 13 ? 1 : kind == 14 ? 2 : 0; }

const TypeBSubtypeRow& GetTypeBSubtype(int32_t subtype) {
  return kTypeB[subtype >= 0 && subtype < kTypeBSubtypeCount ? subtype : 0];
}

// Kind 6 reaches ball 0 through the last return. Kinds 8 to 10 give balls 1 to 3, and 48 to 59
// give spears 4 to 15.
int32_t TypeCSubtypeOfKind(int32_t kind) {
  if (kind >= 8 && kind <= 10) return kind - 7;
  if (kind >= 48 && kind <= 59) return kind - 44;
  return 0;
}

const char* TypeCBank(int32_t subtype) {
  static const char* const kBalls[4] = {"COMM_MC_ENEMY_IRON_BALL_A", "COMM_MC_ENEMY_IRON_BALL_B",
                                        "COMM_MC_ENEMY_IRON_BALL_C", "COMM_MC_ENEMY_IRON_BALL_D"};
  static const char* const kSpearBanks[3] = {"COMM_MC_ENEMY_SPEAR_A", "COMM_MC_ENEMY_SPEAR_B",
                                             "COMM_MC_ENEMY_SPEAR_C"};
  // The banks repeat every three subtypes: 5, 8, 11 and 14 all use the B bank.
  if (IsSpearSubtype(subtype)) return kSpearBanks[(subtype - 4) % 3];
  return kBalls[subtype >= 0 && subtype < 4 ? subtype : 0];
}

bool IsSpearSubtype(int32_t subtype) { return subtype >= 4 && subtype < kTypeCSubtypeCount; }

const SpearRow& GetSpearRow(int32_t subtype) { return kSpears[IsSpearSubtype(subtype) ? subtype - 4 : 0]; }

// Takes the tile centre in pos and may move it, so call it once per spear: a second call on the
// result would shift subtypes 7 and up again. Each zone is measured from the moved position.
void PlaceSpear(float pos[2], float* angleDeg, float zone[4], int32_t subtype) {
  const SpearRow& row = GetSpearRow(subtype);
  const float reach = float(row.reach), length = float(row.length);
  const float halfWide = float(row.reach / 2 + 24);
  *angleDeg = 0.0f;
  if (subtype <= 6) {
    // Subtype 4 at (100, 200): the half width is 32 / 2 + 24 = 40, so the zone spans x 60 to 140
    // and y 104 to 216.
    const float z[4] = {pos[0] - halfWide, pos[1] - length, pos[0] + halfWide, pos[1] + 16.0f};
    for (int i = 0; i < 4; ++i) zone[i] = z[i];
  } else if (subtype <= 9) {
    pos[1] -= 32.0f;
    *angleDeg = 180.0f;
    // Points down: subtype 7 at (100, 200) moves to y 168, and its zone runs from y 152 to 168 +
    // 96 + 64 = 328.
    const float z[4] = {pos[0] - halfWide, pos[1] - 16.0f, pos[0] + halfWide, pos[1] + length + 64.0f};
    for (int i = 0; i < 4; ++i) zone[i] = z[i];
  } else if (subtype <= 12) {
    pos[0] += 16.0f;
    pos[1] -= 16.0f;
    *angleDeg = 90.0f;
    // Extends to the left: subtype 10 at x 200 moves to 216, and its zone runs from x 80 to 232.
    const float z[4] = {pos[0] - reach - 56.0f, pos[1] - 64.0f, pos[0] + 16.0f, pos[1] + 64.0f};
    for (int i = 0; i < 4; ++i) zone[i] = z[i];
  } else {
    pos[0] -= 16.0f;
    pos[1] -= 16.0f;
    *angleDeg = -90.0f;
    // Mirrors the branch above: subtype 13 at x 200 moves to 184, with a zone from x 168 to 320.
    // Subtypes above 15 would land here too, with the first spear's row.
    const float z[4] = {pos[0] - 16.0f, pos[1] - 64.0f, pos[0] + reach + 56.0f, pos[1] + 64.0f};
    for (int i = 0; i < 4; ++i) zone[i] = z[i];
  }
}

EnemyCtrlClass EnemyCtrlClassOfKind(int32_t kind) {
  if (kind < 0 || kind > 62) return ENEMY_CTRL_NONE;
  switch (kind) {
    case 6: return ENEMY_CTRL_TYPE_C;
    case 7: case 13: case 14: return ENEMY_CTRL_TYPE_B;
    case 8: case 9: case 10: return ENEMY_CTRL_TYPE_C;
    case 34: return ENEMY_CTRL_BOSS_TOVEL;
    case 35: return ENEMY_CTRL_BOSS_PEMSA;
    case 60: return ENEMY_CTRL_BOSS_LURRA;
    case 61: return ENEMY_CTRL_BOSS_ZELKO;
    case 62: return ENEMY_CTRL_BOSS_ARDUN;
    default: break;
  }
  // Kinds not listed above are type A unless they are spears, so a new kind needs its own case if
  // it belongs elsewhere.
  return kind >= 48 && kind <= 59 ? ENEMY_CTRL_TYPE_C : ENEMY_CTRL_TYPE_A;
}

EnemyLaunchRule GetEnemyLaunchRule(int32_t kind) {
  switch (kind) {
    // Kinds 4, 17 and 18 select note sets 0, 1 and 2, which hold 4, 6 and 8 directions.
    case 4: case 17: case 18: return {LAUNCH_ONPU, kind == 4 ? 0 : kind - 16, false};
    case 21: case 22: case 23: return {LAUNCH_BUBBLES, 6 + (kind - 21) * 2, false};
    case 24: case 25: case 26: return {LAUNCH_SHOOT, kind - 24, false};
    case 27: case 28: case 29: return {LAUNCH_SHOOT, kind - 27, true};
    case 30: case 32: return {LAUNCH_SHOOT, -1, false};
    case 31: case 33: return {LAUNCH_SHOOT, -1, true};
    case 35: return {LAUNCH_PEMSA_BEAM, 0, false};
    case 61: return {LAUNCH_ZELKO_BOMBS, 0, false};
    default: return {LAUNCH_NONE, 0, false};
  }
}

ShotLaunch GetShotLaunch(const float a[2], int32_t direction, bool ceiling) {
  const float x = a[0], y = a[1];
  // With y growing downward, a floor shot starts above the attacker and flies up at -4, while a
  // ceiling shot starts below it and flies down at 4.
  if (direction == 2) return {{x - 4.0f, ceiling ? y + 42.0f : y - 72.0f}, {0.0f, ceiling ? 4.0f : -4.0f}, 90.0f};
  const float side = direction == 1 ? 1.0f : -1.0f;
  // An attacker on the floor at (100, 200) shooting right launches from (136, 171) with velocity
  // (4, 0).
  return {{x + 36.0f * side, ceiling ? y - 4.0f : y - 29.0f}, {4.0f * side, 0.0f}, 0.0f};
}

// Points out at a static table of x, y pairs laid flat, so the caller reads twice the returned
// count of floats and must not free it. Any set other than 1 or 2 gets the four-way one.
int32_t GetOnpuDirections(const float** out, int32_t set) {
  if (set == 1) {
    *out = &kOnpu1[0][0];
    return 6;
  }
  if (set == 2) {
    *out = &kOnpu2[0][0];
    return 8;
  }
  *out = &kOnpu0[0][0];
  return 4;
}

int32_t DrawRespawnDelay(uint32_t v, NRandom* rng) {
  // Below 2 the half, v >> 1, would be 0 and the modulo would divide by zero.
  if (v < 2) return int32_t(v);
  const uint32_t r = rng->Next();
  // Spreads the delay from about three quarters to five quarters of v: 500 gives 500 + (0 to 249)
  // - 125, that is 375 to 624.
  return int32_t(v + r % (v >> 1)) - int32_t(v >> 2);
}

int32_t PickDropCode(const int32_t drops[10], uint32_t objectFlags, NRandom* rng) {
  // Each of the ten slots has a tenth of the chance: a draw of 650 picks slot 6. The draw comes
  // before the rare roll, so it is used up even when that roll wins.
  const uint32_t idx = (rng->Next() % 1000) / 100;
  // The flag test comes first so that short-circuiting skips the second draw. A winning roll
  // replaces the slot's code, even a -1.
  if (objectFlags != 1 && RollRareDrop(rng)) return 7;
  const int32_t code = drops[idx];
  return code >= 0 && code <= 7 ? code : -1;
}
