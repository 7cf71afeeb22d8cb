// The player controller's side of the stage's devices and of the clear sequence.
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"

// False covers both a missing player and a player that refused; the caller cannot tell them apart.
// The output arguments are passed on unchanged, so only the player object can fill them.
bool A_ObjCtrl_Player::TryActivateSavePoint(uint8_t* respawnFacing, int32_t respawnTile[2],
                                            A_SavePointCtrl* savePoints, A_EffectCtrl* effects) {
  A_Obj_Player* p = GetPlayer();
  return p && p->TryActivateSavePoint(respawnFacing, respawnTile, savePoints, effects);
}

bool A_ObjCtrl_Player::TryEnterDoor(A_DoorCtrl* door) {
  A_Obj_Player* p = GetPlayer();
  return p && p->TryEnterDoor(door);
}

// The player does the hit test and handles its results; with no player, none of the controllers is
// touched.
bool A_ObjCtrl_Player::CheckWashtubHit(A_DoorCtrl* door, A_EffectCtrl* effects, A_ItemCtrl* items,
                                       const float scroll[2]) {
  A_Obj_Player* p = GetPlayer();
  return p && p->CheckWashtubHit(door, effects, items, scroll);
}

void A_ObjCtrl_Player::RequestDance(const std::vector<int32_t>& markIcons) {
  if (A_Obj_Player* p = GetPlayer()) p->RequestDance(markIcons);
}

// Without a player the answer is true, so a scene waiting for the dance is not held up. It reads
// the pending request, so it tells something only after RequestDance.
bool A_ObjCtrl_Player::IsDanceDone() {
  A_Obj_Player* p = GetPlayer();
  return !p || !p->IsDanceRequested();
}

void A_ObjCtrl_Player::ResumePlayerControl() {
  if (A_Obj_Player* p = GetPlayer()) p->ResumeControl();
}

void A_ObjCtrl_Player::ReleaseDanceHold() {
  if (A_Obj_Player* p = GetPlayer()) p->ReleaseDanceHold();
}

void A_ObjCtrl_Player::StartExit() {
  if (A_Obj_Player* p = GetPlayer()) p->StartExit();
}

bool A_ObjCtrl_Player::IsExitDone() {
  A_Obj_Player* p = GetPlayer();
  return !p || !p->IsExitReleased();
}
