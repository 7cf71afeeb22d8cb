#pragma once
// A stage fixture holding one treasure: a back, an animated front and a switch, at the centre of its map
// cell. Opened, the front plays its opening; when that ends the treasure comes out in front of the map.
// The treasure belongs to the item controller; the capsule knows it by id.
#include <cstdint>
#include <vector>

#include "A_Core.h"
#include "CapsuleContent.h"
#include "DirectX/Graphics/NdxgHitQuad.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_ItemCtrl;

class A_Capsule : public A_Core {
 public:
  enum { STATE_CLOSED = 0, STATE_OPENING = 1, STATE_OPEN = 2 };

  ~A_Capsule() override;
  // Builds the capsule (open when its stage item is taken) and, when closed, its treasure; every sprite
  // and the treasure lower *depth by one. False, with nothing held, when the back image is missing or the
  // treasure cannot be made.
  bool Create(float* depth, A_ItemCtrl* items, const CapsuleRecord& record);
  // Only while closed: the opening sound and animation; the treasure may be taken from now on.
  void Open(A_ItemCtrl* items);
  void FrameMove(A_ItemCtrl* items);
  void Draw(const float scroll[2]);
  // The switch's "ATCK" rectangles, owned by this capsule, while it is closed.
  void RegisterHitBoxes(std::vector<HitQuad>& list);
  // Writes the visit into the stage item: emptied when the treasure is gone or taken. A capsule that was
  // not built whole leaves its stage item as it was.
  void StoreOpenedFlag(const A_ItemCtrl* items);
  bool IsPicture() const { return IsPictureCapsule(content); }
  bool IsBuilt() const { return mc_built; }
  void Release() override;

  StageItem* stageItem = nullptr;
  NLSPRITEID backSprite;
  NLSPRITEID frontSprite;
  NLSPRITEID switchSprite;
  float x = 0.0f;
  float y = 0.0f;
  int32_t content = -1;
  int32_t state = STATE_CLOSED;
  int32_t treasureId = -1;

 private:
  bool prvMakeTreasure(float depth, A_ItemCtrl* items, int32_t* picture);
  bool prvFrontOpened() const;

  bool mc_built = false;
};
