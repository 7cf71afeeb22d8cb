#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class NcmpKind { Stored, RunLength, Lz };  // "NCNC", "NCRL", "NCLZ"

// Packs bytes into an NCMP container of the given kind. Run-length and LZ coding work on elements of
// elementWidth bytes (1, 2 or 4); a width that does not divide the size is lowered to one that does.
std::vector<uint8_t> EncodeNcmp(const void* data, size_t size, NcmpKind kind, uint32_t elementWidth = 1);
inline std::vector<uint8_t> EncodeNcmp(const std::vector<uint8_t>& bytes, NcmpKind kind,
                                       uint32_t elementWidth = 1) {
  return EncodeNcmp(bytes.data(), bytes.size(), kind, elementWidth);
}
// A top-down image of 0xAARRGGBB pixels as a 32-bit BMP (what both the host's bitmap holder and the
// image loaders read), packed into an NCMP container of the given kind.
std::vector<uint8_t> EncodeNcmp(int32_t width, int32_t height, const uint32_t* argb, NcmpKind kind);
// An image file (BMP or "NDDS") packed with elements of one pixel of its format: the file gets zero bytes
// at its end up to a whole number of pixels (the readers ignore bytes past the pixels), so that flat colour
// makes runs, and whichever of the run-length and LZ codings is smaller is kept.
std::vector<uint8_t> EncodeNcmpImage(const std::vector<uint8_t>& image);
// The decoded size an NCMP container promises; 0 for anything shorter than its header.
uint32_t NcmpDecodedSize(const std::vector<uint8_t>& container);
