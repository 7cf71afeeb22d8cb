/*
 * Recognises an image container, checks its header against the bytes at hand and describes its
 * pixels as states without copying them. NdxgLoadImage picks a loader by the first bytes or the
 * footer; the loader reads its fields through NByteReader or after a size check, and prvAddState
 * validates the layout and appends the state. Palettes are copied into the states, but pixels are
 * found later as pixel base plus pixelOffset, so the image bytes must outlive any use of the
 * states for pixels. Each loader moves the cursor, where it moves it at all, as its last step
 * before success.
 */
#include "Format/Image/NdxgImageLoaders.h"

#include <cstring>
#include <limits>
#include <unordered_map>

#include "Format/NByteReader.h"

namespace {

// Sides and pitch are stored as int32_t, and this bound also keeps the 64-bit products in
// prvAddState from wrapping.
constexpr uint64_t kMaxSide = std::numeric_limits<int32_t>::max();

// Appends a new state of the given layout, or fails when the layout is empty, does not fit the state's
// fields, has a pitch shorter than a row, or has rows reaching past the available bytes (counted from
// where the state's pixels start).
NdxgTLoadImgState* prvAddState(NdxgTLoadImgStateList& states, uint32_t format, uint64_t width, uint64_t height,
                               uint64_t pitch, uint32_t pixelOffset, uint64_t available, bool squareOnly) {
  const uint64_t bytesPerPixel = static_cast<uint64_t>(NdxgBytesPerPixel(format));
  const uint64_t rowBytes = width * bytesPerPixel;
  // The last row needs its pixels but not the rest of its pitch: 3 x 2 pixels of P8 at pitch 4
  // need 4 + 3 = 7 bytes, not 8. The limits on height and pitch stand before the product, so it is
  // at most about 2^62.
  if (!bytesPerPixel || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || pitch > kMaxSide ||
      pitch < rowBytes || (height - 1) * pitch + rowBytes > available)
    return nullptr;
  auto state = std::make_unique<NdxgTLoadImgState>();
  state->format = format;
  state->bitsPerPixel = static_cast<int32_t>(bytesPerPixel * 8);
  state->width = static_cast<int32_t>(width);
  state->height = static_cast<int32_t>(height);
  state->pitch = static_cast<int32_t>(pitch);
  state->pixelOffset = pixelOffset;
  state->ComputeTextureSize(squareOnly);
  states.push_back(std::move(state));
  // The list owns the state; the plain pointer stays good when the list grows, because only the
  // shared pointers move.
  return states.back().get();
}

// Reads the palette at the reader's position straight into the state, so the reader must already
// stand on the first entry.
bool prvReadOwnPalette(NdxgTLoadImgState& state, NByteReader& r, uint32_t count, uint32_t entryBits,
                       NdxgPaletteOrder order, bool withAlpha) {
  state.palette = std::make_unique<NdxgPalette>();
  return NdxgReadPalette(*state.palette, r, count, entryBits, order, withAlpha);
}

// Formats of the bottom-up loaders by bit count; 0 for a count they refuse.
uint32_t prvBmpFormat(uint32_t bits) {
  switch (bits) {
    case 8: return NdxgFmt::P8;
    case 16: return NdxgFmt::R5G6B5;
    case 24: return NdxgFmt::R8G8B8;
    case 32: return NdxgFmt::X8R8G8B8;
    default: return 0;
  }
}

// Differs from prvBmpFormat at 16 bits, where the pixels are X1R5G5B5, and at 32 bits, where the
// fourth byte counts as alpha. The 0 for other counts has no pixel size, which makes prvAddState
// refuse the image.
uint32_t prvTgaFormat(uint32_t bits) {
  switch (bits) {
    case 8: return NdxgFmt::P8;
    case 16: return NdxgFmt::X1R5G5B5;
    case 24: return NdxgFmt::R8G8B8;
    case 32: return NdxgFmt::A8R8G8B8;
    default: return 0;
  }
}

}  // namespace

