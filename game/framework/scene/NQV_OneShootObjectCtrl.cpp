/*
 * Keeps a list of one-shot objects per group and steps one group at a time. Objects enter through
 * Add and leave when Update finds them finished or when their group is cleared, both by way of
 * stprvDestroy.
 */
#include "NQV_OneShootObjectCtrl.h"

void NQV_OneShootObjectCtrl::Add(int group, OneShootObject* object, bool notOwned) {
  mc_groups[group].push_back(Entry{object, notOwned});
}

NQV_OneShootObjectCtrl::EntryList* NQV_OneShootObjectCtrl::Find(int group) {
  auto it = mc_groups.find(group);
  return it == mc_groups.end() ? nullptr : &it->second;
}

void NQV_OneShootObjectCtrl::Move(int group) {
  EntryList* list = Find(group);
  if (!list) return;
  for (Entry& e : *list)
    if (e.object) e.object->Move();
}

void NQV_OneShootObjectCtrl::Update(int group) {
  EntryList* list = Find(group);
  if (!list) return;
  // An object's Update may add to its own group, since list insertion keeps the iterator valid,
  // but it must not clear that group.
  for (auto it = list->begin(); it != list->end();) {
    if (!it->object) {
      it = list->erase(it);
      continue;
    }
    it->object->Update();
    if (it->object->IsFinished()) {
      stprvDestroy(*it);
      it = list->erase(it);
    } else {
      ++it;
    }
  }
}

void NQV_OneShootObjectCtrl::ClearGroup(int group) {
  auto it = mc_groups.find(group);
  if (it == mc_groups.end()) return;
  for (const Entry& e : it->second) stprvDestroy(e);
  mc_groups.erase(it);
}

void NQV_OneShootObjectCtrl::Clear() {
  while (!mc_groups.empty()) ClearGroup(mc_groups.begin()->first);
}

void NQV_OneShootObjectCtrl::stprvDestroy(const Entry& entry) {
  if (!entry.object || entry.notOwned) return;
  // Release is called while the object is still whole, before its destructor runs.
  entry.object->Release();
  delete entry.object;
}
