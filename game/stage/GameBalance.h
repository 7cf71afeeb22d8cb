#pragma once
// The numbers that tune the game's objects: per-kind sizes, stats and drops of enemies and bosses, the
// player's stats by level, the companion's shots, item amounts, special skills and timers. Windows-free.
//
// Levels come from the save file: every getter that indexes by a level clamps it to 0..9, and HP and SP
// levels are clamped so that the maxima they give cannot overflow.
#include <cstdint>

class NRandom;

enum {
  kObjectKindCount = 63,
  kDropSlotCount = 10,
  kPlayerLevelCount = 10,
  kPlayerStatRowSets = 2,
  kComboSteps = 3,
  kMaxHpSpLevel = 999
};
const int32_t kUnkillable = 2147483647;

struct ObjectKindParam {
  int16_t spriteW, spriteH;  // body sprite
  int16_t hitW, hitH;        // hit box
  int16_t popupDX, popupDY;  // where damage numbers appear, from the object's position
  uint16_t blinkFrames;      // post-hit blink
  uint16_t respawnFrames;    // base delay before a killed enemy comes back; 0 none
  int32_t drop[kDropSlotCount];  // item codes, -1 nothing
};

struct ObjectKindStats {
  int32_t maxHp;     // kUnkillable for traps
  uint16_t attack;
  uint16_t defense;  // per mille of damage absorbed
  uint16_t evasion;  // per mille chance to dodge
};

struct PlayerStatRow {
  int32_t attack, defense, evasion;
};

// Rows of kinds 0-62; null for any other kind.
const ObjectKindParam* GetObjectKindParam(int32_t kind);
const ObjectKindStats* GetObjectKindStats(int32_t kind);
// Attack of the missile a kind launches; 0 for kinds that launch none.
int32_t GetEnemyMissileAttack(int32_t attackerKind);
// The forced invincibility drop: one draw, 1 % chance.
bool RollRareDrop(NRandom* rng);
// Frames of confusion a hit of this attacker gives the player: 300 for the note missile, 480 for the beam.
int32_t GetHitStatusFrames(int32_t attackerKind);

// Special skills by slot 0-3 (0 outside).
int32_t GetSpecialSpCost(int32_t special);
int32_t GetSpecialType(int32_t slot);

int32_t GetPlayerBlinkFrames();
int32_t GetInvincibleItemFrames();
int32_t GetInvincibleSkillFrames();
int32_t GetPowerUpAttackBonus();
int32_t GetPowerUpDefenseBonus();
int32_t GetPowerUpEvasionBonus();
float GetBossSpecialDamageRatio();

// The companion by level.
int32_t GetCompanionShotAttack(int32_t level);
int32_t GetCompanionShotSpeed(int32_t level);
// Percent chance that shot step + 1 of a burst follows; 0 for a step outside 0..2.
int32_t GetComboChance(int32_t level, int32_t step);

// Items by size 0-2 (0 outside).
int32_t GetHpRecoverAmount(int32_t size);
int32_t GetSpRecoverAmount(int32_t size);
int32_t GetCoinValue(int32_t size);

// The player.
int32_t ClampPlayerLevel(int64_t level);
int32_t ClampHpSpLevel(int64_t level);
// The stat row of a level in row set 0 or 1 (the stage's set; clamped like the level).
const PlayerStatRow* GetPlayerStatRow(int64_t level, int32_t rowSet);
// HP max (hpLevel + 10) x 100 and SP max (spLevel + 10) x 50.
int32_t GetPlayerMaxHp(int64_t hpLevel);
int32_t GetPlayerMaxSp(int64_t spLevel);
// Points to the next level: 100 up to level 8, 0 from level 9 on.
int32_t GetLevelUpPoints(int64_t level);
// Damage of a special skill at the player's level (positive; two draws).
int32_t RollSpecialDamage(NRandom* rng, int64_t level);
// Where numbers and captions appear over player-side objects: (0, -40).
void GetPlayerPopupOffset(float out[2]);
