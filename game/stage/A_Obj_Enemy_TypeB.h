#pragma once
// The worm: flies diagonally, bounces off walls and the map's edges and tilts as it flies; once it has
// appeared it always comes back where it died, still moving as it was.
#include <cstdint>

#include "A_Obj_EnemyBase.h"

class A_Obj_Enemy_TypeB : public A_Obj_EnemyBase {
 public:
  explicit A_Obj_Enemy_TypeB(int32_t kind);
  ~A_Obj_Enemy_TypeB() override;

  bool Create(const void* spawn) override;
  void Respawn() override;
  void ChooseDirection() override;
  void Act(const A_MapCtrl* map, const EnemyStepContext* ctx) override;

  void GetVelocity(float out[2]) const {
    out[0] = mc_velocity[0];
    out[1] = mc_velocity[1];
  }
  float GetTilt() const { return mc_angle; }

 private:
  int32_t mc_subtype;
  int32_t mc_spawnColumn, mc_spawnRow;
  float mc_velocity[2];
  uint8_t mc_firstSpawn;
};