// Walks a table of sub-image offsets counted from the image start. The cursor stays put, so each
// state carries the full distance to its pixels in pixelOffset.
bool NdxgLoadNdds(NdxgTLoadImgStateList& states, const uint8_t*& cursor, uint32_t size, bool squareOnly) {
  NByteReader r(cursor, size);
  uint32_t count = 0;
  if (!r.Seek(8) || !r.U32(count) || !r.Has(uint64_t(count) * 4)) return false;
  // A second reader keeps its place in the offset table while r jumps between sub-images. The
  // table was checked as a whole above, so the reads from it cannot run out.
  NByteReader offsets = r;
  // Frames may reuse a sub-image: those at one offset share its state (and palette), so what is decoded
  // follows the distinct sub-images, not the number of frames.
  std::unordered_map<uint32_t, std::shared_ptr<NdxgTLoadImgState>> decoded;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = 0, format = 0, width = 0, height = 0, pitch = 0;
    offsets.U32(offset);
    const auto known = decoded.find(offset);
    if (known != decoded.end()) {
      states.push_back(known->second);
      continue;
    }
    if (!r.Seek(offset) || !r.U32(format) || !r.U32(width) || !r.U32(height) || !r.U32(pitch)) return false;
    const bool paletted = format == NdxgFmt::P8;
    // Without this test the pixel start could lie past the end, and size - pixels below would wrap
    // to a huge available length.
    if (paletted && !r.Has(1024)) return false;
    // The 16-byte sub-image header is followed by 256 four-byte entries if paletted: at offset 64
    // the pixels start at 80, or at 1104 with a palette.
    const uint64_t pixels = r.Position() + (paletted ? 1024 : 0);
    // The range runs from 21 to 26, so R8G8B8 (20) is refused here although prvAddState would take
    // it.
    const bool listed = format == NdxgFmt::P8 || (format >= NdxgFmt::A8R8G8B8 && format <= NdxgFmt::A4R4G4B4);
    NdxgTLoadImgState* state =
        listed ? prvAddState(states, format, width, height, pitch, static_cast<uint32_t>(pixels), size - pixels,
                             squareOnly)
               : nullptr;
    if (!state) return false;
    // r still stands right behind the sub-image header, where the palette begins.
    if (paletted && !prvReadOwnPalette(*state, r, 256, 32, NdxgPaletteOrder::LittleEndian, true)) return false;
    decoded.emplace(offset, states.back());
  }
  return true;
}

bool NdxgLoadBmp(NdxgTLoadImgStateList& states, const uint8_t*& cursor, uint32_t size, bool squareOnly) {
  NByteReader r(cursor, size);
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  uint32_t paletteCount = 0;
  // Bit count, palette size and sides are picked from fixed places in a 54-byte header. A negative
  // height is refused.
  if (!r.Seek(18) || !r.I32(width) || !r.I32(height) || !r.Seek(28) || !r.U16(bits) || !r.Seek(46) ||
      !r.U32(paletteCount) || !r.Seek(54) || width < 0 || height < 0)
    return false;
  const uint32_t format = prvBmpFormat(bits);
  // Holds the palette until the state exists: the state can be checked only once the palette has
  // been read and r.Remaining() counts just the pixel bytes.
  NdxgTLoadImgState scratch;
  if (format == NdxgFmt::P8) {
    // The palette comes first; the rows follow the entries read.
    scratch.palette = std::make_unique<NdxgPalette>();
    // A count of 0 reads 256 entries. With 16 entries the rows start at 54 + 64 = 118. The fourth
    // byte of an entry is ignored and alpha becomes 255.
    if (!NdxgReadPalette(*scratch.palette, r, paletteCount, 32, NdxgPaletteOrder::LittleEndian, false)) return false;
  }
  const uint64_t rowBytes = uint64_t(width) * static_cast<uint64_t>(NdxgBytesPerPixel(format));
  NdxgTLoadImgState* state =
      prvAddState(states, format, uint32_t(width), uint32_t(height), rowBytes, 0, r.Remaining(), squareOnly);
  if (!state) return false;
  state->palette = std::move(scratch.palette);
  state->bottomUp = true;
  // The cursor lands on the first stored row, which is why pixelOffset was given as 0.
  cursor += r.Position();
  return true;
}

