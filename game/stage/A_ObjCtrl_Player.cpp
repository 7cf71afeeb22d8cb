/*
 * Steps the player's side once a frame and answers the scene's questions about the player. Objects
 * are held as ids and looked up in ObjectRegistry at each use, so a call made without a player
 * falls back to a default answer. mc_mainCount splits the id list: the player lies below it, the
 * swings, the companion and its shots from it on. Update moves the player first, may add a swing,
 * then steps or removes the rest using the player's new place, and takes over fresh companion
 * shots last.
 */
#include "A_ObjCtrl_Player.h"

#include <cmath>
#include <new>

#include "A_Obj_Player.h"
#include "A_Obj_Player_Atk.h"
#include "A_Obj_Player_Opt_Kirra.h"
#include "DirectX/Input/NdxiButtons.h"
#include "ObjectKind.h"
#include "ObjectRegistry.h"
#include "StageMapGrid.h"

namespace {
// A null table or a null entry reads as not held, so callers need no checks of their own.
bool Held(NdxiVirtualButtonType* const* keys, int32_t key) { return keys && keys[key] && keys[key]->held; }
bool Pushed(NdxiVirtualButtonType* const* keys, int32_t key) { return keys && keys[key] && keys[key]->pushed; }
}  // namespace

// Drops whatever was held before, so a repeated call starts afresh. On failure mc_mainCount stays
// 0.
bool A_ObjCtrl_Player::Create(int32_t group, CommParamType* comm, StagePlayState* stage) {
  ReleaseAll();
  mc_comm = comm;
  mc_mainCount = 0;
  A_Obj_Player* player = new (std::nothrow) A_Obj_Player();
  if (player == nullptr) return false;
  const PlayerSpawnParam spawn{comm, stage, group};
  if (prvAdopt(player, &spawn) == nullptr) return false;
  player->SetVisible(false);  // the scene shows it once placed
  // Fixes the border behind the player's id. Update's loop starts here, so it neither steps the
  // player a second time nor removes it when finished.
  mc_mainCount = int32_t(mc_ids.size());
  return true;
}

// The kind is checked before the cast: an id that resolves to another sort of object gives null
// rather than a mistyped pointer.
A_Obj_Player* A_ObjCtrl_Player::GetPlayer() {
  if (mc_ids.empty()) return nullptr;
  A_ObjectBase* o = ObjectRegistry::Get(mc_ids[0]);
  return o && o->GetKind() == OBJ_PLAYER ? static_cast<A_Obj_Player*>(o) : nullptr;
}

uint32_t A_ObjCtrl_Player::GetPlayerId() const { return mc_ids.empty() ? 0 : mc_ids[0]; }

void A_ObjCtrl_Player::Update(A_EffectCtrl* effects, const std::vector<A_ObjCtrl_EnemyBase*>& enemyCtrls,
                              NdxiVirtualButtonType* const* keys, const A_MapCtrl* map) {
  PlayerFollow follow{0.0f, 0.0f, 1};
  if (A_Obj_Player* player = GetPlayer()) {
    // Passed as an untyped pair, so the order, keys then effects, must match what
    // A_Obj_Player::Update reads.
    const void* const context[2] = {keys, effects};
    player->Update(map, context);
    follow.facing = player->GetFacing();
    float pos[2];
    player->GetPos(pos);
    follow.x = pos[0];
    follow.y = pos[1];
    // Comes after the player's own step, so the pose test and the swing use this frame's state.
    SpawnSword(player, keys);
  }
  // Asked once after the player's step, so every object in the loop below acts on the same answer.
  const bool playerFinished = IsPlayerFinished();
  // Shots fired this frame join after the loop: they move from the next frame on.
  std::map<uint32_t, A_ObjectBase*> newObjects;
  // The index advances only past an object that stays. A removal is expected to take the id out of
  // mc_ids, which brings the next one to the same index.
  for (size_t i = size_t(mc_mainCount); i < mc_ids.size();) {
    A_ObjectBase* o = ObjectRegistry::Get(mc_ids[i]);
    if (o == nullptr) {
      ++i;
      continue;
    }
    // Removal is the default: a swing or shot of a finished player goes without another step,
    // while the companion is still stepped so that it can leave by itself.
    bool keep = false;
    const int32_t kind = o->GetKind();
    if (kind == OBJ_COMPANION) {
      UpdateCompanion(static_cast<A_Obj_Player_Opt_Kirra*>(o), newObjects, enemyCtrls, map, playerFinished);
      keep = !o->IsFinished();
    } else if ((kind == OBJ_SWORD || kind == OBJ_COMPANION_SHOT) && !playerFinished) {
      // Swings and shots go with a finished player.
      o->Update(map, kind == OBJ_SWORD ? &follow : nullptr);
      keep = !o->IsFinished();
    }
    if (keep)
      ++i;
    else
      prvRemove(mc_ids[i]);
  }
  // The map is ordered by id, so several new shots are taken over in ascending id order.
  for (const auto& entry : newObjects) prvTakeOver(entry.second);
}

