#pragma once
#include <array>
#include <cstdint>

// The Direct3D 9 pixel formats the image loaders deal in, as their D3DFORMAT numbers, so that the loaders
// build without the Direct3D headers.
namespace NdxgFmt {
constexpr uint32_t Unknown = 0;
constexpr uint32_t R8G8B8 = 20;
constexpr uint32_t A8R8G8B8 = 21;
constexpr uint32_t X8R8G8B8 = 22;
constexpr uint32_t R5G6B5 = 23;
constexpr uint32_t X1R5G5B5 = 24;
constexpr uint32_t A1R5G5B5 = 25;
constexpr uint32_t A4R4G4B4 = 26;
constexpr uint32_t P8 = 41;
}  // namespace NdxgFmt

// Bytes per pixel of a format the loaders produce or the row converter writes; 0 for any other.
int32_t NdxgBytesPerPixel(uint32_t format);

// One palette entry in the byte order of PALETTEENTRY: red, green, blue, then alpha in the flags byte.
struct NdxgPaletteEntry {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t alpha;
};
static_assert(sizeof(NdxgPaletteEntry) == 4, "a palette entry is laid out like PALETTEENTRY");

// A palette always has room for 256 entries.
using NdxgPalette = std::array<NdxgPaletteEntry, 256>;
