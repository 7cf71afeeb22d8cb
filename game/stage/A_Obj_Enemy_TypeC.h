#pragma once
// Traps that cannot be killed: iron balls that only play their animation (their banks' attack boxes do
// the damage) and spears that strike when the player steps into their zone. Active from the first frame,
// without smoke or HP bar.
#include <cstdint>

#include "A_Obj_EnemyBase.h"

class A_Obj_Enemy_TypeC : public A_Obj_EnemyBase {
 public:
  explicit A_Obj_Enemy_TypeC(int32_t kind);
  ~A_Obj_Enemy_TypeC() override;

  bool Create(const void* spawn) override;
  void Respawn() override;
  void ChooseDirection() override {}
  void Act(const A_MapCtrl* map, const EnemyStepContext* ctx) override;

  bool InZone(const float point[2]) const;
  int32_t GetSpearState() const { return mc_spearState; }

 private:
  void prvSetSpear(uint16_t state, int32_t animation);

  int32_t mc_subtype;
  int32_t mc_spawnColumn, mc_spawnRow;
  float mc_zone[4];  // left, top, right, bottom
  uint16_t mc_spearState;
  uint16_t mc_spearCounter;
};
