#pragma once
// The stage's tile map without its drawing: the grid, its collision and object layers, the camera scroll
// and the chip quads of the visible part of a layer. Windows-free; A_MapCtrl adds the Direct3D buffers.
#include <cstdint>

#include "Format/Map/NMpcCtrl.h"

enum {
  kStageChipSize = 32,
  kStageMapLayers = 5,  // back chips, front chips, objects, unused, collision
  kStageLayerBack = 0,
  kStageLayerFront = 1,
  kStageLayerObjects = 2,
  kStageLayerCollision = 4,
  kStageViewColumns = 23,  // cells of one drawn row: the view plus a chip on either side
  kStageViewRows = 16,
  kStageMapQuads = kStageViewColumns * kStageViewRows,
  kStageMapVertices = kStageMapQuads * 4
};

// One chip corner as the map's vertex buffer holds it (28 bytes, position + diffuse + specular + one
// texture coordinate pair).
struct StageMapVertex {
  float x, y, z;
  uint32_t diffuse;
  uint32_t specular;
  float u, v;
};
static_assert(sizeof(StageMapVertex) == 28, "the map's vertex layout");

// One corner of the background quad, pre-transformed (32 bytes: position with rhw, diffuse, specular,
// one texture coordinate pair).
struct StageBackgroundVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float u, v;
};
static_assert(sizeof(StageBackgroundVertex) == 32, "the background's vertex layout");

// Whether a map header describes a map the stage can use: at least one cell, 32 x 32 chips, at least five
// layers, and a chip sheet of at least one chip in each direction (the chip arithmetic divides by these).
bool IsUsableStageMap(const NMpcHeader& header);

class StageMapGrid {
 public:
  StageMapGrid();
  StageMapGrid(const StageMapGrid&) = delete;
  StageMapGrid& operator=(const StageMapGrid&) = delete;
  virtual ~StageMapGrid() {}

  // A decoded "NMPC" image; false, leaving the grid empty, when it does not read or is not usable.
  bool LoadImage(const uint8_t* data, uint32_t size, bool outsideIsSolid);
  // Entry entry of the bank file (looked for in the bank folder), compressed.
  bool LoadFromBank(const char* bankFile, int32_t entry, bool outsideIsSolid);
  void ClearGrid();
  bool IsLoaded() const { return mc_cells != nullptr; }

  void GetChipSize(int32_t* w, int32_t* h) const;
  void GetGridSize(int32_t* columns, int32_t* rows) const;
  // First cell of a layer (row by row); null when nothing is loaded.
  const uint16_t* GetLayer(int32_t layer) const;
  const uint16_t* GetObjectLayer() const { return GetLayer(kStageLayerObjects); }
  // The collision value under a world position: 1 left, right or below the grid when the outside is
  // solid, 0 anywhere else outside it.
  uint16_t GetCollisionAt(const float pos[2]) const;

  // Places the view's top-left corner around focus, kept inside the map.
  void UpdateCamera(const float focus[2]);
  const float* GetScroll() const { return mc_scroll; }
  void SetScroll(float x, float y);

  // Quads of the visible cells of a layer into out (room for kStageMapVertices), in world-sprite
  // coordinates of the view; chip 0 only when drawEmpty. Answers the number of quads.
  int32_t BuildChipLayer(StageMapVertex* out, int32_t layer, bool drawEmpty) const;

  int32_t GetChipsPerRow() const { return mc_perRow; }

 private:
  bool prvAccept(bool outsideIsSolid);

  NMpcCtrl mc_map;
  const uint16_t* mc_cells;  // first cell of layer 0; null while empty
  const uint16_t* mc_collision;
  int32_t mc_perRow;
  float mc_uvW;
  float mc_uvH;
  float mc_scroll[2];
  uint8_t mc_outsideIsSolid;
};

// Every vertex of the map's buffer before a layer is built: origin, opaque white, no specular.
void InitStageMapVertices(StageMapVertex* vertices, int32_t count);
// The background quad (a 1024 x 1024 picture) behind a map of columns x rows at scroll, in screen pixels.
void BuildStageBackground(StageBackgroundVertex out[4], int32_t columns, int32_t rows, const float scroll[2]);
