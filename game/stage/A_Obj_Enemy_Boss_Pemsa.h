#pragma once
// Pemsa flies: it circles a moving centre, glides that centre between six points in the upper half of the
// screen, and now and then flies to a top corner and sweeps across the screen dropping a row of beams. The
// beam falls straight down, faster every frame, and its hit confuses the player.
#include "A_Obj_Enemy_Atk.h"
#include "A_Obj_Enemy_Boss.h"

class A_Obj_Enemy_Boss_Pemsa : public A_Obj_Enemy_BossBase {
 public:
  enum { STATE_HOVER = 0, STATE_GLIDE = 1, STATE_BEAM = 2 };
  A_Obj_Enemy_Boss_Pemsa();
  ~A_Obj_Enemy_Boss_Pemsa() override { Release(); }

  void Respawn() override;
  void SetState(int32_t state, int32_t pointIndex);

  int32_t GetState() const { return mc_state; }
  int32_t GetSubState() const { return mc_subState; }
  int32_t GetIdleWait() const { return mc_idleWait; }
  void GetOrbitCentre(float out[2]) const {
    out[0] = mc_orbitCentre[0];
    out[1] = mc_orbitCentre[1];
  }
  float GetOrbitRadius() const { return mc_orbitRadius; }

 protected:
  void prvOnCreate() override;
  void prvStep() override;
  void prvAfterStep() override;

 private:
  // Eases the centre from moveFrom to moveTo at t with the curve.
  void prvEaseCentre(float t, int32_t curve);
  void prvStepBeamRun();

  float mc_moveFrom[2];
  float mc_moveTo[2];
  int32_t mc_moveFrames;
  int32_t mc_state;
  int32_t mc_subState;
  float mc_orbitRadius;
  float mc_orbitAngle;
  float mc_orbitCentre[2];
  // The hover's and the beam run's values, apart from the glide's.
  int32_t mc_idleWait;
  int32_t mc_hpSnapshot;
  int32_t mc_beamSide;
};

struct PemsaBeamParams {
  A_ObjectBase* owner;
  float dirX, dirY;
  int32_t attack;
  float acceleration;
  float x, y;
  float depth;
  float speed;
};

class A_Obj_Enemy_Atk_PemsaBeam : public A_Obj_Enemy_AtkBase {
 public:
  A_Obj_Enemy_Atk_PemsaBeam();
  ~A_Obj_Enemy_Atk_PemsaBeam() override { Release(); }
  // params: a PemsaBeamParams. Always true.
  bool Create(const void* params) override;
  // Speeds up; done at the speed cap or outside the map's extent plus 128 pixels.
  void Update(const A_MapCtrl* map, const void* context) override;
  // The beam moves here, by its speed along its direction, then is placed and shown.
  void UpdateScreenPos(const float scroll[2]) override;

  float GetSpeed() const { return mc_speed; }

 private:
  float mc_dir[2];
  float mc_acceleration;
  float mc_speed;
  uint8_t mc_done;
};
