#pragma once
// The stage map with its drawing: the grid of StageMapGrid plus the vertex stream through which the
// visible part of the two chip layers is drawn each frame, and the stage background behind them.
#include <windows.h>
#include <d3d9.h>

#include <vector>

#include "DirectX/Graphics/NdxgQuadStream.h"
#include "StageMapGrid.h"

class A_MapCtrl : public StageMapGrid {
 public:
  A_MapCtrl();
  ~A_MapCtrl() override;

  // Entry entry of bankFile in the game-data folder; outsideIsSolid on boss stages. False, with nothing
  // kept, when the map cannot be read, is not usable, or the stream cannot be made.
  bool Load(const char* bankFile, int32_t entry, bool outsideIsSolid);
  void Release();
  // Draws the visible chips of a layer with the named image set under the world-sprite camera; nothing
  // when the image set is missing.
  void DrawChipLayer(int32_t layer, const char* textureName, bool drawEmpty);

 private:
  // A layer's quads are built here, then copied into the stream: a stream lock never waits for the device,
  // where locking a buffer the previous layer still draws from would wait for that drawing to finish.
  std::vector<StageMapVertex> mc_vertices;
  NdxgQuadStream mc_quads;
};

// Draws "STG_MC_BG" behind everything, placed by the map's size and scroll; nothing when the image set is
// missing. Its four vertices go with the draw call, so no buffer of the device's is locked.
void DrawStageBackground(const StageMapGrid& map);
