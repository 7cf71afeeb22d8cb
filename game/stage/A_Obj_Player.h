#pragma once
// The character the user steers: runs, jumps, hovers, dashes and jumps a second time once the abilities
// are owned, collides with the tile map, wears a weapon overlay, an HP bar, a confusion marker and an
// afterimage trail, carries the sound listener, and dies. Owned and driven by A_ObjCtrl_Player.
#include <cstdint>
#include <vector>

#include "A_ObjectBase.h"
#include "PlayerPhysics.h"
#include "PlayerStatus.h"

class A_ActiveBarCtrl;
class A_CapsuleCtrl;
class A_DoorCtrl;
class A_EffectCtrl;
class A_ItemBase;
class A_SavePointCtrl;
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
  PLAYER_POSE_CLEAR = 6,
  PLAYER_POSE_DANCE_END = 13,
  PLAYER_POSE_TUB_HIT = 14,
  PLAYER_POSE_LEAVE = 15,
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

// The player's sound-effect slots.
enum PlayerSeSlot : int32_t {
  SE_FOOT,
  SE_JUMP,
  SE_GETITEM_DEF,
  SE_GETKEY,
  SE_BEGIN_INVINCIBLE,
  SE_END_INVINCIBLE,
  SE_GETCOIN,
  SE_HP_RECOVERY,
  SE_SP_RECOVERY,
  SE_HPSPMAXUP,
  SE_TRAIHIT1,
  SE_SLOT_COUNT
};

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
  // The invincibility glow and its end, else the hit blink.
  void UpdateBlink() override;

  // Status, items and pick-ups (A_Obj_Player_Items.cpp).
  // source 1: the invincibility special (300 frames); any other: the item (600 frames).
  void StartInvincibility(int32_t source);
  void SetPoweredUp() { mc_poweredUp = 1; }
  // Pays the special's SP; false, with nothing paid, when the SP is short.
  bool PaySpCost(int32_t special);
  void AddLevelPoints(A_EffectCtrl* effects, uint32_t points);
  // At most one item a frame: the first whose pick-up rectangle meets the body's damage rectangles and
  // that the pick-up rule accepts.
  void PickUpItems(A_ItemCtrl* items, A_EffectCtrl* effects, const float scroll[2]);
  // The pick-up rule: the item's effect on the player; false when refused.
  bool TakeItem(A_EffectCtrl* effects, A_ItemBase* item);
  // A friend's rescue from its capsule's item at pos: the sound, the level points of a first rescue, the
  // THANKS picture.
  void RescueFriend(A_EffectCtrl* effects, const float pos[2], int32_t friendNumber);

  void SetConfusion(int32_t frames) override;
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
  // More than 240 pixels below the map's bottom.
  bool FellBelowMap(const StageMapGrid* map) const;
  // Standing at a closed capsule's switch: opens a normal one for a key (keyCapsules) or a picture capsule
  // once enough friends are rescued, and strikes the operate pose.
  bool TryOpenCapsule(A_CapsuleCtrl* capsules, A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2],
                      bool keyCapsules);

  // Contact with the stage's devices while standing, and the washtub (A_Obj_Player_Contact.cpp).
  bool TryActivateSavePoint(uint8_t* respawnFacing, int32_t respawnTile[2], A_SavePointCtrl* savePoints,
                            A_EffectCtrl* effects);
  bool TryEnterDoor(A_DoorCtrl* door);
  bool CheckWashtubHit(A_DoorCtrl* door, A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2]);
  // The clear dance with the icons of the entered marks; the exit walk once released.
  void RequestDance(const std::vector<int32_t>& markIcons);
  bool IsDanceRequested() const { return mc_danceRequested != 0; }
  void ReleaseDanceHold() { mc_danceHold = 0; }
  void StartExit() { mc_exitReleased = 1; }
  bool IsExitReleased() const { return mc_exitReleased != 0; }
  void ResumeControl();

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
  void prvUpdateClearSequence();
  bool prvCanOperate();
  void prvPlayBody(int32_t animation);
  void prvUpdateDying();
  // The body's animation; the stand pose when the body sprite is missing, so a player without a sprite
  // still answers its keys.
  int32_t prvBodyAnimation() const;
  void prvProbe(float v[2], const StageMapGrid* map) const;
  // The body's colour operation and colour.
  void prvSetBodyColour(uint32_t colorOp, const float rgba[4]);
  // A caption (1UP, LV UP, HP UP, SP UP) over the player after delay frames.
  void prvAddCaption(A_EffectCtrl* effects, int32_t kind, int32_t delay);
  // The stage record of the stage being played; null without one.
  StageRecord* prvStageRecord();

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
  int32_t mc_clearStep = 0, mc_clearCounter = 0;
  uint8_t mc_danceRequested = 0;
  uint8_t mc_danceHold = 0;
  std::vector<int32_t> mc_danceIcons;
  int32_t mc_dyingStep = 0, mc_dyingCounter = 0;
  float mc_dyingVy = 0.0f;
  uint8_t mc_down = 0;
  int32_t mc_stepCounter = 0;
};
