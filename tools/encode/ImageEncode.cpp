/*
 * Builds NDDS, BMP, TGA and ZDW images in memory from top-down pixels. Each encoder fills its own
 * ByteWriter with header, palette and pixels in file order and returns a copy of the bytes. The
 * BMP and TGA encoders share header and pixel helpers and turn the rows bottom-up, while NDDS and
 * ZDW keep the given row order. Input sizes are not checked, so the pixel arrays must cover width
 * x height.
 */
#include "ImageEncode.h"

#include "ByteWriter.h"

namespace {

// 0x80FF4020 becomes 20 40 FF, followed by 80 only for 32 bits; with 24 bits alpha is dropped.
void prvArgbPixel(ByteWriter& out, uint32_t c, int bits) {
  out.U8(c), out.U8(c >> 8), out.U8(c >> 16);  // blue, green, red
  if (bits == 32) out.U8(c >> 24);
}

// n entries of a palette (missing ones zero) in little-endian colour order of entryBits.
void prvPaletteLE(ByteWriter& out, const std::vector<uint32_t>& palette, size_t n, int entryBits) {
  for (size_t i = 0; i < n; ++i) prvArgbPixel(out, i < palette.size() ? palette[i] : 0, entryBits);
}

void prvBmpHeader(ByteWriter& out, int32_t width, int32_t height, int bits, uint32_t paletteCount,
                  uint32_t pixelBytes) {
  // The file header takes 14 bytes, the info header 40 and each palette entry 4, so 256 entries
  // put the pixels at 54 + 1024 = 1078.
  const uint32_t offset = 54 + 4 * paletteCount;
  out.Text("BM");
  out.U32(offset + pixelBytes);
  out.U32(0);
  out.U32(offset);
  out.U32(40);
  out.U32(uint32_t(width));
  // A positive height tells BMP readers that the bottom row comes first, which is why the encoders
  // count y down.
  out.U32(uint32_t(height));
  out.U16(1);
  out.U16(bits);
  out.U32(0);  // no compression
  out.U32(pixelBytes);
  // Resolution in pixels per metre, about 72 per inch.
  out.U32(2835), out.U32(2835);
  out.U32(paletteCount);
  out.U32(0);
}

void prvTgaHeader(ByteWriter& out, int type, int32_t width, int32_t height, int depth, int entryBits) {
  out.U8(0);  // empty image-ID field
  out.U8(type == 1 ? 1 : 0);
  out.U8(type);
  // First entry, entry count and bits per entry of the colour map; all zero for true-colour
  // images.
  out.U16(0), out.U16(type == 1 ? 256 : 0), out.U8(type == 1 ? entryBits : 0);
  out.U16(0), out.U16(0);
  out.U16(width), out.U16(height);
  out.U8(depth);
  // The low bits give the number of alpha bits. The origin bits stay clear, which means bottom-up
  // rows.
  out.U8(depth == 32 ? 8 : 0);
}

void prvTgaFooter(ByteWriter& out) {
  out.U32(0), out.U32(0);
  // 17 visible characters and the terminating zero make the 18 bytes of the signature.
  out.Raw("TRUEVISION-XFILE.", 18);
}

}  // namespace

NddsSubImage NddsFromArgb(uint32_t width, uint32_t height, const uint32_t* argb) {
  NddsSubImage s;
  s.width = width, s.height = height, s.pitch = width * 4;
  ByteWriter rows;
  // Widening to size_t first keeps the product from overflowing 32 bits.
  for (size_t i = 0; i < size_t(width) * height; ++i) prvArgbPixel(rows, argb[i], 32);
  s.rows = rows.Bytes();
  return s;
}

std::vector<uint8_t> EncodeNdds(const std::vector<NddsSubImage>& images) {
  ByteWriter out;
  out.Text("NDDS");
  out.U32(0);
  out.U32(uint32_t(images.size()));
  const size_t table = out.Size();
  // Reserves one offset per image, because the positions are known only as the images are written.
  // With two images the table starts at 12 and the first patched offset is 12 + 8 = 20.
  out.Zeros(4 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const NddsSubImage& s = images[i];
    out.PatchU32(table + 4 * i, uint32_t(out.Size()));
    out.U32(s.format), out.U32(s.width), out.U32(s.height), out.U32(s.pitch);
    // A P8 image gets a full palette of 256 x 4 bytes, however many entries were given.
    if (s.format == 41) prvPaletteLE(out, s.palette, 256, 32);
    out.Raw(s.rows.data(), s.rows.size());
  }
  return out.Bytes();
}

