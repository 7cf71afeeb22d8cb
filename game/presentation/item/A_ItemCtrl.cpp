/*
 * Keeps items in a map from id to pointer and owns them from Add until FrameMove finds them
 * finished or Clear removes them. Stepping, drawing and hit boxes go through the map in id order.
 */
#include "A_ItemCtrl.h"

#include <limits>

#include "A_ItemBase.h"

namespace {
int32_t NextOf(int32_t id) { return id == std::numeric_limits<int32_t>::max() ? 0 : id + 1; }
}  // namespace

A_ItemCtrl::~A_ItemCtrl() { Clear(); }

bool A_ItemCtrl::Init() {
  Clear();
  return true;
}

int32_t A_ItemCtrl::Add(A_ItemBase* item) {
  // Ids still in use are skipped, which matters once the counter has wrapped: after 2147483647
  // comes 0.
  int32_t id = mc_nextId;
  while (mc_items.count(id) != 0) id = NextOf(id);
  mc_nextId = NextOf(id);
  mc_items[id] = item;
  return id;
}

void A_ItemCtrl::FrameMove() {
  for (auto it = mc_items.begin(); it != mc_items.end();) {
    A_ItemBase* item = it->second;
    if (item->FrameMove()) {
      ++it;
      continue;
    }
    item->Release();
    delete item;
    // erase returns the following entry, so the loop goes on without touching the removed one.
    it = mc_items.erase(it);
  }
}

void A_ItemCtrl::Draw(const float scroll[2]) {
  for (auto& entry : mc_items) entry.second->Draw(scroll);
}

void A_ItemCtrl::RegisterHitBoxes(std::vector<HitQuad>& list) {
  for (auto& entry : mc_items) entry.second->RegisterHitBoxes(list);
}

A_ItemBase* A_ItemCtrl::Find(int32_t id) const {
  auto it = mc_items.find(id);
  return it == mc_items.end() ? nullptr : it->second;
}

void A_ItemCtrl::Clear() {
  for (auto& entry : mc_items) {
    entry.second->Release();
    delete entry.second;
  }
  mc_items.clear();
}
