#pragma once
// Every item of the stage under a numeric id: steps them once a frame and removes the finished ones, places
// them for the camera, and offers their pick-up rectangles to the player.
//
// The scene: Init once at set-up; FrameMove in the object step; the player's pick-up pass reads
// RegisterHitBoxes and calls Take on the item it accepts; Draw with the camera's scroll; Clear on release.
// Enemies, blocks and capsules make items (Setup) and hand them to Add.
#include <cstdint>
#include <map>
#include <vector>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgHitQuad.h"

class A_ItemBase;

class A_ItemCtrl : public A_Interface {
 public:
  A_ItemCtrl() = default;
  A_ItemCtrl(const A_ItemCtrl&) = delete;
  A_ItemCtrl& operator=(const A_ItemCtrl&) = delete;
  ~A_ItemCtrl() override;

  bool Init();
  // Takes the item over; its id is the first free one from the running counter (wrapping past the largest
  // value to 0), and the counter goes on after it.
  int32_t Add(A_ItemBase* item);
  void FrameMove();
  void Draw(const float scroll[2]);
  void RegisterHitBoxes(std::vector<HitQuad>& list);
  A_ItemBase* Find(int32_t id) const;
  // Releases and deletes every item; the id counter keeps its place.
  void Clear();

  const std::map<int32_t, A_ItemBase*>& GetItems() const { return mc_items; }
  int32_t GetNextId() const { return mc_nextId; }

 protected:
  std::map<int32_t, A_ItemBase*> mc_items;
  int32_t mc_nextId = 0;
};
