/*
 * Runs Zelko's fight with a fixed set of reusable bombs instead of a new missile per shot. The
 * bombs are made once and sit behind the bosses in the id list; the pool holds the ids of those
 * ready to launch. Volleys take ids from the pool's end, and UpdateMissiles refills it from the
 * idle bombs. Once no boss is active, the bombs are detonated and the pool stays empty until the
 * next Create.
 */
#include "A_ObjCtrl_Enemy_Boss_Zelko.h"

#include "Base/NRandom.h"
#include "GameServices.h"
#include "ObjectRegistry.h"

namespace {
// The kind test makes the downcast valid, and a null object gives null, so registry lookups can be
// passed straight in.
A_Obj_Enemy_Atk_Zelko* AsBomb(A_ObjectBase* object) {
  return object && object->GetKind() == OBJ_MISSILE_ZELKO ? static_cast<A_Obj_Enemy_Atk_Zelko*>(object) : nullptr;
}
}  // namespace

A_ObjCtrl_Enemy_Boss_Zelko::A_ObjCtrl_Enemy_Boss_Zelko()
    : A_ObjCtrl_Enemy_BossBase(OBJ_BOSS_ZELKO), mc_bombPool(), mc_poolCount(0), mc_stopped(0) {}

A_ObjCtrl_Enemy_Boss_Zelko::~A_ObjCtrl_Enemy_Boss_Zelko() { ReleaseAll(); }

A_Obj_Enemy_BossBase* A_ObjCtrl_Enemy_Boss_Zelko::prvNewBoss() { return new (std::nothrow) A_Obj_Enemy_Boss_Zelko(); }

A_Obj_Enemy_Atk_Zelko* A_ObjCtrl_Enemy_Boss_Zelko::GetBomb(int32_t i) const {
  // A negative i wraps in this sum, but is rejected before the sum is used. With one boss, bomb 0
  // is at position 1 of the ids.
  const size_t at = size_t(mc_mainCount) + size_t(i);
  if (i < 0 || at >= mc_ids.size()) return nullptr;
  return AsBomb(ObjectRegistry::Get(mc_ids[at]));
}

bool A_ObjCtrl_Enemy_Boss_Zelko::Create(const SpawnList& list) {
  mc_stopped = 0;
  mc_poolCount = 0;
  if (!A_ObjCtrl_Enemy_BossBase::Create(list)) return false;
  // All bombs share one owner, the last boss made; it is null when there is none.
  A_ObjectBase* owner = mc_mainCount > 0 ? ObjectRegistry::Get(mc_ids[size_t(mc_mainCount) - 1]) : nullptr;
  const ZelkoBombParams params = {owner};
  for (int32_t i = 0; i < kBombPoolSize; ++i) {
    // A bomb that cannot be made is left out of the pool.
    if (A_ObjectBase* bomb = prvAdopt(new (std::nothrow) A_Obj_Enemy_Atk_Zelko(), &params)) {
      mc_bombPool[mc_poolCount++] = bomb->GetId();
    }
  }
  return true;
}

void A_ObjCtrl_Enemy_Boss_Zelko::Update(const A_MapCtrl* map, const float playerPos[2], A_EffectCtrl* effects) {
  A_ObjCtrl_Enemy_BossBase::Update(map, playerPos, effects);
  if (mc_stopped) return;
  // Taken as stopped until an active boss is found. If none is, the flag stays set, so the bombs
  // are detonated once and this check never runs again before the next Create.
  mc_stopped = 1;
  for (int32_t i = 0; i < mc_mainCount; ++i) {
    const A_Obj_EnemyBase* boss = GetEnemy(i);
    if (boss && boss->GetLifeState() == ENEMY_ACTIVE) {
      mc_stopped = 0;
      return;
    }
  }
  DetonateAll();
  mc_poolCount = 0;
}

