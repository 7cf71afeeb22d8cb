#pragma once
// The companion's shot: flies straight from where it was fired, hidden and silent on its first placement,
// spent by its first landed hit (the hit pass marks it) or once it is far off the screen.
#include <cstdint>

#include "A_ObjectBase.h"

struct CompanionShotParam {
  float x, y;
  float vx, vy;
  int32_t attack;
};

class A_Obj_Player_Opt_Kirra_Shoot : public A_ObjectBase {
 public:
  A_Obj_Player_Opt_Kirra_Shoot();
  ~A_Obj_Player_Opt_Kirra_Shoot() override;

  void ShowHpBar() override {}
  // spawn: a CompanionShotParam.
  bool Create(const void* spawn) override;
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;
  void PlayHitSound() override;
  int32_t GetAttack() override { return mc_attack; }
  bool IsFinished() override { return mc_spent != 0; }

  void MarkSpent() { mc_spent = 1; }
  void GetSpeed(float out[2]) const {
    out[0] = mc_vx;
    out[1] = mc_vy;
  }

 private:
  float mc_vx = 0.0f, mc_vy = 0.0f;
  int32_t mc_attack = 0;
  int32_t mc_showDelay = 0;
  uint8_t mc_soundPlayed = 0;
  uint8_t mc_spent = 0;
};
