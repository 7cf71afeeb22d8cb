#pragma once
// The fixed tables and small decisions of the normal enemies: subtypes by kind, their banks and speeds,
// the spear traps, the controller class of each kind, missile launch geometry, respawn delays and the
// drop picker. Windows-free.
#include <cstdint>

class NRandom;

// Extra sound slots of a type A row: slot 2 holds the subtype's own sound.
struct TypeASubtypeRow {
  const char* bank;
  float originY;
  float speed;     // px/frame; 0 stationary
  float hpBarY;
  uint32_t flags;  // ObjectFlags added at creation
  uint32_t extraSounds;
  uint8_t useSmokeY;
  float smokeY;    // used when useSmokeY; otherwise minus half the hit height
  const char* sound2;  // slot 2, null when none
};

enum { kTypeASubtypeCount = 35, kTypeBSubtypeCount = 3, kTypeCSubtypeCount = 16 };

// Behaviour families of the type A subtypes.
enum TypeABehaviour {
  TYPEA_PLAIN,          // frogs, stalks, the boss wings
  TYPEA_NOTE_SINGER,    // 5-7
  TYPEA_BUBBLE_SINGER,  // 8-10
  TYPEA_SWINGER,        // 11-13
  TYPEA_ROSE,           // 17-26
  TYPEA_SNAKE,          // 27-29
  TYPEA_TORTOISE        // 30-32
};

int32_t TypeASubtypeOfKind(int32_t kind);
const TypeASubtypeRow& GetTypeASubtype(int32_t subtype);  // out of range: row 0
TypeABehaviour TypeABehaviourOf(int32_t subtype);
bool IsCeilingSubtype(int32_t subtype);

struct TypeBSubtypeRow {
  const char* bank;
  float speed;
  float hpBarY;
};
int32_t TypeBSubtypeOfKind(int32_t kind);
const TypeBSubtypeRow& GetTypeBSubtype(int32_t subtype);

// Traps: 0-3 iron balls, 4-15 spears.
int32_t TypeCSubtypeOfKind(int32_t kind);
const char* TypeCBank(int32_t subtype);
struct SpearRow {
  int32_t reach, length, warnFrames, cooldownFrames;
};
bool IsSpearSubtype(int32_t subtype);
const SpearRow& GetSpearRow(int32_t subtype);  // subtypes 4-15; others get the first row
// The spear's placement from its tile centre: position, sprite angle (degrees) and trigger zone
// {left, top, right, bottom}.
void PlaceSpear(float pos[2], float* angleDeg, float zone[4], int32_t subtype);

// Which controller class the factory makes for a kind.
enum EnemyCtrlClass {
  ENEMY_CTRL_NONE = -1,
  ENEMY_CTRL_TYPE_A,
  ENEMY_CTRL_TYPE_B,
  ENEMY_CTRL_TYPE_C,
  ENEMY_CTRL_BOSS_TOVEL,
  ENEMY_CTRL_BOSS_PEMSA,
  ENEMY_CTRL_BOSS_LURRA,
  ENEMY_CTRL_BOSS_ZELKO,
  ENEMY_CTRL_BOSS_ARDUN
};
EnemyCtrlClass EnemyCtrlClassOfKind(int32_t kind);

// Missile launches by the attacker's kind.
enum EnemyLaunch {
  LAUNCH_NONE,
  LAUNCH_ONPU,
  LAUNCH_BUBBLES,
  LAUNCH_SHOOT,
  LAUNCH_PEMSA_BEAM,
  LAUNCH_ZELKO_BOMBS
};
struct EnemyLaunchRule {
  EnemyLaunch launch;
  int32_t arg;       // note set, bubble count or shot direction (-1: the rose's chosen one)
  bool ceiling;      // shots from under a ceiling
};
EnemyLaunchRule GetEnemyLaunchRule(int32_t attackerKind);

struct ShotLaunch {
  float pos[2];
  float vel[2];
  float angleDeg;
};
// direction 0 left, 1 right, 2 vertical; any other value as 0.
ShotLaunch GetShotLaunch(const float attacker[2], int32_t direction, bool ceiling);
// The unit directions of a note set (0-2): 4, 6 or 8 of them; answers the count.
int32_t GetOnpuDirections(const float** out, int32_t set);

// The delay before a killed enemy of this base respawn count comes back (one draw when v >= 2).
int32_t DrawRespawnDelay(uint32_t v, NRandom* rng);
// The drop code of a killed enemy (-1 nothing): always one draw for the slot, a second one for the rare
// drop unless the object's flags are exactly chip damage.
int32_t PickDropCode(const int32_t drops[10], uint32_t objectFlags, NRandom* rng);
