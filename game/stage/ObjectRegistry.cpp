/*
 * Keeps a single map of raw object pointers and answers id lookups on it. The shortcuts go through
 * Get and do nothing, or answer false, for an id that is not there. Insert and Erase only change
 * the map; Clear alone also deletes the objects.
 */
#include "ObjectRegistry.h"

#include "A_ObjectBase.h"
#include "Base/NCrtRand.h"
#include "GameCommon.h"

namespace {
ObjectRegistry::MapType Objects;
}

void ObjectRegistry::Clear() {
  for (auto& entry : Objects) {
    // Neither Release nor the destructor may erase this entry, as the loop still steps on from it.
    entry.second->Release();
    delete entry.second;
    // An object released later in the walk that looks up this id gets null, not a dangling
    // pointer.
    entry.second = nullptr;
  }
  Objects.clear();
}

bool ObjectRegistry::Find(MapType::iterator* out, uint32_t id) {
  const MapType::iterator it = Objects.find(id);
  if (it == Objects.end()) return false;
  *out = it;
  return true;
}

bool ObjectRegistry::FindConst(MapType::const_iterator* out, uint32_t id) {
  const MapType::const_iterator it = Objects.find(id);
  if (it == Objects.end()) return false;
  *out = it;
  return true;
}

A_ObjectBase* ObjectRegistry::Get(uint32_t id) {
  const MapType::iterator it = Objects.find(id);
  return it == Objects.end() ? nullptr : it->second;
}

bool ObjectRegistry::Insert(A_ObjectBase* object) { return Objects.insert({object->GetId(), object}).second; }

void ObjectRegistry::Erase(uint32_t id) { Objects.erase(id); }

size_t ObjectRegistry::Count() { return Objects.size(); }

// False also covers an object already gone, so a caller waiting for the end has to check for that
// separately.
bool ObjectRegistry::IsFinished(uint32_t id) {
  A_ObjectBase* object = Get(id);
  return object != nullptr && object->IsFinished();
}

void ObjectRegistry::SetVisible(uint32_t id, bool visible) {
  if (A_ObjectBase* object = Get(id)) object->SetVisible(visible);
}

bool ObjectRegistry::IsBlinking(uint32_t id) {
  A_ObjectBase* object = Get(id);
  return object != nullptr && object->GetBlinkLeft() > 0;
}

void ObjectRegistry::SetFacing(uint32_t id, int32_t dir) {
  if (A_ObjectBase* object = Get(id)) object->SetFacing(dir);
}

void ObjectRegistry::SetTilePos(uint32_t id, const int32_t tile[2]) {
  if (A_ObjectBase* object = Get(id)) {
    float pos[2];
    TileToWorld(pos, tile[0], tile[1]);
    object->SetPos(pos);
  }
}

void ObjectRegistry::GetPos(float out[2], uint32_t id) {
  if (A_ObjectBase* object = Get(id)) object->GetPos(out);
}

void ObjectRegistry::GetHitCircle(float centre[2], float* radius, uint32_t id) {
  if (A_ObjectBase* object = Get(id)) object->GetHitCircle(centre, radius);
}

// With 41 and 42 taken, a draw of 41 gives 43. Nothing reserves the id until Insert, so register
// the object before asking for the next one.
uint32_t NewObjectId() {
  uint32_t id = uint32_t(NCrtRand());
  while (Objects.count(id) != 0) ++id;
  return id;
}