bool NdxgLoadTga(NdxgTLoadImgStateList& states, const uint8_t*& cursor, uint32_t size, bool squareOnly) {
  // Covers the direct reads of h[0] to h[17] below as well as the Seek(18), whose result is not
  // tested.
  if (size < 18) return false;
  const uint8_t* h = cursor;
  const uint8_t type = h[2];
  const uint8_t entryBits = h[7];
  const uint32_t width = h[12] | (h[13] << 8);
  const uint32_t height = h[14] | (h[15] << 8);
  const uint32_t format = prvTgaFormat(h[16]);
  // In the TGA format these are the uncompressed colour-mapped and true-colour types.
  if (type != 1 && type != 2) return false;
  NByteReader r(cursor, size);
  r.Seek(18);
  NdxgTLoadImgState scratch;
  if (format == NdxgFmt::P8) {
    scratch.palette = std::make_unique<NdxgPalette>();
    // Takes 256 entries from byte 18 on; with 24-bit entries the pixels start at 18 + 768 = 786.
    // An entry size other than 24 or 32 fails.
    if (!NdxgReadPalette(*scratch.palette, r, 256, entryBits, NdxgPaletteOrder::LittleEndian, true)) return false;
  }
  const uint64_t rowBytes = uint64_t(width) * static_cast<uint64_t>(NdxgBytesPerPixel(format));
  NdxgTLoadImgState* state = prvAddState(states, format, width, height, rowBytes, 0, r.Remaining(), squareOnly);
  if (!state) return false;
  state->palette = std::move(scratch.palette);
  state->bottomUp = true;
  cursor += r.Position();
  return true;
}

// Produces one state for each palette the map uses, in rising palette number, all over the same
// pixels. Header fields are big-endian. An empty map succeeds and appends nothing.
bool NdxgLoadZdw(NdxgTLoadImgStateList& states, const uint8_t*& cursor, uint32_t size, bool squareOnly) {
  NByteReader r(cursor, size);
  uint16_t bits = 0, pitch = 0, height = 0, width = 0, mapA = 0, mapB = 0;
  uint32_t pixelOffset = 0, mapOffset = 0, paletteOffset = 0;
  if (!r.Seek(8) || !r.U16BE(bits) || !r.U32BE(pixelOffset) || !r.U16BE(pitch) || !r.Seek(20) ||
      !r.U16BE(height) || !r.U16BE(width) || !r.U32BE(mapOffset) || !r.Seek(34) || !r.U16BE(mapA) ||
      !r.U16BE(mapB) || !r.U32BE(paletteOffset))
    return false;
  // The offset test keeps size - pixelOffset below from wrapping.
  if (bits != 8 || pixelOffset > size) return false;

  // The map only tells which palettes occur; a dimension A below 1 gives an empty map.
  const int32_t rows = static_cast<int16_t>(mapA);
  const uint64_t mapBytes = rows > 0 ? uint64_t(rows) * mapB : 0;
  if (!r.Seek(mapOffset) || !r.Has(mapBytes)) return false;
  bool used[16] = {};
  for (uint64_t i = 0; i < mapBytes; ++i) {
    const uint8_t p = r.Here()[i];
    // Palette numbers index used, which has 16 places.
    if (p > 15) return false;
    used[p] = true;
  }

  for (uint32_t p = 0; p < 16; ++p) {
    if (!used[p]) continue;
    NdxgTLoadImgState* state =
        prvAddState(states, NdxgFmt::P8, width, height, pitch, 0, size - pixelOffset, squareOnly);
    // Palettes lie 1024 bytes apart: a map holding 0 and 3 gives two states, with palettes at
    // paletteOffset and paletteOffset + 3072.
    if (!state || !r.Seek(uint64_t(paletteOffset) + 1024 * p) ||
        !prvReadOwnPalette(*state, r, 256, 32, NdxgPaletteOrder::BigEndian, true))
      return false;
  }
  cursor += pixelOffset;
  return true;
}

bool NdxgLoadImage(NdxgTLoadImgStateList& states, const uint8_t*& pixelBase, const uint8_t* data, uint32_t size,
                   bool squareOnly) {
  pixelBase = data;
  if (!data) return false;
  // The three magics are tried before TGA, whose test on a zero first byte is much weaker. Once a
  // container is recognised, its loader's failure is final and no other loader is tried.
  if (size >= 4 && std::memcmp(data, "NDDS", 4) == 0) return NdxgLoadNdds(states, pixelBase, size, squareOnly);
  if (size >= 2 && std::memcmp(data, "BM", 2) == 0) return NdxgLoadBmp(states, pixelBase, size, squareOnly);
  if (size >= 4 && std::memcmp(data, "ZDW.", 4) == 0) return NdxgLoadZdw(states, pixelBase, size, squareOnly);
  // A TGA image has no magic of its own: its footer names it, or its first byte (the image-ID length) is 0.
  // Data shorter than the 18-byte TGA header can be none of the four.
  if (size >= 18 && (std::memcmp(data + size - 18, "TRUEVISION", 10) == 0 || data[0] == 0))
    return NdxgLoadTga(states, pixelBase, size, squareOnly);
  return false;
}
