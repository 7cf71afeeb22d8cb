/*
 * Turns the pixel rows a state describes into the rows of a texture level. NdxgWriteTextureRows
 * checks sizes and formats once, clears the level and walks the rows, copying each unchanged or
 * handing it to ConvertRow. Unless source and target both use four bytes, ConvertRow brings each
 * pixel into one common form, an 8-bit red, green, blue, alpha entry, and packs that for the
 * target.
 */
#include "Format/Image/NdxgConvertRow.h"

#include <cstring>

namespace {

// A channel of n bits widened to 8 so that 0 stays 0 and the largest value becomes 255: shifted to the
// top of the byte, plus the shifted value's share of the bits left empty, rounded to nearest.
uint8_t prvWiden(uint32_t channel, uint32_t bits) {
  // With 5 bits, channel 16 gives v = 128, largest = 248 and fill = 7; the share is (1792 + 248) /
  // 496 = 4, so the result is 132.
  const uint32_t v = channel << (8 - bits);
  const uint32_t largest = ((1u << bits) - 1) << (8 - bits);
  const uint32_t fill = (1u << (8 - bits)) - 1;
  return static_cast<uint8_t>(v + (2 * v * fill + largest) / (2 * largest));
}

// Reads one pixel of the source as red, green, blue, alpha.
NdxgPaletteEntry prvReadPixel(uint32_t format, const NdxgPalette* palette, const uint8_t* p) {
  // P8 has to leave before the 16-bit read below, because its last pixel may be the last byte of
  // the image.
  if (format == NdxgFmt::P8) return (*palette)[p[0]];
  if (format == NdxgFmt::R8G8B8) return {p[2], p[1], p[0], 255};
  if (NdxgBytesPerPixel(format) == 4) return {p[2], p[1], p[0], p[3]};
  const uint32_t v16 = p[0] | (p[1] << 8);
  switch (format) {
    case NdxgFmt::R5G6B5:
      return {prvWiden(v16 >> 11, 5), prvWiden((v16 >> 5) & 63, 6), prvWiden(v16 & 31, 5), 255};
    case NdxgFmt::X1R5G5B5:
    case NdxgFmt::A1R5G5B5: {
      const uint8_t alpha = format == NdxgFmt::X1R5G5B5 || (v16 & 0x8000) ? 255 : 0;
      return {prvWiden((v16 >> 10) & 31, 5), prvWiden((v16 >> 5) & 31, 5), prvWiden(v16 & 31, 5), alpha};
    }
    default:  // A4R4G4B4
      return {prvWiden((v16 >> 8) & 15, 4), prvWiden((v16 >> 4) & 15, 4), prvWiden(v16 & 15, 4),
              prvWiden(v16 >> 12, 4)};
  }
}

bool prvIsWide(uint32_t target) { return target == NdxgFmt::A8R8G8B8 || target == NdxgFmt::X8R8G8B8; }

bool prvCanConvert(uint32_t format, uint32_t target, const NdxgPalette* palette) {
  // prvReadPixel dereferences the palette for P8 without a test of its own, so a missing one must
  // be refused here.
  if (!NdxgBytesPerPixel(format) || (format == NdxgFmt::P8 && !palette)) return false;
  return prvIsWide(target) || target == NdxgFmt::A4R4G4B4;
}

}  // namespace

bool ConvertRow(const NdxgTLoadImgState& state, uint32_t target, const NdxgPalette* palette, uint8_t*& dest,
                const uint8_t*& src) {
  if (!prvCanConvert(state.format, target, palette)) return false;
  const int32_t srcBytes = NdxgBytesPerPixel(state.format);
  const bool wide = prvIsWide(target);
  const size_t count = state.width > 0 ? static_cast<size_t>(state.width) : 0;
  // The two four-byte layouts store their channels in the same order, so the row is copied whole,
  // fourth byte included.
  if (wide && srcBytes == 4) {
    std::memcpy(dest, src, count * 4);
    dest += count * 4;
    src += count * 4;
    return true;
  }
  for (size_t i = 0; i < count; ++i, src += srcBytes) {
    const NdxgPaletteEntry c = prvReadPixel(state.format, palette, src);
    if (wide) {
      dest[0] = c.blue, dest[1] = c.green, dest[2] = c.red, dest[3] = c.alpha;
      dest += 4;
    } else {
      const uint32_t alpha = state.format == NdxgFmt::R8G8B8 ? 15 : c.alpha >> 4;
      // Red 255, green 128, blue 0, alpha 255 pack to 0xFF80, stored low byte first as 80 FF.
      const uint32_t v = alpha << 12 | (c.red >> 4) << 8 | (c.green >> 4) << 4 | c.blue >> 4;
      dest[0] = static_cast<uint8_t>(v), dest[1] = static_cast<uint8_t>(v >> 8);
      dest += 2;
    }
  }
  return true;
}

bool NdxgWriteTextureRows(const NdxgTLoadImgState& state, const uint8_t* pixelBase, uint32_t target, uint8_t* dest,
                          uint32_t destPitch, uint32_t destRows) {
  const bool same = target == state.format;
  // Computed in 64 bits so that a large width cannot wrap and pass the pitch test; a target of
  // unknown size gives 0 and is refused.
  const uint64_t destRowBytes = uint64_t(state.width > 0 ? state.width : 0) * NdxgBytesPerPixel(target);
  if (!pixelBase || !dest || state.width <= 0 || state.height <= 0 || destRowBytes == 0 ||
      destRowBytes > destPitch || uint32_t(state.height) > destRows)
    return false;
  // Tested before the level is cleared, so a refusal leaves dest untouched, and the result of
  // ConvertRow below needs no check.
  if (!same && !prvCanConvert(state.format, target, state.palette.get())) return false;
  std::memset(dest, 0, size_t(destPitch) * destRows);
  const uint8_t* src = pixelBase + state.pixelOffset;
  for (int32_t row = 0; row < state.height; ++row, src += state.pitch) {
    // With height 4 and bottomUp, stored row 0 goes to y = 3 and stored row 3 to y = 0.
    const int32_t y = state.bottomUp ? state.height - 1 - row : row;
    uint8_t* d = dest + size_t(y) * destPitch;
    const uint8_t* s = src;
    if (same)
      std::memcpy(d, s, state.RowBytes());
    else
      ConvertRow(state, target, state.palette.get(), d, s);
  }
  return true;
}
