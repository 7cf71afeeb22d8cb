#pragma once
#include <windows.h>
#include <d3d9.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One Direct3D palette: 256 entries red, green, blue, alpha (alpha in the flags byte).
typedef std::array<PALETTEENTRY, 256> NdxgPalette;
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

// One decoded picture ready to be copied into a texture: its rows where they lie in the image data.
struct NdxgFrameImage {
  D3DFORMAT format;
  int32_t width;
  int32_t height;
  int32_t textureWidth;
  int32_t textureHeight;
  int32_t pitch;                 // bytes per source row
  const uint8_t* pixels;         // first stored row
  const PALETTEENTRY* palette;   // 256 entries of a paletted picture, or null
  bool bottomUp;                 // the first stored row is the bottom row
};

// An image set: a list of frames, one texture each.
class NdxgTexture {
 public:
  NdxgTexture();
  virtual ~NdxgTexture();

  NdxgTData* GetTData(int32_t frame);
  IDirect3DTexture9* GetTexture(int32_t frame);
  bool SelectPalette(int32_t frame);
  // Appends one frame made from the picture, in format (0: the picture's own format). A paletted frame takes
  // a slot of the palette table. On failure the set keeps the frames it had.
  bool AppendFrame(IDirect3DDevice9* device, NdxgPaletteTable& palettes, const NdxgFrameImage& image,
                   D3DFORMAT format);
  void ReleaseFrames();
  int32_t GetFrameCount() const { return static_cast<int32_t>(mc_frames.size()); }

 private:
  std::vector<NdxgTData*> mc_frames;
};

// Copies one source row into a texture row of dstBytes in format (the picture's own or a 32-bit one).
// False for a conversion that is not offered.
bool NdxgCopyRow(uint8_t* dst, size_t dstBytes, const uint8_t* src, const NdxgFrameImage& image, D3DFORMAT format);
