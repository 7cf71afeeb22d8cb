#pragma once
// Every object of the player's side: the player (always the first id), its sword swings, the companion and
// the companion's shots. Once a frame the main game scene hands it the key table; the scene and the HUD
// reach the player only through it.
//
// What the scene calls:
//   Create(sceneId, comm, stage)                 once, at set-up (the player is hidden and unplaced);
//   ObjectRegistry::SetTilePos / SetFacing(GetPlayerId(), ...), then ShowPlayer() when it appears;
//   Update(effects, enemyCtrls, keys, map)       once a frame in the object step (keys: the scene's table, or
//                                                the all-released one while the player must not act);
//   UpdateScreenPosAll(scroll)                   after the camera has moved (UpdateCamera(GetPlayerPos));
//   KillIfFellBelowMap(map), KillPlayer()        falling out and the time-up;
//   IsPlayerDown()                               the dying sequence has ended: ask for the retry;
//   TryEnterDoor / RequestDance / IsDanceDone / ReleaseDanceHold / StartExit / IsExitDone, CheckWashtubHit
//   and ResumePlayerControl                      the door state; TryActivateSavePoint on the operate key;
//   PickUpItems(items, effects, scroll)          once a frame in play: the player takes what it touches;
//   TryUseSpecial(type), then SpawnCompanion()   a special skill paid for, and the companion it calls;
//   GetHp / GetSp / GetStatus / GetPlayerPos / GetPlayerFacing / GetPlayerTilePos and the other queries;
//   ReleaseAll() (or deletion)                   when the scene is released.
#include <cstdint>
#include <map>
#include <vector>

#include "A_ObjCtrlBase.h"
#include "PlayerStatus.h"

class A_CapsuleCtrl;
class A_DoorCtrl;
class A_EffectCtrl;
class A_ItemCtrl;
class A_SavePointCtrl;
class A_MapCtrl;
class A_Obj_Player;
class A_Obj_Player_Opt_Kirra;
class A_ObjCtrl_EnemyBase;
class CommParamType;
class StageMapGrid;
struct NdxiVirtualButtonType;

class A_ObjCtrl_Player : public A_ObjCtrlBase {
 public:
  A_ObjCtrl_Player() = default;
  ~A_ObjCtrl_Player() override { ReleaseAll(); }

  // The player, hidden and not yet placed; false when it cannot be allocated.
  bool Create(int32_t group, CommParamType* comm, StagePlayState* stage);
  void Update(A_EffectCtrl* effects, const std::vector<A_ObjCtrl_EnemyBase*>& enemyCtrls,
              NdxiVirtualButtonType* const* keys, const A_MapCtrl* map);
  // A swing when attack was pushed this frame and the player may strike.
  void SpawnSword(A_Obj_Player* player, NdxiVirtualButtonType* const* keys);
  bool CanAttack();
  // The companion above the player; nothing without a player.
  void SpawnCompanion();
  // The companion's frame: it leaves with a finished player, else it may fire at an enemy on the screen,
  // whose shot goes to newObjects.
  void UpdateCompanion(A_Obj_Player_Opt_Kirra* companion, std::map<uint32_t, A_ObjectBase*>& newObjects,
                       const std::vector<A_ObjCtrl_EnemyBase*>& enemyCtrls, const A_MapCtrl* map, bool playerFinished);

  // Queries and orders on the player; without a player they answer as noted and change nothing.
  A_Obj_Player* GetPlayer();               // null
  uint32_t GetPlayerId() const;            // 0
  void ShowPlayer(bool visible);           // nothing
  bool GetPlayerPos(float out[2]);         // false, out untouched
  int32_t GetPlayerFacing();               // 1 (+x)
  bool GetPlayerTilePos(int32_t out[2]);   // false, out untouched
  void KillPlayer();
  void GetHp(int32_t out[2]);
  void GetSp(int32_t out[2]);
  bool IsPlayerDown();                     // false
  const PlayerStatus* GetStatus();         // null
  bool IsPlayerAnimationFinished();        // false
  void HidePlayerHpBar();
  bool IsPoweredUp();                      // false
  bool IsInvincible();                     // false
  bool HasCompanion();                     // false
  // Pays the special skill of this type (0-3) from SP; refused while its effect still runs.
  bool TryUseSpecial(int32_t special);     // false
  bool KillIfFellBelowMap(const StageMapGrid* map);  // false
  bool IsPlayerFinished();                 // false
  void PickUpItems(A_ItemCtrl* items, A_EffectCtrl* effects, const float scroll[2]);
  void StartPlayerInvincibility();         // the invincibility special: 300 frames
  void StartPowerUp();
  bool TryOpenCapsule(A_CapsuleCtrl* capsules, A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2],
                      bool keyCapsules);   // false

  // Devices, the clear dance and the exit (A_ObjCtrl_Player_Contact.cpp).
  bool TryActivateSavePoint(uint8_t* respawnFacing, int32_t respawnTile[2], A_SavePointCtrl* savePoints,
                            A_EffectCtrl* effects);  // false
  bool TryEnterDoor(A_DoorCtrl* door);       // false
  bool CheckWashtubHit(A_DoorCtrl* door, A_EffectCtrl* effects, A_ItemCtrl* items,
                       const float scroll[2]);  // false
  // markIcons: the icons of the marks entered on the dance panel, in order.
  void RequestDance(const std::vector<int32_t>& markIcons);
  bool IsDanceDone();                      // true
  void ResumePlayerControl();
  void ReleaseDanceHold();
  void StartExit();
  bool IsExitDone();                       // true

 private:
  CommParamType* mc_comm = nullptr;
};
