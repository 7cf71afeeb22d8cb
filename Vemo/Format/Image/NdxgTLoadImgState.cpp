/*
 * Supplies the size arithmetic and palette reading that the loaders and the row converter share. A
 * state derives its texture sides and row length from fields the loader has set, so format, sides
 * and bit count must be filled in first.
 */
#include "Format/Image/NdxgTLoadImgState.h"

#include <algorithm>

#include "Format/NByteReader.h"

int32_t NdxgBytesPerPixel(uint32_t format) {
  switch (format) {
    case NdxgFmt::P8:
      return 1;
    case NdxgFmt::R5G6B5:
    case NdxgFmt::X1R5G5B5:
    case NdxgFmt::A1R5G5B5:
    case NdxgFmt::A4R4G4B4:
      return 2;
    case NdxgFmt::R8G8B8:
      return 3;
    case NdxgFmt::A8R8G8B8:
    case NdxgFmt::X8R8G8B8:
      return 4;
    default:
      return 0;
  }
}

int32_t NdxgTextureSize(int32_t side) {
  // Returning here also keeps the doubling below from ever nearing overflow. Side 100 gives 128,
  // and 3 gives 8.
  if (side > 2048) return side;
  int32_t size = 8;
  while (size < side) size *= 2;
  return size;
}

void NdxgTLoadImgState::ComputeTextureSize(bool squareOnly) {
  textureWidth = NdxgTextureSize(width);
  textureHeight = NdxgTextureSize(height);
  // An image of 300 x 100 has sides 512 and 128, and becomes 512 x 512.
  if (squareOnly) textureWidth = textureHeight = std::max(textureWidth, textureHeight);
}

uint32_t NdxgTLoadImgState::RowBytes() const {
  return static_cast<uint32_t>(width) * static_cast<uint32_t>(bitsPerPixel / 8);
}

bool NdxgReadPalette(NdxgPalette& palette, NByteReader& reader, uint32_t count, uint32_t entryBits,
                     NdxgPaletteOrder order, bool withAlpha) {
  if (count == 0) count = 256;
  if (count > 256 || (entryBits != 24 && entryBits != 32)) return false;
  const uint32_t entryBytes = entryBits / 8;
  // Checked before the palette is touched, so a failure changes neither palette nor reader.
  if (!reader.Has(uint64_t(count) * entryBytes)) return false;
  palette.fill(NdxgPaletteEntry{0, 0, 0, 0});
  const uint8_t* p = reader.Here();
  for (uint32_t i = 0; i < count; ++i, p += entryBytes) {
    NdxgPaletteEntry& e = palette[i];
    e.alpha = 255;
    if (order == NdxgPaletteOrder::LittleEndian) {
      e.blue = p[0], e.green = p[1], e.red = p[2];
      if (entryBytes == 4 && withAlpha) e.alpha = p[3];
    } else {
      // Steps over the leading alpha byte of a 4-byte entry; for 3-byte entries the offset is 0.
      const uint8_t* rgb = p + (entryBytes - 3);
      e.red = rgb[0], e.green = rgb[1], e.blue = rgb[2];
      if (entryBytes == 4 && withAlpha) e.alpha = p[0];
    }
  }
  reader.Skip(uint64_t(count) * entryBytes);
  return true;
}
