#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Format/Image/NdxgTLoadImgState.h"

// The bank's palette table: index = Direct3D palette number; a null element is a free slot.
typedef std::vector<std::unique_ptr<NdxgPalette>> NdxgPaletteTable;

// One frame of an image set: a texture of the managed pool and the size of the picture in it.
class NdxgTData {
 public:
  NdxgTData();
  virtual ~NdxgTData();
  void ReleaseTexture();

  IDirect3DTexture9* texture;
  int32_t paletteNumber;  // -1 for none
  float width;            // picture size in pixels
  float height;
  float uScale;           // picture width / texture width
  float vScale;           // picture height / texture height
};

// An image set: a list of frames, one texture each.
class NdxgTexture {
 public:
  NdxgTexture();
  virtual ~NdxgTexture();

  NdxgTData* GetTData(int32_t frame);
  IDirect3DTexture9* GetTexture(int32_t frame);
  bool SelectPalette(int32_t frame);
  // Replaces the frames by one per decoded image state, whose pixels start at pixelBase + its offset, in
  // format (0: each image's own format). A paletted frame takes a slot of the palette table. On failure the
  // frames made before the failing one stay until the next Create or release.
  bool Create(IDirect3DDevice9* device, NdxgPaletteTable& palettes, const NdxgTLoadImgStateList& states,
              const uint8_t* pixelBase, D3DFORMAT format);
  void ReleaseFrames();
  int32_t GetFrameCount() const { return static_cast<int32_t>(mc_frames.size()); }

 private:
  std::vector<NdxgTData*> mc_frames;
};
