#pragma once
// Boss Zelko flies: it pauses, arcs between the sides, through the player's height or to the centre,
// swoops along the bottom of the screen, throws volleys of flying bombs from the screen's edges or around
// itself, and heals itself at most twice when its HP runs low. Its controller launches the volleys it
// chooses (bombPattern, lowHp) when it raises its attack request.
#include <cstdint>

#include "A_Obj_Enemy_Boss.h"
#include "ZelkoRules.h"

class A_Obj_Enemy_Boss_Zelko : public A_Obj_Enemy_BossBase {
 public:
  A_Obj_Enemy_Boss_Zelko();
  ~A_Obj_Enemy_Boss_Zelko() override { Release(); }

  void Respawn() override;
  void Act(const A_MapCtrl* map, const EnemyStepContext* ctx) override;
  // Enters a state: an arc plans its flight from where the boss is now.
  void SetState(int32_t state);
  bool IsLowHp() const;

  int32_t GetState() const { return mc_state; }
  int32_t GetSubState() const { return mc_subState; }
  int32_t GetBombPattern() const { return mc_bombPattern; }
  bool GetLowHp() const { return mc_lowHp != 0; }
  int32_t GetHealCount() const { return mc_healCount; }
  bool MayFace() const { return mc_mayFace != 0; }
  const ZelkoFlight& GetFlight() const { return mc_flight; }

 protected:
  void prvOnCreate() override;
  void prvStep() override;
  void prvAfterStep() override;
  bool prvMayFace() const override { return mc_mayFace != 0; }

 private:
  void prvWaitStep();
  void prvArcStep();
  void prvSwoopStep();
  void prvCentreVolleyStep();
  void prvSideVolleyStep();
  void prvHealStep();
  // A swoop leg of 23 frames from here to (the far side, toY).
  void prvStartLeg(float toY);
  // One frame of the leg; true on its last.
  bool prvLegStep();
  // Chooses the volley and asks the controller for it.
  void prvRequestVolley(int32_t pattern);

  ZelkoFlight mc_flight;  // moveFrom, apex, moveTo, moveFrames
  int32_t mc_state;
  int32_t mc_subState;
  // The wait's values, apart from the flight's.
  int32_t mc_hpAtWaitStart;
  int32_t mc_idleWait;
  int32_t mc_idleBudget;
  int32_t mc_bombPattern;
  uint8_t mc_lowHp;
  int32_t mc_healCount;
  uint8_t mc_mayFace;
  const EnemyStepContext* mc_ctx;  // the frame's context while a step runs
};
