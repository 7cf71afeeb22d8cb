#pragma once
// The stage map with its drawing: the grid of StageMapGrid plus the Direct3D buffers through which the
// visible part of the two chip layers is drawn each frame, and the stage background behind them.
#include <windows.h>
#include <d3d9.h>

#include "StageMapGrid.h"

class A_MapCtrl : public StageMapGrid {
 public:
  A_MapCtrl();
  ~A_MapCtrl() override;

  // Entry entry of bankFile in the game-data folder; outsideIsSolid on boss stages. False, with nothing
  // kept, when the map cannot be read, is not usable, or a buffer cannot be made.
  bool Load(const char* bankFile, int32_t entry, bool outsideIsSolid);
  void Release();
  // Draws the visible chips of a layer with the named image set under the world-sprite camera; nothing
  // when the image set is missing.
  void DrawChipLayer(int32_t layer, const char* textureName, bool drawEmpty);

 private:
  bool prvCreateBuffers(IDirect3DDevice9* device);

  IDirect3DVertexBuffer9* mc_vertexBuffer;
  IDirect3DIndexBuffer9* mc_indexBuffer;
};

// The four-vertex buffer of the stage background (128 bytes, managed); false when it cannot be made.
bool CreateStageBackgroundBuffer(IDirect3DVertexBuffer9** out);
// Draws "STG_MC_BG" behind everything through buffer, placed by the map's size and scroll; nothing when
// the image set or the buffer is missing.
void DrawStageBackground(IDirect3DVertexBuffer9* buffer, const StageMapGrid& map);
