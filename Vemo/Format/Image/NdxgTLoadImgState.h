#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Format/Image/NdxgPixelFormat.h"

class NByteReader;

// One decoded sub-image, described in place: the pixels stay in the caller's image and start at
// pixel base + pixelOffset. A state made by a loader always describes rows that lie wholly inside the
// image it was loaded from: height rows, pitch bytes apart, each holding width pixels.
class NdxgTLoadImgState {
 public:
  NdxgTLoadImgState() = default;
  NdxgTLoadImgState(NdxgTLoadImgState&&) = default;
  NdxgTLoadImgState& operator=(NdxgTLoadImgState&&) = default;
  virtual ~NdxgTLoadImgState() = default;

  // Sets the texture size from width and height by NdxgTextureSize, both the larger when square.
  void ComputeTextureSize(bool squareOnly);
  // Bytes of one row's pixels (width x bytes per pixel), which may be fewer than the pitch.
  uint32_t RowBytes() const;

  uint32_t format = 0;
  int32_t bitsPerPixel = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  int32_t pitch = 0;
  uint32_t pixelOffset = 0;
  std::unique_ptr<NdxgPalette> palette;
  bool bottomUp = false;
};

// One state per frame; frames that name one sub-image share its state.
using NdxgTLoadImgStateList = std::vector<std::shared_ptr<NdxgTLoadImgState>>;

// A texture side for an image side: the next power of two, at least 8; sides above 2048 stay as they are.
int32_t NdxgTextureSize(int32_t side);

// Colour order of source palette entries: little-endian is blue, green, red[, alpha]; big-endian is
// [alpha,] red, green, blue.
enum class NdxgPaletteOrder { LittleEndian, BigEndian };

// Reads count source entries (256 when count is 0) of entryBits (24 or 32) into palette; entries past
// count are zero. A 32-bit entry gives its alpha only when withAlpha, else 255. False when count is above
// 256, the entry size is another, or the reader runs out; the reader then stays where it was.
bool NdxgReadPalette(NdxgPalette& palette, NByteReader& reader, uint32_t count, uint32_t entryBits,
                     NdxgPaletteOrder order, bool withAlpha);
