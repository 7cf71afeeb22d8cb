#pragma once
// The character the user steers: runs, jumps, hovers, dashes and jumps a second time once the abilities
// are owned, collides with the tile map, wears a weapon overlay, an HP bar, a confusion marker and an
// afterimage trail, carries the sound listener, and dies. Owned and driven by A_ObjCtrl_Player.
#include <cstdint>

#include "A_ObjectBase.h"
#include "PlayerPhysics.h"
#include "PlayerStatus.h"

class A_ActiveBarCtrl;
class A_OtherSelfCtrl;
class A_StateEffectCtrl;
class CommParamType;
class StageMapGrid;
struct NdxiVirtualButtonType;

// What the player is created from.
struct PlayerSpawnParam {
  CommParamType* comm;
  StagePlayState* stage;
  int32_t group;  // the screen group of its HP bar
};

// Body animations of "COMM_MC_PLAYER_VESKO" the player's own steps choose.
enum PlayerPose : int32_t {
  PLAYER_POSE_RUN = 0,
  PLAYER_POSE_STAND = 1,
  PLAYER_POSE_AIR = 2,
  PLAYER_POSE_STRUCK = 3,
  PLAYER_POSE_DYING = 4,
  PLAYER_POSE_FALLING = 5,
  PLAYER_POSE_OPERATE = 16,
  PLAYER_POSE_DASH = 19,
  PLAYER_POSE_DASH_AIR = 20
};

// Key slots of the 17-entry key table the player reads.
enum PlayerKey : int32_t {
  PLAYER_KEY_LEFT = 6,
  PLAYER_KEY_RIGHT = 7,
  PLAYER_KEY_UP = 8,
  PLAYER_KEY_DOWN = 9,
  PLAYER_KEY_ATTACK = 10,
  PLAYER_KEY_JUMP = 12,
  PLAYER_KEY_COUNT = 17
};

enum PlayerState : int32_t { PLAYER_STATE_CONTROL = 0, PLAYER_STATE_CLEAR = 1, PLAYER_STATE_DYING = 2 };

class A_Obj_Player : public A_ObjectBase {
 public:
  A_Obj_Player();
  ~A_Obj_Player() override;

  void Release() override;
  void ShowHpBar() override;
  int32_t GetBlinkFrames() override;
  bool AddHp(int32_t delta, bool mayDie, A_ItemCtrl* items) override;
  // spawn: a PlayerSpawnParam.
  bool Create(const void* spawn) override;
  // context: two pointers, the 17-entry key table (NdxiVirtualButtonType* const*) and the effect
  // controller.
  void Update(const A_MapCtrl* map, const void* context) override;
  void UpdateScreenPos(const float scroll[2]) override;
  int32_t GetAttack() override;
  int32_t GetDefense() override;
  int32_t GetEvasion() override;
  bool IsFinished() override;

  void SetConfusion(int32_t frames);
  // In a control pose (and alive).
  bool CanControl();
  // In a control pose with the overlay at rest.
  bool CanAttackPose();
  void StartSlashOverlay();
  // The body animation has ended; true when the body sprite is missing.
  bool IsAnimationFinished() const;
  void HideHpBar();
  // hp <= 0 sets hp to 0 and answers true; with startSequence the dying sequence starts.
  bool CheckDeath(bool startSequence);
  // HP to 0 and the dying sequence; nothing for a finished player.
  void Kill();
  // Takes a special skill's SP cost; false, changing nothing, when SP falls short.
  bool PaySpCost(int32_t special);
  // More than 240 pixels below the map's bottom.
  bool FellBelowMap(const StageMapGrid* map) const;

  const PlayerStatus& GetStatus() const { return mc_status; }
  int32_t GetState() const { return mc_state; }
  bool IsDown() const { return mc_down != 0; }
  bool IsOnGround() const { return mc_onGround != 0; }
  const PlayerMotion& GetMotion() const { return mc_motion; }
  int32_t GetConfusionFrames() const { return mc_confusionFrames; }
  int32_t GetInvincibleFrames() const { return mc_invincibleFrames; }
  bool IsPoweredUp() const { return mc_poweredUp != 0; }
  NLSPRITEID GetOverlaySprite() const { return mc_overlaySprite; }
  const A_OtherSelfCtrl* GetTrail() const { return mc_trail; }
  const A_ActiveBarCtrl* GetHpBar() const { return mc_hpBar; }
  const A_StateEffectCtrl* GetPenaltyMarker() const { return mc_penaltyMarker; }

 private:
  void prvUpdateControl(NdxiVirtualButtonType* const* keys, const StageMapGrid* map);
  void prvChooseAnimation(const float move[2], const PlayerKeys& keys, bool dashing);
  void prvPlayFootstep(bool moving, bool dashing);
  bool prvUpdateWeaponOverlay(const float p[2]);
  void prvResetWeaponOverlay();
  void prvStartDying();
  void prvUpdateDying();
  // The body's animation; the stand pose when the body sprite is missing, so a player without a sprite
  // still answers its keys.
  int32_t prvBodyAnimation() const;
  void prvProbe(float v[2], const StageMapGrid* map) const;

  NLSPRITEID mc_overlaySprite;
  A_OtherSelfCtrl* mc_trail = nullptr;
  A_ActiveBarCtrl* mc_hpBar = nullptr;
  A_StateEffectCtrl* mc_penaltyMarker = nullptr;
  CommParamType* mc_comm = nullptr;
  PlayerMotion mc_motion;
  PlayerStatus mc_status;
  int32_t mc_state = PLAYER_STATE_CONTROL;
  uint8_t mc_onGround = 0;
  int32_t mc_confusionFrames = 0;
  int32_t mc_invincibleFrames = 0;
  uint8_t mc_poweredUp = 0;
  uint8_t mc_exitReleased = 0;
  int32_t mc_dyingStep = 0, mc_dyingCounter = 0;
  float mc_dyingVy = 0.0f;
  uint8_t mc_down = 0;
  int32_t mc_stepCounter = 0;
};
