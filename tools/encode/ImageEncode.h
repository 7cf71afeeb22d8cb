#pragma once
#include <cstdint>
#include <vector>

// Writers of the image containers that the image loaders read. Pixels are given top-down; colours and
// palette entries as 0xAARRGGBB.

// One sub-image of an "NDDS" container: pitch x height bytes of rows in the D3DFORMAT format, and for
// P8 (41) up to 256 palette entries.
struct NddsSubImage {
  uint32_t format = 21;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t pitch = 0;
  std::vector<uint8_t> rows;
  std::vector<uint32_t> palette;
};
// A sub-image in A8R8G8B8 (21).
NddsSubImage NddsFromArgb(uint32_t width, uint32_t height, const uint32_t* argb);
std::vector<uint8_t> EncodeNdds(const std::vector<NddsSubImage>& images);

// A BMP of 24 or 32 bits per pixel, rows bottom-up without fill bytes (keep 24-bit widths a multiple of 4
// for other readers of BMP files).
std::vector<uint8_t> EncodeBmp(int32_t width, int32_t height, const uint32_t* argb, int bits);
// An 8-bit BMP with palette.size() entries (at most 256) in its header and colour table.
std::vector<uint8_t> EncodeBmp8(int32_t width, int32_t height, const uint8_t* indices,
                                const std::vector<uint32_t>& palette);

// An uncompressed TGA (type 2) of 24 or 32 bits, rows bottom-up, optionally with the "TRUEVISION" footer.
std::vector<uint8_t> EncodeTga(int32_t width, int32_t height, const uint32_t* argb, int bits, bool footer);
// A colour-mapped TGA (type 1) with a 256-entry map of 24- or 32-bit entries.
std::vector<uint8_t> EncodeTga8(int32_t width, int32_t height, const uint8_t* indices,
                                const std::vector<uint32_t>& palette, int entryBits, bool footer);

// A "ZDW." image: 8-bit rows, up to 16 palettes, and the palette map naming the palettes in use.
struct ZdwImage {
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint8_t> indices;                // width x height, top row first
  std::vector<std::vector<uint32_t>> palettes;  // palette p at index p; at most 16 of up to 256 entries
  std::vector<uint8_t> paletteMap;             // palette numbers; stored as one row
};
std::vector<uint8_t> EncodeZdw(const ZdwImage& image);
