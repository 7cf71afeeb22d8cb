#pragma once
// What a game object is. 0-62 index the kind tables (normal enemies and bosses); a negative kind is the
// player's side.
#include <cstdint>

enum ObjectKind : int32_t {
  OBJ_PLAYER = -100,
  OBJ_SWORD = -99,
  OBJ_COMPANION = -98,
  OBJ_COMPANION_SHOT = -97,
  OBJ_SPECIAL_AREA = -96,  // only as the attacker of an area hit
  OBJ_FIRST_ENEMY = 0,
  OBJ_LAST_ENEMY = 62,
  OBJ_BOSS_TOVEL = 34,
  OBJ_BOSS_PEMSA = 35,
  OBJ_BOSS_LURRA = 60,
  OBJ_BOSS_ZELKO = 61,
  OBJ_BOSS_ARDUN = 62,
  OBJ_MISSILE_ONPU = 63,
  OBJ_MISSILE_SHOOT = 64,
  OBJ_MISSILE_BUBBLE = 65,
  OBJ_MISSILE_PEMSA_BEAM = 66,
  OBJ_MISSILE_ZELKO = 67,
  OBJ_KIND_NONE = 68  // what a controller answers for a first object that is gone
};

inline bool IsTableKind(int32_t kind) { return kind >= OBJ_FIRST_ENEMY && kind <= OBJ_LAST_ENEMY; }
