/*
 * Holds the game's balance numbers and answers questions about them by kind, level, size or slot.
 * Enemy kinds index one table that yields both body data and combat stats, while player and
 * companion levels are clamped before they index theirs. Small tables go through a bounds-checked
 * read that gives 0 outside the range. The tables are constant and no function keeps state; the
 * two rolls take their randomness from the caller's generator.
 */
#include "GameBalance.h"

#include <algorithm>
#include <iterator>

#include "Base/NRandom.h"
#include "ObjectKind.h"

namespace {

// Keeps a kind's body data and its combat stats in one row, so that a single index reaches both
// and they can't drift apart. The ten drop entries are equally likely slots for PickDropCode: row
// 0 holds six 0s, two 3s and two 6s, which means 60, 20 and 20 percent before the rare roll. An
// entry of -1 drops nothing.
struct KindRow {
  ObjectKindParam param;
  ObjectKindStats stats;
};

// By kind: sprite w, h, hit w, h, popup dx, dy, blink, respawn, drops; max HP, attack, defense, evasion.
const KindRow KindTable[] = {
    {{32, 32, 26, 26, 0, -12, 10, 500, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {800, 180, 0, 0}},  // 0 TypeA frog
    {{64, 64, 32, 64, 0, -40, 10, 400, {0, 0, 0, 0, 0, 0, 0, 0, 6, 6}}, {225, 120, 0, 0}},  // 1 TypeA stalk
    {{32, 32, 26, 26, 0, -12, 10, 500, {0, 0, 0, 0, 0, 3, 3, 6, 6, 6}}, {3000, 310, 0, 0}},  // 2 TypeA frog
    {{32, 32, 26, 26, 0, -12, 10, 1500, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}}, {3, 150, 0, 0}},  // 3 TypeA frog
    {{64, 64, 30, 46, 0, -30, 10, 700, {0, 0, 0, 1, 1, 3, 3, 6, 6, 6}}, {2600, 330, 150, 0}},  // 4 TypeA Fennow
    {{96, 64, 44, 60, 0, -40, 10, 800, {0, 1, 1, 1, 1, 3, 3, 6, 6, 6}}, {8200, 650, 300, 0}},  // 5 TypeA Pelgrum
    {{32, 32, 32, 32, 0, 0, 0, 100, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 670, 65535, 0}},  // 6 TypeC iron ball
    {{32, 32, 26, 20, 0, -12, 10, 300, {-1, -1, 0, 0, 0, 0, 0, 0, 6, 6}}, {140, 75, 0, 100}},  // 7 TypeB worm
    {{32, 32, 32, 32, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 1000, 65535, 0}},  // 8 TypeC iron ball
    {{32, 32, 32, 32, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 1400, 65535, 0}},  // 9 TypeC iron ball
    {{32, 32, 32, 32, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 1700, 65535, 0}},  // 10 TypeC iron ball
    {{64, 64, 32, 64, 0, -40, 10, 400, {0, 0, 0, 0, 0, 0, 0, 0, 6, 6}}, {800, 200, 0, 0}},  // 11 TypeA stalk
    {{64, 64, 32, 64, 0, -40, 10, 400, {0, 0, 0, 0, 0, 0, 0, 0, 6, 6}}, {2000, 280, 0, 0}},  // 12 TypeA stalk
    {{32, 32, 26, 20, 0, -12, 10, 300, {-1, -1, 0, 0, 0, 0, 0, 0, 6, 6}}, {700, 130, 0, 300}},  // 13 TypeB worm
    {{32, 32, 26, 20, 0, -12, 10, 300, {-1, -1, 0, 0, 0, 0, 0, 3, 6, 6}}, {1300, 180, 0, 500}},  // 14 TypeB worm
    {{32, 32, 26, 26, 0, -12, 10, 1500, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}}, {3, 250, 0, 0}},  // 15 TypeA frog
    {{32, 32, 26, 26, 0, -12, 10, 1500, {3, 3, 3, 3, 3, 4, 4, 4, 5, 5}}, {3, 350, 0, 0}},  // 16 TypeA frog
    {{64, 64, 30, 46, 0, -30, 10, 700, {0, 0, 0, 0, 1, 1, 1, 3, 6, 6}}, {4000, 450, 150, 0}},  // 17 TypeA Fennow
    {{64, 64, 30, 46, 0, -30, 10, 700, {0, 0, 0, 0, 1, 1, 1, 4, 6, 6}}, {5700, 650, 150, 0}},  // 18 TypeA Fennow
    {{96, 64, 44, 60, 0, -40, 10, 800, {0, 0, 1, 1, 1, 1, 3, 3, 6, 6}}, {12000, 950, 300, 0}},  // 19 TypeA Pelgrum
    {{96, 64, 44, 60, 0, -40, 10, 800, {0, 0, 1, 1, 1, 1, 1, 4, 6, 6}}, {14000, 1200, 300, 0}},  // 20 TypeA Pelgrum
    {{64, 80, 32, 72, 0, -47, 10, 1000, {1, 1, 2, 2, 2, 2, 3, 3, 6, 6}}, {4600, 640, 500, 50}},  // 21 TypeA Fennow2
    {{64, 80, 32, 72, 0, -47, 10, 1000, {1, 1, 2, 2, 2, 2, 3, 3, 6, 6}}, {6300, 800, 500, 100}},  // 22 TypeA Fennow2
    {{64, 80, 32, 72, 0, -47, 10, 1000, {1, 1, 2, 2, 2, 2, 4, 4, 6, 6}}, {7300, 940, 500, 150}},  // 23 TypeA Fennow2
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {1500, 210, 0, 0}},  // 24 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {1500, 210, 0, 0}},  // 25 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {1500, 210, 0, 0}},  // 26 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {1500, 210, 0, 0}},  // 27 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {1500, 210, 0, 0}},  // 28 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {1500, 210, 0, 0}},  // 29 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {2500, 280, 0, 0}},  // 30 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {2500, 280, 0, 0}},  // 31 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 4, 6, 6}}, {4500, 450, 0, 0}},  // 32 TypeA rose
    {{64, 64, 32, 48, 0, -32, 10, 650, {0, 0, 0, 0, 0, 0, 3, 4, 6, 6}}, {4500, 450, 0, 0}},  // 33 TypeA rose
    {{160, 112, 160, 112, 0, -70, 10, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {17000, 100, 100, 250}},  // 34 boss Tovel
    {{80, 80, 80, 80, 0, -50, 10, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {27500, 200, 300, 100}},  // 35 boss Pemsa
    {{64, 80, 48, 72, 0, -45, 10, 400, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {4000, 100, 0, 0}},  // 36 TypeA PemsaWing
    {{88, 216, 88, 216, 0, -135, 10, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {6500, 260, 500, 0}},  // 37 TypeA PemsaWing
    {{40, 32, 30, 30, 0, -12, 10, 450, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {4000, 400, 0, 0}},  // 38 TypeA snake
    {{40, 32, 30, 30, 0, -12, 10, 450, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {5500, 500, 0, 0}},  // 39 TypeA snake
    {{40, 32, 30, 30, 0, -12, 10, 450, {0, 0, 0, 0, 0, 0, 3, 3, 6, 6}}, {6750, 620, 0, 0}},  // 40 TypeA snake
    {{48, 40, 32, 30, 0, -12, 10, 800, {1, 3, 3, 3, 3, 3, 4, 4, 6, 6}}, {2000, 520, 800, 0}},  // 41 TypeA tortoise
    {{48, 40, 32, 30, 0, -12, 10, 800, {1, 3, 3, 3, 4, 4, 4, 4, 6, 6}}, {2800, 620, 800, 0}},  // 42 TypeA tortoise
    {{48, 40, 32, 30, 0, -12, 10, 800, {1, 3, 4, 4, 4, 5, 5, 5, 6, 6}}, {3000, 740, 800, 0}},  // 43 TypeA tortoise
    {{64, 64, 32, 48, 0, -32, 10, 1200, {1, 2, 2, 2, 3, 3, 4, 4, 6, 6}}, {8800, 680, 100, 0}},  // 44 TypeA
    {{64, 64, 32, 48, 0, -32, 10, 1200, {1, 2, 2, 3, 3, 3, 4, 4, 6, 6}}, {15750, 960, 100, 0}},  // 45 TypeA
    {{64, 64, 32, 48, 0, -32, 10, 900, {2, 2, 2, 2, 2, 3, 3, 4, 6, 6}}, {7400, 820, 300, 200}},  // 46 TypeA
    {{64, 64, 32, 48, 0, -32, 10, 900, {2, 2, 2, 2, 3, 3, 4, 4, 6, 6}}, {9500, 980, 300, 200}},  // 47 TypeA
    {{32, 64, 32, 64, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 48 TypeC spear
    {{32, 128, 32, 96, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 49 TypeC spear
    {{32, 128, 32, 128, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 50 TypeC spear
    {{32, 64, 32, 64, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 51 TypeC spear
    {{32, 128, 32, 96, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 52 TypeC spear
    {{32, 128, 32, 128, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 53 TypeC spear
    {{32, 64, 32, 64, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 54 TypeC spear
    {{32, 128, 32, 96, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 55 TypeC spear
    {{32, 128, 32, 128, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 56 TypeC spear
    {{32, 64, 32, 64, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 57 TypeC spear
    {{32, 128, 32, 96, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 58 TypeC spear
    {{32, 128, 32, 128, 0, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {kUnkillable, 750, 65535, 0}},  // 59 TypeC spear
    {{64, 64, 32, 64, 0, -40, 10, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {50000, 110, 200, 120}},  // 60 boss Lurra
    {{96, 96, 32, 72, 0, -40, 10, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {72500, 405, 0, 200}},  // 61 boss Zelko
    {{200, 200, 104, 144, 0, -55, 10, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {100000, 500, 110, 150}},  // 62 boss Ardun
};
// Catches a missing or extra row at build time, but not two swapped rows: the position alone ties
// a row to its kind.
static_assert(std::size(KindTable) == kObjectKindCount, "a row for every table kind");

// Level 0-9 of row set 0, then of row set 1.
const PlayerStatRow PlayerStatRowTable[kPlayerStatRowSets * kPlayerLevelCount] = {
    {50, 20, 100},   {150, 50, 150},  {248, 78, 198},  {342, 104, 246}, {432, 128, 291},
    {514, 149, 335}, {588, 167, 378}, {650, 182, 420}, {706, 193, 460}, {750, 200, 500},
    {320, 210, 100}, {340, 220, 100}, {360, 230, 101}, {380, 240, 101}, {400, 250, 102},
    {420, 260, 102}, {440, 270, 103}, {460, 280, 103}, {480, 290, 104}, {500, 300, 105}};

// Percent chance that a burst goes on, by level and by shots already counted. At level 9 a second
// shot follows in 50 percent of cases and a third in 25. The last column is 0 throughout, which
// ends a burst after its third shot.
const int8_t ComboChanceTable[kPlayerLevelCount][kComboSteps] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 10, 0}, {35, 20, 0}, {40, 30, 0}, {45, 40, 0}, {50, 50, 0}};

// Both companion tables are read with a clamped level and no further check, so each needs a value
// for every level; one left out would silently be 0.
const int16_t CompanionShotAttack[kPlayerLevelCount] = {400, 450, 500, 550, 600, 700, 800, 1000, 1200, 1500};
const int8_t CompanionShotSpeed[kPlayerLevelCount] = {16, 18, 20, 22, 24, 26, 28, 30, 32, 40};

// Indexed by the special's type; the four entries match the slots 0 to 3 that GetSpecialType
// accepts.
const int16_t SpecialSpCost[] = {250, 100, 500, 2500};
const int16_t HpRecoverAmount[] = {1000, 2000, 9999};
const int16_t SpRecoverAmount[] = {200, 800, 9999};
const int8_t CoinValue[] = {1, 5, 10};

// Reads a table entry widened to int32_t, or gives 0 when the index is negative or past the end.
// The size comes from the array type, so adding an entry needs no change here. A caller can't tell
// an entry of 0 from a bad index.
template <class T, size_t N>
int32_t At(const T (&table)[N], int32_t index) {
  return index >= 0 && size_t(index) < N ? int32_t(table[index]) : 0;
}

}  // namespace

// Gives null for a kind outside the table, so callers must check before use. The pointer refers to
// constant data and stays valid for the whole run.
const ObjectKindParam* GetObjectKindParam(int32_t kind) {
  return IsTableKind(kind) ? &KindTable[kind].param : nullptr;
}

// Follows the same null rule as GetObjectKindParam, and for one kind both pointers lead into the
// same row.
const ObjectKindStats* GetObjectKindStats(int32_t kind) {
  return IsTableKind(kind) ? &KindTable[kind].stats : nullptr;
}

// A missile's attack depends on the kind that fired it and is separate from that kind's attack in
// KindTable: rose 24 has 210 there, but its shot has 60. The cases cover the same kinds that
// GetEnemyLaunchRule gives a launch, so a new shooter must be added in both places or its missiles
// get 0.
int32_t GetEnemyMissileAttack(int32_t attackerKind) {
  switch (attackerKind) {
    case 4: return 115;
    case 17: return 150;
    case 18: return 225;
    case 21: return 160;
    case 22: return 200;
    case 23: return 235;
    case 24: case 25: case 26: case 27: case 28: case 29: return 60;
    case 30: case 31: return 90;
    case 32: case 33: return 140;
    case 35: return 130;
    case 61: return 175;
    default: return 0;
  }
}

// Wins on 0 to 9 out of 1000, a chance of about 1 percent, and uses one draw.
bool RollRareDrop(NRandom* rng) { return rng->Next() % 1000 < 10; }

// Expects the kind of the missile itself, not of the enemy that fired it as GetEnemyMissileAttack
// does. Other kinds give 0 frames.
int32_t GetHitStatusFrames(int32_t attackerKind) {
  if (attackerKind == OBJ_MISSILE_ONPU) return 300;
  if (attackerKind == OBJ_MISSILE_PEMSA_BEAM) return 480;
  return 0;
}

// An unknown special costs 0 here rather than being refused, so validate the number before
// charging SP.
int32_t GetSpecialSpCost(int32_t special) { return At(SpecialSpCost, special); }
// Slots 0 to 3 map to themselves and others fall back to type 0. Slot 4 therefore becomes type 0
// with a cost of 250, while passing 4 straight to GetSpecialSpCost gives 0.
int32_t GetSpecialType(int32_t slot) { return slot >= 0 && slot < 4 ? slot : 0; }

int32_t GetPlayerBlinkFrames() { return 30; }
int32_t GetInvincibleItemFrames() { return 600; }
int32_t GetInvincibleSkillFrames() { return 300; }
int32_t GetPowerUpAttackBonus() { return 200; }
int32_t GetPowerUpDefenseBonus() { return 150; }
int32_t GetPowerUpEvasionBonus() { return 100; }
float GetBossSpecialDamageRatio() { return 0.1f; }

int32_t GetCompanionShotAttack(int32_t level) { return CompanionShotAttack[ClampPlayerLevel(level)]; }
int32_t GetCompanionShotSpeed(int32_t level) { return CompanionShotSpeed[ClampPlayerLevel(level)]; }
// The level is clamped but the step is not: a step past the row gives a chance of 0, which ends
// the burst.
int32_t GetComboChance(int32_t level, int32_t step) { return At(ComboChanceTable[ClampPlayerLevel(level)], step); }

// Sizes run from 0 to 2 in this and the next two lookups; any other size is worth 0.
int32_t GetHpRecoverAmount(int32_t size) { return At(HpRecoverAmount, size); }
int32_t GetSpRecoverAmount(int32_t size) { return At(SpRecoverAmount, size); }
int32_t GetCoinValue(int32_t size) { return At(CoinValue, size); }

// Clamps in 64 bits before narrowing, so a huge level ends at the top one instead of wrapping to a
// small or negative number. The result is always a valid row for the level tables.
int32_t ClampPlayerLevel(int64_t level) { return int32_t(std::clamp<int64_t>(level, 0, kPlayerLevelCount - 1)); }
// HP and SP levels have their own upper limit, so don't use the player level clamp for them.
int32_t ClampHpSpLevel(int64_t level) { return int32_t(std::clamp<int64_t>(level, 0, kMaxHpSpLevel)); }

// Never returns null, since both the level and the row set are clamped into the table.
const PlayerStatRow* GetPlayerStatRow(int64_t level, int32_t rowSet) {
  const int32_t set = std::clamp<int32_t>(rowSet, 0, kPlayerStatRowSets - 1);
  // The sets lie one after the other: level 3 of set 1 is row 3 + 10 = 13, which holds 380, 240
  // and 101.
  return &PlayerStatRowTable[ClampPlayerLevel(level) + kPlayerLevelCount * set];
}

// Grows by 100 per level from 1000 at level 0, so level 5 gives 1500. Negative levels count as 0.
int32_t GetPlayerMaxHp(int64_t hpLevel) { return (ClampHpSpLevel(hpLevel) + 10) * 100; }
// Uses the same steps at half the size: 500 at level 0 and 750 at level 5.
int32_t GetPlayerMaxSp(int64_t spLevel) { return (ClampHpSpLevel(spLevel) + 10) * 50; }

// Level 9, the last one, earns nothing more. The level isn't clamped here, so a negative one still
// gives 100.
int32_t GetLevelUpPoints(int64_t level) { return level <= 8 ? 100 : 0; }

// Uses exactly two draws, the first for the size of the deviation and the second for its sign.
// Swapping them would change the results for a given random sequence.
int32_t RollSpecialDamage(NRandom* rng, int64_t level) {
  const int32_t base = (ClampPlayerLevel(level) + 20) * 100;
  // The deviation stays below a tenth of the base. Level 0 has a base of 2000 and d from 0 to 199,
  // for a damage of 1801 to 2199; level 9 has 2900 and gives 2611 to 3189. The clamped level keeps
  // the base at 2000 or more, so the modulus can't be 0.
  const int32_t d = int32_t(rng->Next() % uint32_t(double(base) * double(0.1f)));
  return rng->Next() % 2 == 0 ? base + d : base - d;
}

// Fills x, then y; out must have room for two floats. This is the player's counterpart to the
// popup dx and dy in KindTable.
void GetPlayerPopupOffset(float out[2]) {
  out[0] = 0.0f;
  out[1] = -40.0f;
}
