#pragma once
// Tovel glides in short quick hops between the nine points of a three-by-three grid, pausing between them,
// and shows its attack whenever the player comes within 96 pixels. Lurra stays where it was placed and
// only turns towards the player.
#include "A_Obj_Enemy_Boss.h"

class A_Obj_Enemy_Boss_Tovel : public A_Obj_Enemy_BossBase {
 public:
  enum { STATE_WAIT = 0, STATE_GLIDE = 1 };
  A_Obj_Enemy_Boss_Tovel() : A_Obj_Enemy_Boss_Tovel(OBJ_BOSS_TOVEL) {}
  ~A_Obj_Enemy_Boss_Tovel() override { Release(); }

  void Respawn() override;
  void SetState(int32_t state, int32_t pointIndex);

  int32_t GetState() const { return mc_state; }
  int32_t GetSubState() const { return mc_subState; }
  int32_t GetIdleBudget() const { return mc_idleBudget; }
  void GetMoveTo(float out[2]) const {
    out[0] = mc_moveTo[0];
    out[1] = mc_moveTo[1];
  }

 protected:
  explicit A_Obj_Enemy_Boss_Tovel(int32_t kind);
  void prvStep() override;
  void prvAfterStep() override;

  float mc_moveFrom[2];
  float mc_moveTo[2];
  int32_t mc_moveFrames;
  int32_t mc_state;
  int32_t mc_subState;
  // The wait's values, apart from the glide's.
  int32_t mc_idleWait;
  int32_t mc_idleBudget;
  int32_t mc_hpSnapshot;
};

class A_Obj_Enemy_Boss_Lurra : public A_Obj_Enemy_Boss_Tovel {
 public:
  A_Obj_Enemy_Boss_Lurra() : A_Obj_Enemy_Boss_Tovel(OBJ_BOSS_LURRA) {}
  ~A_Obj_Enemy_Boss_Lurra() override { Release(); }
  void Respawn() override;

 protected:
  void prvStep() override {}
  void prvAfterStep() override {}
};