void A_ObjCtrl_Player::SpawnSword(A_Obj_Player* player, NdxiVirtualButtonType* const* keys) {
  if (!Pushed(keys, PLAYER_KEY_ATTACK) || !CanAttack()) return;
  A_Obj_Player_Atk* swing = new (std::nothrow) A_Obj_Player_Atk();
  if (swing == nullptr) return;
  const bool moving = Held(keys, PLAYER_KEY_LEFT) || Held(keys, PLAYER_KEY_RIGHT);
  // Directions run from 0 (up) through 2 (sideways) to 4 (down), with 1 and 3 as the diagonals. Up
  // is tested first and wins when down is held too; up with left gives 1.
  int32_t direction = 2;
  if (Held(keys, PLAYER_KEY_UP))
    direction = moving ? 1 : 0;
  else if (Held(keys, PLAYER_KEY_DOWN))
    direction = moving ? 3 : 4;
  const PlayerStatus& status = player->GetStatus();
  int32_t attack = status.statRow ? status.statRow->attack : 0;
  // Confusion halves the attack, rounding down: 25 becomes 12.
  if (player->GetConfusionFrames() > 0) attack >>= 1;
  const PlayerAtkParam param{player, direction, attack};
  prvAdopt(swing, &param);
  player->StartSlashOverlay();
}

bool A_ObjCtrl_Player::CanAttack() {
  A_Obj_Player* player = GetPlayer();
  if (player == nullptr || !player->CanAttackPose()) return false;
  // Only one swing may exist at a time; the next has to wait until Update has removed the last.
  for (size_t i = size_t(mc_mainCount); i < mc_ids.size(); ++i) {
    const A_ObjectBase* o = ObjectRegistry::Get(mc_ids[i]);
    if (o && o->GetKind() == OBJ_SWORD) return false;
  }
  return true;
}

void A_ObjCtrl_Player::ShowPlayer(bool visible) {
  if (A_Obj_Player* p = GetPlayer()) p->SetVisible(visible);
}

bool A_ObjCtrl_Player::GetPlayerPos(float out[2]) {
  A_Obj_Player* p = GetPlayer();
  if (p) p->GetPos(out);
  return p != nullptr;
}

int32_t A_ObjCtrl_Player::GetPlayerFacing() {
  A_Obj_Player* p = GetPlayer();
  return p ? p->GetFacing() : 1;
}

bool A_ObjCtrl_Player::GetPlayerTilePos(int32_t out[2]) {
  float pos[2];
  if (!GetPlayerPos(pos)) return false;
  // floor keeps places left of or above the map negative: -1 pixel gives tile -1, where the bare
  // cast would give 0.
  out[0] = int32_t(std::floor(pos[0] / float(kStageChipSize)));
  out[1] = int32_t(std::floor(pos[1] / float(kStageChipSize)));
  return true;
}

void A_ObjCtrl_Player::KillPlayer() {
  if (A_Obj_Player* p = GetPlayer()) p->Kill();
}

void A_ObjCtrl_Player::GetHp(int32_t out[2]) {
  if (A_Obj_Player* p = GetPlayer()) {
    out[0] = p->GetStatus().hp;
    out[1] = p->GetStatus().hpMax;
  }
}

void A_ObjCtrl_Player::GetSp(int32_t out[2]) {
  if (A_Obj_Player* p = GetPlayer()) {
    out[0] = p->GetStatus().sp;
    out[1] = p->GetStatus().spMax;
  }
}

bool A_ObjCtrl_Player::IsPlayerDown() {
  A_Obj_Player* p = GetPlayer();
  return p && p->IsDown();
}

const PlayerStatus* A_ObjCtrl_Player::GetStatus() {
  A_Obj_Player* p = GetPlayer();
  return p ? &p->GetStatus() : nullptr;
}

bool A_ObjCtrl_Player::IsPlayerAnimationFinished() {
  A_Obj_Player* p = GetPlayer();
  return p && p->IsAnimationFinished();
}

void A_ObjCtrl_Player::HidePlayerHpBar() {
  if (A_Obj_Player* p = GetPlayer()) p->HideHpBar();
}

bool A_ObjCtrl_Player::IsPoweredUp() {
  A_Obj_Player* p = GetPlayer();
  return p && p->IsPoweredUp();
}

bool A_ObjCtrl_Player::IsInvincible() {
  A_Obj_Player* p = GetPlayer();
  return p && p->GetInvincibleFrames() > 0;
}

bool A_ObjCtrl_Player::KillIfFellBelowMap(const StageMapGrid* map) {
  A_Obj_Player* p = GetPlayer();
  if (p == nullptr || map == nullptr || !p->FellBelowMap(map)) return false;
  p->Kill();
  return true;
}

// An empty list counts as not finished, so "no player yet" is not taken for a player that has
// ended.
bool A_ObjCtrl_Player::IsPlayerFinished() { return !mc_ids.empty() && ObjectRegistry::IsFinished(mc_ids[0]); }

void A_ObjCtrl_Player::PickUpItems(A_ItemCtrl* items, A_EffectCtrl* effects, const float scroll[2]) {
  if (A_Obj_Player* p = GetPlayer()) p->PickUpItems(items, effects, scroll);
}

void A_ObjCtrl_Player::StartPlayerInvincibility() {
  if (A_Obj_Player* p = GetPlayer()) p->StartInvincibility(1);
}

void A_ObjCtrl_Player::StartPowerUp() {
  if (A_Obj_Player* p = GetPlayer()) p->SetPoweredUp();
}
