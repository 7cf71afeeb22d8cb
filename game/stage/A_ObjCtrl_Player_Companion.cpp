// The player controller's special skills: paying for them, the companion and the companion's shooting.
#include <d3dx9.h>

#include <new>

#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "A_Obj_Player_Opt_Kirra.h"
#include "A_Obj_Player_Opt_Kirra_Shoot.h"
#include "Base/NRandom.h"
#include "CommParam.h"
#include "GameBalance.h"
#include "GameServices.h"
#include "ObjectKind.h"
#include "ObjectRegistry.h"

namespace {
// Type 1 has no name here because TryUseSpecial makes no still-running check for it; it goes
// straight to the payment.
enum SpecialType : int32_t { SPECIAL_COMPANION = 0, SPECIAL_INVINCIBLE = 2, SPECIAL_POWER_UP = 3 };

// Iron balls and spears: the companion never aims at them.
bool IsUntargetable(int32_t kind) { return kind == 6 || kind == 8 || kind == 9 || kind == 10 || (kind >= 48 && kind <= 59); }
}  // namespace

// Does not look for an existing companion. That check is in TryUseSpecial, which therefore has to
// come first.
void A_ObjCtrl_Player::SpawnCompanion() {
  A_Obj_Player* player = GetPlayer();
  if (player == nullptr) return;
  const CompanionParam param{player};
  prvAdopt(new (std::nothrow) A_Obj_Player_Opt_Kirra(), &param);
}

bool A_ObjCtrl_Player::HasCompanion() {
  if (GetPlayer() == nullptr) return false;
  for (size_t i = size_t(mc_mainCount); i < mc_ids.size(); ++i) {
    const A_ObjectBase* o = ObjectRegistry::Get(mc_ids[i]);
    if (o && o->GetKind() == OBJ_COMPANION) return true;
  }
  return false;
}

// The refusals come before PaySpCost, so a refused skill costs no SP. Success means only that it
// was paid for; the caller starts the effect.
bool A_ObjCtrl_Player::TryUseSpecial(int32_t special) {
  if (special == SPECIAL_COMPANION && HasCompanion()) return false;
  if (special == SPECIAL_INVINCIBLE && IsInvincible()) return false;
  if (special == SPECIAL_POWER_UP && IsPoweredUp()) return false;
  A_Obj_Player* player = GetPlayer();
  return player != nullptr && player->PaySpCost(special);
}

void A_ObjCtrl_Player::UpdateCompanion(A_Obj_Player_Opt_Kirra* companion, std::map<uint32_t, A_ObjectBase*>& newObjects,
                                       const std::vector<A_ObjCtrl_EnemyBase*>& enemyCtrls, const A_MapCtrl* map,
                                       bool playerFinished) {
  if (playerFinished) {
    companion->Leave();
    companion->Update(map, nullptr);
    return;
  }
  // Without comm data the level counts as 0 before the clamp.
  const int32_t level = ClampPlayerLevel(mc_comm ? mc_comm->progress.level : 0);
  if (companion->ShouldShoot(uint32_t(level))) {
    std::vector<A_ObjectBase*> targets;
    // The first kind decides for the whole controller, so one test admits or skips all of its
    // enemies.
    for (A_ObjCtrl_EnemyBase* ctrl : enemyCtrls)
      if (!IsUntargetable(ctrl->GetFirstKind())) ctrl->CollectActiveOnScreen(targets);
    A_Obj_Player_Opt_Kirra_Shoot* shot = targets.empty() ? nullptr : new (std::nothrow) A_Obj_Player_Opt_Kirra_Shoot();
    if (shot != nullptr) {
      // The remainder stays within the list, and the division is valid because a shot is made only
      // when targets is not empty.
      A_ObjectBase* target = targets[GetRandom()->Next() % targets.size()];
      float from[2], to[2], origin[2];
      companion->GetPos(from);
      target->GetPos(to);
      target->GetOrigin(origin);
      // Shifts the aim by the origin's y less half the hit height: origin 32 and height 40 add 12.
      to[1] += origin[1] - float(target->GetHitH() >> 1);
      D3DXVECTOR2 d(to[0] - from[0], to[1] - from[1]);
      // Scales the offset to length one, so distance does not affect speed: an offset of (30, 40)
      // at speed 5 gives (3, 4).
      D3DXVec2Normalize(&d, &d);
      const float speed = float(GetCompanionShotSpeed(level));
      const CompanionShotParam param{from[0], from[1], d.x * speed, d.y * speed, GetCompanionShotAttack(level)};
      // A target at the companion's own place gives no direction: nothing is fired.
      if (param.vx * param.vx + param.vy * param.vy < 1.0f) {
        // The shot has not been created or listed yet, so deleting it is all the cleanup needed.
        delete shot;
      } else {
        shot->Create(&param);
        // Hands the shot over to Update, which adds it after its loop and so leaves mc_ids alone
        // while walking it.
        newObjects[shot->GetId()] = shot;
        companion->SetFacing(from[0] <= to[0] ? 1 : 0);
      }
    }
  }
  // Moves after firing, so the shot starts from the companion's place before this step.
  companion->Update(map, nullptr);
}
