#pragma once
// Most normal enemies: frogs, singers of notes or bubbles, club swingers, stalks, roses that shoot, snakes
// that dash and tortoises that hide in their shell. The kind picks a subtype row and its behaviour; the
// common part is a walk-and-rest cycle along a floor or a ceiling that turns at ledges and walls.
#include <cstdint>

#include "A_Obj_EnemyBase.h"
#include "EnemyTables.h"

class A_Obj_Enemy_TypeA : public A_Obj_EnemyBase {
 public:
  explicit A_Obj_Enemy_TypeA(int32_t kind);
  ~A_Obj_Enemy_TypeA() override;

  bool Create(const void* spawn) override;
  void Respawn() override;
  void ChooseDirection() override;
  bool CanAct(const float playerPos[2]) override;
  void Act(const A_MapCtrl* map, const EnemyStepContext* ctx) override;
  bool IsGuarding(const A_ObjectBase* attacker) override;
  void PlayGuardSound() override;
  void DropItem(A_ItemCtrl* items) override;
  int32_t GetShotDirection() const override;

  // The point lies strictly within r of the enemy.
  bool IsWithin(const float point[2], int32_t r) const;
  int32_t GetSubtype() const { return mc_subtype; }
  void GetVelocity(float out[2]) const {
    out[0] = mc_velocity[0];
    out[1] = mc_velocity[1];
  }

 private:
  void prvActionStep(const EnemyStepContext* ctx);
  void prvRoseStep(const float player[2]);
  void prvSnakeStep(const float player[2]);
  void prvWalk(const A_MapCtrl* map);

  int32_t mc_subtype;
  int32_t mc_spawnColumn, mc_spawnRow;
  int32_t mc_counter;     // the behaviour's counter
  int16_t mc_shotDir;     // aiming roses: -1 none, 0 left, 1 right, 2 vertical
  uint8_t mc_dash;        // snakes
  uint8_t mc_playerRight; // snakes
  float mc_velocity[2];
  int32_t mc_walkTimer;
  int32_t mc_restTimer;
};
