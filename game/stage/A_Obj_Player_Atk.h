#pragma once
// One sword swing: a short additive slash around the player in one of five directions, whose cells carry
// the attack boxes. It follows the player while its animation plays and is finished when it ends.
#include <cstdint>

#include "A_ObjectBase.h"

class A_Obj_Player;

struct PlayerAtkParam {
  A_Obj_Player* owner;
  int32_t direction;  // 0 up, 1 up and forward, 2 forward, 3 down and forward, 4 down
  int32_t attack;
};

// The player's position and facing of this frame, which the swing follows.
struct PlayerFollow {
  float x, y;
  int32_t facing;
};

struct SwordOffset {
  float dx, dy, angle;  // from the foot point of a player facing +x; radians
};
extern const SwordOffset SwordOffsetTable[5];

class A_Obj_Player_Atk : public A_ObjectBase {
 public:
  A_Obj_Player_Atk();
  ~A_Obj_Player_Atk() override;

  void ShowHpBar() override {}
  A_ObjectBase* GetOwner() override;
  // spawn: a PlayerAtkParam.
  bool Create(const void* spawn) override;
  // context: a PlayerFollow.
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;
  void PlayHitSound() override;
  int32_t GetAttack() override { return mc_attack; }
  // The animation has ended; true when the sprite could not be made.
  bool IsFinished() override;

  int32_t GetDirection() const { return mc_direction; }

 private:
  A_Obj_Player* mc_owner = nullptr;
  int32_t mc_direction = 0;
  int32_t mc_attack = 0;
  float mc_followX = 0.0f, mc_followY = 0.0f;
  int32_t mc_facing = 0;
};
