#pragma once
// The capsules of a normal stage. The scene loads them at set-up from the stage record's capsule records,
// steps and places them every frame, lets the player test their switches, and stores at the stage's end
// which ones were emptied, so that those stay open on the next visit.
#include <cstdint>
#include <vector>

#include "A_Capsule.h"
#include "CapsuleContent.h"
#include "DirectX/Graphics/NdxgHitQuad.h"

class A_ItemCtrl;

class A_CapsuleCtrl {
 public:
  A_CapsuleCtrl() = default;
  A_CapsuleCtrl(const A_CapsuleCtrl&) = delete;
  A_CapsuleCtrl& operator=(const A_CapsuleCtrl&) = delete;
  virtual ~A_CapsuleCtrl();

  // One capsule per record, built from depth downwards; a capsule that cannot be built stays empty and
  // the others are built. False only when the capsules cannot be allocated.
  bool Load(float depth, A_ItemCtrl* items, const std::vector<CapsuleRecord>& records);
  void FrameMove(A_ItemCtrl* items);
  void Draw(const float scroll[2]);
  // The switches of the closed capsules of one class: normal (opened with a key) or picture capsules.
  void RegisterHitBoxes(std::vector<HitQuad>& list, bool normal);
  void StoreOpenedFlags(const A_ItemCtrl* items);
  void Release();

  int32_t GetCount() const { return count; }
  A_Capsule* GetCapsule(int32_t i) const { return i >= 0 && i < count ? &capsules[i] : nullptr; }

  A_Capsule* capsules = nullptr;
  int32_t count = 0;
};
