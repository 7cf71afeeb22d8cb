#pragma once
// The one map from object id to game object: controllers own the objects, everyone else reaches them by
// id, so an object that is gone is simply not found.
#include <cstdint>
#include <map>

class A_ObjectBase;

class ObjectRegistry {
 public:
  typedef std::map<uint32_t, A_ObjectBase*> MapType;

  // Releases and deletes whatever is still registered, then empties the map.
  static void Clear();
  static bool Find(MapType::iterator* out, uint32_t id);
  static bool FindConst(MapType::const_iterator* out, uint32_t id);
  // The registered object, or null.
  static A_ObjectBase* Get(uint32_t id);
  // Adds the object under its id; false (nothing changed) when the id is taken.
  static bool Insert(A_ObjectBase* object);
  static void Erase(uint32_t id);
  static size_t Count();

  // Per-object shortcuts; an unregistered id gives false or leaves the outputs untouched.
  static bool IsFinished(uint32_t id);
  static void SetVisible(uint32_t id, bool visible);
  static bool IsBlinking(uint32_t id);
  static void SetFacing(uint32_t id, int32_t dir);
  static void SetTilePos(uint32_t id, const int32_t tile[2]);
  static void GetPos(float out[2], uint32_t id);
  static void GetHitCircle(float centre[2], float* radius, uint32_t id);
};

// A fresh object id: a draw of the module's secondary generator, raised until no registered object holds
// it.
uint32_t NewObjectId();
