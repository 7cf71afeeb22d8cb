/*
 * Owns the array of capsules and passes each call on to all of them in record order. Load replaces
 * an earlier set, and count bounds every loop.
 */
#include "A_CapsuleCtrl.h"

#include <new>

A_CapsuleCtrl::~A_CapsuleCtrl() { A_CapsuleCtrl::Release(); }

void A_CapsuleCtrl::Release() {
  for (int32_t i = 0; i < count; ++i) capsules[i].Release();
  delete[] capsules;
  capsules = nullptr;
  count = 0;
}

bool A_CapsuleCtrl::Load(float depth, A_ItemCtrl* items, const std::vector<CapsuleRecord>& records) {
  Release();
  if (records.empty()) return true;
  capsules = new (std::nothrow) A_Capsule[records.size()];
  if (!capsules) return false;
  count = int32_t(records.size());
  // The result is not needed: a failed capsule keeps its place, so index i still matches record i,
  // and the running depth carries on to the next.
  for (int32_t i = 0; i < count; ++i) capsules[i].Create(&depth, items, records[size_t(i)]);
  return true;
}

void A_CapsuleCtrl::FrameMove(A_ItemCtrl* items) {
  for (int32_t i = 0; i < count; ++i) capsules[i].FrameMove(items);
}

void A_CapsuleCtrl::Draw(const float scroll[2]) {
  for (int32_t i = 0; i < count; ++i) capsules[i].Draw(scroll);
}

void A_CapsuleCtrl::RegisterHitBoxes(std::vector<HitQuad>& list, bool normal) {
  // With normal true this picks the capsules that are not pictures, with false the picture ones.
  for (int32_t i = 0; i < count; ++i)
    if (capsules[i].IsPicture() != normal) capsules[i].RegisterHitBoxes(list);
}

void A_CapsuleCtrl::StoreOpenedFlags(const A_ItemCtrl* items) {
  for (int32_t i = 0; i < count; ++i) capsules[i].StoreOpenedFlag(items);
}
