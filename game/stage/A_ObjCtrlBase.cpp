/*
 * Owns a controller's objects by id and reaches them through the shared registry. An object comes
 * in through prvAdopt or prvTakeOver and leaves through prvRemove or ReleaseAll, which also delete
 * it. The calls on the whole group run over the id list and pass over ids that no longer resolve.
 */
#include "A_ObjCtrlBase.h"

#include <algorithm>

#include "A_ObjectBase.h"
#include "A_Obj_Player_Opt_Kirra_Shoot.h"
#include "GameCommon.h"
#include "ObjectRegistry.h"

A_ObjCtrlBase::~A_ObjCtrlBase() { A_ObjCtrlBase::ReleaseAll(); }

template <class F>
void A_ObjCtrlBase::prvEach(F f) {
  // f must not add or remove ids of this controller, as that would invalidate the running loop.
  for (uint32_t id : mc_ids) {
    if (A_ObjectBase* object = ObjectRegistry::Get(id)) f(object);
  }
}

void A_ObjCtrlBase::ReleaseAll() {
  for (uint32_t id : mc_ids) {
    A_ObjectBase* object = ObjectRegistry::Get(id);
    if (object == nullptr) continue;
    // Unregistered before it is released, so a lookup by id cannot reach an object being torn
    // down.
    ObjectRegistry::Erase(id);
    object->Release();
    delete object;
  }
  mc_ids.clear();
}

bool A_ObjCtrlBase::AllFinished() {
  return std::all_of(mc_ids.begin(), mc_ids.end(), [](uint32_t id) { return ObjectRegistry::IsFinished(id); });
}

void A_ObjCtrlBase::UpdateScreenPosAll(const float scroll[2]) {
  prvEach([&](A_ObjectBase* object) { object->UpdateScreenPos(scroll); });
}

void A_ObjCtrlBase::CollectAttackQuadsNear(std::vector<HitQuad>& out, const float* centre, float reach) {
  prvEach([&](A_ObjectBase* object) {
    // The object's own radius widens the reach: radius 10 with reach 50 tests against 60. A null
    // centre takes every object.
    if (centre != nullptr) {
      float c[2], r = 0.0f;
      object->GetHitCircle(c, &r);
      if (!IsWithinReach(c, centre, r + reach)) return;
    }
    object->CollectAttackQuads(out);
  });
}

void A_ObjCtrlBase::TestDamageAll(A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2],
                                  const std::vector<HitQuad>& attacks) {
  if (attacks.empty()) return;
  prvEach([&](A_ObjectBase* object) {
    // A companion shot is spent by the first hit it lands; it still counts for the rest of this pass.
    A_ObjectBase* attacker = object->TestDamageQuads(effects, items, scroll, attacks);
    if (attacker && attacker->GetKind() == OBJ_COMPANION_SHOT) static_cast<A_Obj_Player_Opt_Kirra_Shoot*>(attacker)->MarkSpent();
  });
}

void A_ObjCtrlBase::ApplyAreaHitAll(A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2],
                                    int32_t attackerKind, int32_t damage) {
  prvEach([&](A_ObjectBase* object) { object->ApplyAreaHit(effects, items, scroll, attackerKind, damage); });
}

int32_t A_ObjCtrlBase::GetFirstKind() {
  A_ObjectBase* first = mc_ids.empty() ? nullptr : ObjectRegistry::Get(mc_ids.front());
  return first != nullptr ? first->GetKind() : OBJ_KIND_NONE;
}

A_ObjectBase* A_ObjCtrlBase::prvAdopt(A_ObjectBase* object, const void* spawn) {
  // Lets callers pass a failed nothrow allocation straight in.
  if (object == nullptr) return nullptr;
  object->Create(spawn);
  return prvTakeOver(object);
}

A_ObjectBase* A_ObjCtrlBase::prvTakeOver(A_ObjectBase* object) {
  // The id is stored only once the registry has accepted it. A refused id belongs to another
  // object, which this controller would otherwise reach and delete as its own.
  if (!ObjectRegistry::Insert(object)) {
    object->Release();
    delete object;
    return nullptr;
  }
  mc_ids.push_back(object->GetId());
  return object;
}

void A_ObjCtrlBase::prvRemove(uint32_t id) {
  if (A_ObjectBase* object = ObjectRegistry::Get(id)) {
    ObjectRegistry::Erase(id);
    object->Release();
    delete object;
  }
  // The id goes even if the object was already gone, and the rest keep their order. As id is a
  // copy, a caller may pass an element of this very list.
  mc_ids.erase(std::remove(mc_ids.begin(), mc_ids.end(), id), mc_ids.end());
}
