/*
 * Gathers the player's values from the player controller, its status record and the player object
 * into one struct for the display.
 */
#include "GameMainHud.h"

#include "A_GmStateCtrl.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"

bool ReadHudPlayerStatus(A_ObjCtrl_Player* players, HudPlayerStatus* out) {
  const PlayerStatus* status = players ? players->GetStatus() : nullptr;
  A_Obj_Player* player = players ? players->GetPlayer() : nullptr;
  if (!status || !player) return false;
  // A null lives or coins pointer reads as 0; a missing status or player has already ended the
  // call.
  out->lives = status->lives ? *status->lives : 0;
  out->coins = status->coins ? int32_t(*status->coins) : 0;
  players->GetHp(out->hp);
  players->GetSp(out->sp);
  out->attack = player->GetAttack();
  out->defense = player->GetDefense();
  out->evasion = player->GetEvasion();
  out->invincible = players->IsInvincible();
  out->poweredUp = players->IsPoweredUp();
  out->hasCompanion = players->HasCompanion();
  return true;
}