void A_ObjCtrl_Enemy_Boss_Zelko::UpdateMissiles(const A_MapCtrl* map, const EnemyStepContext* ctx) {
  // Rebuilt from nothing on each call, so a bomb that has gone idle becomes available again.
  // Launches come before this step in a frame and so draw on the pool left by the previous call.
  // Unlike the base version, nothing is removed from the list.
  mc_poolCount = 0;
  for (size_t i = size_t(mc_mainCount); i < mc_ids.size(); ++i) {
    A_Obj_Enemy_Atk_Zelko* bomb = AsBomb(ObjectRegistry::Get(mc_ids[i]));
    if (bomb == nullptr) continue;
    if (!bomb->IsIdle()) {
      bomb->Update(map, ctx);
    } else if (!mc_stopped && mc_poolCount < kBombPoolSize) {
      mc_bombPool[mc_poolCount++] = mc_ids[i];
    }
  }
}

bool A_ObjCtrl_Enemy_Boss_Zelko::AllFinished() {
  // Only the bosses are asked, so bombs waiting in the pool cannot hold up the answer.
  for (int32_t i = 0; i < mc_mainCount && size_t(i) < mc_ids.size(); ++i) {
    if (!ObjectRegistry::IsFinished(mc_ids[size_t(i)])) return false;
  }
  return true;
}

void A_ObjCtrl_Enemy_Boss_Zelko::LaunchZelkoBombs(A_Obj_EnemyBase* attacker, int32_t attack) {
  if (attacker == nullptr || attacker->GetKind() != OBJ_BOSS_ZELKO) return;
  const A_Obj_Enemy_Boss_Zelko* boss = static_cast<const A_Obj_Enemy_Boss_Zelko*>(attacker);
  const int32_t pattern = boss->GetBombPattern();
  const bool lowHp = boss->GetLowHp();
  // The size is worked out from the pool count because every launch below takes one id off the
  // end: two launches from a pool of 5 use entries 4 and 3 and leave 3.
  int32_t n = ZelkoVolleySize(pattern, lowHp, mc_poolCount);
  if (n == 0) return;
  // A ring volley first sets off whatever is still out.
  if (pattern == ZELKO_BOMBS_RING) DetonateAll();
  float at[2];
  attacker->GetPos(at);
  NRandom* rng = GetRandom();
  while (n-- > 0) {
    const ZelkoBombLaunch launch = DrawZelkoBombLaunch(pattern, lowHp, at, attack, rng);
    --mc_poolCount;
    if (A_Obj_Enemy_Atk_Zelko* bomb = AsBomb(ObjectRegistry::Get(mc_bombPool[mc_poolCount]))) bomb->Launch(launch);
  }
}

void A_ObjCtrl_Enemy_Boss_Zelko::DetonateAll() {
  for (size_t i = size_t(mc_mainCount); i < mc_ids.size(); ++i) {
    if (A_Obj_Enemy_Atk_Zelko* bomb = AsBomb(ObjectRegistry::Get(mc_ids[i]))) bomb->Detonate();
  }
}

void A_ObjCtrl_Enemy_Boss_Zelko::CollectBombAttackQuads(std::vector<HitQuad>& list) {
  // Goes over all ids, as AsBomb already leaves out the bosses, and collects boxes only from bombs
  // that are exploding.
  for (uint32_t id : mc_ids) {
    A_Obj_Enemy_Atk_Zelko* bomb = AsBomb(ObjectRegistry::Get(id));
    if (bomb && bomb->IsExploding()) bomb->CollectAttackQuads(list);
  }
}

void CollectZelkoBombAttacks(const std::vector<A_ObjCtrl_EnemyBase*>& ctrls, std::vector<HitQuad>& attacks) {
  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) {
    // The bosses are created before the bombs, so the first id tells the controller's kind and
    // makes the downcast valid. Only the first matching controller is collected.
    if (ctrl == nullptr || ctrl->GetFirstKind() != OBJ_BOSS_ZELKO) continue;
    static_cast<A_ObjCtrl_Enemy_Boss_Zelko*>(ctrl)->CollectBombAttackQuads(attacks);
    return;
  }
}
