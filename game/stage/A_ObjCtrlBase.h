#pragma once
// The common base of the object controllers (the player's side, the enemies and bosses): a controller owns
// the objects it made and keeps their ids; it reaches them through the registry.
#include <cstdint>
#include <vector>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgHitQuad.h"
#include "ObjectKind.h"

class A_EffectCtrl;
class A_ItemCtrl;
class A_ObjectBase;

class A_ObjCtrlBase : public A_Interface {
 public:
  A_ObjCtrlBase() : mc_mainCount(0) {}
  A_ObjCtrlBase(const A_ObjCtrlBase&) = delete;
  A_ObjCtrlBase& operator=(const A_ObjCtrlBase&) = delete;
  ~A_ObjCtrlBase() override;

  // Releases, deletes and unregisters every object of the controller; the main count stays.
  virtual void ReleaseAll();
  // Every object finished (an unregistered one is not); true when there are none.
  virtual bool AllFinished();

  void UpdateScreenPosAll(const float scroll[2]);
  // The attack boxes of the objects; with a centre, only of those whose hit circle lies within reach of it.
  void CollectAttackQuadsNear(std::vector<HitQuad>& out, const float* centre, float reach);
  void TestDamageAll(A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2],
                     const std::vector<HitQuad>& attacks);
  void ApplyAreaHitAll(A_EffectCtrl* effects, A_ItemCtrl* items, const float scroll[2], int32_t attackerKind,
                       int32_t damage);
  // The kind of the first object; OBJ_KIND_NONE when it is gone or the controller holds none.
  int32_t GetFirstKind();

  const std::vector<uint32_t>& GetIds() const { return mc_ids; }

 protected:
  // Creates the object from spawn and takes it over (its id appended, the object registered), whatever
  // its creation answered. An object whose id another object already holds is released and deleted
  // instead: it could never be reached. Answers the object, or null.
  A_ObjectBase* prvAdopt(A_ObjectBase* object, const void* spawn);
  // The same for an object already created.
  A_ObjectBase* prvTakeOver(A_ObjectBase* object);
  // Releases, deletes and unregisters one object and forgets its id.
  void prvRemove(uint32_t id);

  std::vector<uint32_t> mc_ids;
  int32_t mc_mainCount;

 private:
  template <class F>
  void prvEach(F f);
};
