#pragma once
// Ardun walks a fixed floor line and strikes only by contact: after a wait it charges along the floor to
// the wall on the player's side, or dashes up to the player, leaps off the top of the screen and drops down
// at the far wall.
#include "A_Obj_Enemy_Boss.h"

class A_Obj_Enemy_Boss_Ardun : public A_Obj_Enemy_BossBase {
 public:
  enum { STATE_WAIT = 0, STATE_CHARGE = 1, STATE_LEAP = 2 };
  A_Obj_Enemy_Boss_Ardun();
  ~A_Obj_Enemy_Boss_Ardun() override { Release(); }

  void Respawn() override;
  void SetState(int32_t state);

  int32_t GetState() const { return mc_state; }
  int32_t GetSubState() const { return mc_subState; }
  uint8_t GetSide() const { return mc_plan.side; }
  float GetWallX() const { return mc_plan.wallX; }
  float GetApproachX() const { return mc_plan.approachX; }

 protected:
  void prvOnCreate() override { mc_mayFace = 1; }
  void prvStep() override;
  bool prvMayFace() const override { return mc_mayFace != 0; }

 private:
  void prvStepWait();
  void prvStepCharge();
  void prvStepLeap();
  // Turns the body: mirrored when the boss goes left.
  void prvMirror(bool left);
  // The player's x; the boss's own without a player.
  float prvPlayerX() const;

  float mc_moveFrom[2];
  ArdunPlan mc_plan;
  int32_t mc_state;
  int32_t mc_subState;
  // The wait's values.
  int32_t mc_idleWait;
  int32_t mc_idleBudget;
  int32_t mc_hpAtWaitStart;
  uint8_t mc_mayFace;
};
