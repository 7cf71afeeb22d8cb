#pragma once
// The companion a special skill calls: it pops in above the player with a squash and stretch, follows it
// in a box over its head with a gentle bob and an afterimage trail, and leaves after its time or when the
// player dies. Its shooting is decided here and carried out by the player controller.
#include <cstdint>

#include "A_ObjectBase.h"
#include "CompanionRules.h"
#include "Util/NGeometry.h"

class A_Obj_Player;
class A_OtherSelfCtrl;
class NActSeqCtrl;

struct CompanionParam {
  A_Obj_Player* owner;
};

class A_Obj_Player_Opt_Kirra : public A_ObjectBase {
 public:
  enum { STATE_GONE = -1, STATE_APPEAR = 0, STATE_FOLLOW = 1, STATE_LEAVE = 2 };
  // Frames of following before it leaves by itself.
  static constexpr int32_t kLifeFrames = 901;

  A_Obj_Player_Opt_Kirra();
  ~A_Obj_Player_Opt_Kirra() override;

  void Release() override;
  void ShowHpBar() override {}
  A_ObjectBase* GetOwner() override;
  // spawn: a CompanionParam.
  bool Create(const void* spawn) override;
  // context is not read.
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;
  bool IsFinished() override { return mc_state == STATE_GONE; }

  // Starts leaving unless it already does.
  void Leave();
  // Counts down to the next shot decision; true when a shot is due now.
  bool ShouldShoot(uint32_t level);
  void ScheduleNextShot();

  int32_t GetState() const { return mc_state; }
  int32_t GetLifeFrames() const { return mc_lifeFrames; }
  const CompanionShotClock& GetShotClock() const { return mc_shot; }
  const NT_RectType<float>& GetFollowBox() const { return mc_followBox; }
  void GetSpeed(float out[2]) const {
    out[0] = mc_vx;
    out[1] = mc_vy;
  }

 private:
  void prvUpdateFollowBox();
  // Steps the squash-and-stretch player until it stops; true once it has.
  bool prvPlayScale(int32_t handle);

  A_Obj_Player* mc_owner = nullptr;
  NActSeqCtrl* mc_sequences = nullptr;
  A_OtherSelfCtrl* mc_trail = nullptr;
  int32_t mc_appearPlayer = -1, mc_leavePlayer = -1;
  int32_t mc_state = STATE_APPEAR;
  NT_RectType<float> mc_followBox;
  float mc_vx = 0.0f, mc_vy = 0.0f;
  int32_t mc_phase = 0;
  int32_t mc_lifeFrames = 0;
  float mc_bobAngle = 0.0f;
  CompanionShotClock mc_shot;
  uint8_t mc_placed = 0;
};