std::vector<uint8_t> EncodeBmp(int32_t width, int32_t height, const uint32_t* argb, int bits) {
  ByteWriter out;
  prvBmpHeader(out, width, height, bits, 0, uint32_t(width * height * (bits / 8)));
  for (int32_t y = height - 1; y >= 0; --y)
    for (int32_t x = 0; x < width; ++x) prvArgbPixel(out, argb[size_t(y) * width + x], bits);
  return out.Bytes();
}

std::vector<uint8_t> EncodeBmp8(int32_t width, int32_t height, const uint8_t* indices,
                                const std::vector<uint32_t>& palette) {
  ByteWriter out;
  prvBmpHeader(out, width, height, 8, uint32_t(palette.size()), uint32_t(width * height));
  prvPaletteLE(out, palette, palette.size(), 32);
  for (int32_t y = height - 1; y >= 0; --y) out.Raw(indices + size_t(y) * width, size_t(width));
  return out.Bytes();
}

std::vector<uint8_t> EncodeTga(int32_t width, int32_t height, const uint32_t* argb, int bits, bool footer) {
  ByteWriter out;
  prvTgaHeader(out, 2, width, height, bits, 0);
  for (int32_t y = height - 1; y >= 0; --y)
    for (int32_t x = 0; x < width; ++x) prvArgbPixel(out, argb[size_t(y) * width + x], bits);
  if (footer) prvTgaFooter(out);
  return out.Bytes();
}

std::vector<uint8_t> EncodeTga8(int32_t width, int32_t height, const uint8_t* indices,
                                const std::vector<uint32_t>& palette, int entryBits, bool footer) {
  ByteWriter out;
  prvTgaHeader(out, 1, width, height, 8, entryBits);
  // The header announces 256 entries, so a shorter palette must be filled up with zeros or the
  // pixels would start too early.
  prvPaletteLE(out, palette, 256, entryBits);
  for (int32_t y = height - 1; y >= 0; --y) out.Raw(indices + size_t(y) * width, size_t(width));
  if (footer) prvTgaFooter(out);
  return out.Bytes();
}

std::vector<uint8_t> EncodeZdw(const ZdwImage& image) {
  // The sum of the header fields written below; adding or resizing a field must change it, as all
  // three offsets build on it.
  constexpr uint32_t kHeader = 42;
  const uint32_t mapOffset = kHeader;
  const uint32_t paletteOffset = mapOffset + uint32_t(image.paletteMap.size());
  // All 16 palettes of 256 four-byte entries are stored, used or not. A map of 3 bytes gives
  // palettes at 45 and pixels at 45 + 16384 = 16429.
  const uint32_t pixelOffset = paletteOffset + 16 * 1024;
  ByteWriter out;
  out.Text("ZDW.");
  out.U32BE(0);
  out.U16BE(8);
  out.U32BE(pixelOffset);
  // One byte per pixel and no fill bytes make the pitch equal to the width.
  out.U16BE(image.width);  // pitch
  out.U32BE(0);
  out.U16BE(image.height);
  out.U16BE(image.width);
  out.U32BE(mapOffset);
  out.Zeros(6);
  out.U16BE(1);
  out.U16BE(uint32_t(image.paletteMap.size()));
  out.U32BE(paletteOffset);
  // Map, palettes and pixels must follow in this order to land on the offsets in the header.
  out.Raw(image.paletteMap.data(), image.paletteMap.size());
  for (size_t p = 0; p < 16; ++p)
    for (size_t i = 0; i < 256; ++i) {
      const bool given = p < image.palettes.size() && i < image.palettes[p].size();
      out.U32BE(given ? image.palettes[p][i] : 0);  // alpha, red, green, blue
    }
  out.Raw(image.indices.data(), image.indices.size());
  return out.Bytes();
}
