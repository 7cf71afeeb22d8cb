/*
 * Builds a BMP file in memory: a 54-byte header, then the pixel rows in reverse order as blue,
 * green, red.
 */
#include "DirectX/Graphics/NdxgScreenShotImage.h"

namespace {
// BMP numbers are little-endian; writing byte by byte also avoids unaligned stores.
void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, v);
  PutU16(p + 2, v >> 16);
}
}  // namespace

std::vector<uint8_t> NdxgBuildScreenShotBmp(const uint8_t* rows, uint32_t pitch, int32_t width, int32_t height,
                                            NdxgShotPixel kind) {
  std::vector<uint8_t> file;
  // The size limit keeps the 32-bit sums below from overflowing: 32768 x 32768 needs 3221225472
  // bytes of pixels.
  if (!rows || width <= 0 || height <= 0 || width > 32768 || height > 32768) return file;
  // A width of 5 takes 15 bytes, filled to 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  // The zero fill supplies the row padding and the header fields not set below.
  file.assign(54 + static_cast<size_t>(imageBytes), 0);
  uint8_t* h = file.data();
  h[0] = 'B';
  h[1] = 'M';
  PutU32(h + 2, 54 + imageBytes);
  PutU32(h + 10, 54);
  PutU32(h + 14, 40);
  PutU32(h + 18, static_cast<uint32_t>(width));
  PutU32(h + 22, static_cast<uint32_t>(height));
  PutU16(h + 26, 1);
  PutU16(h + 28, 24);
  PutU32(h + 34, imageBytes);
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* src = rows + static_cast<size_t>(r) * pitch;
    uint8_t* dst = h + 54 + static_cast<size_t>(height - 1 - r) * rowBytes;
    for (int32_t x = 0; x < width; ++x, dst += 3) {
      if (kind == NdxgShotPixel::kBgrx32) {
        dst[0] = src[x * 4];
        dst[1] = src[x * 4 + 1];
        dst[2] = src[x * 4 + 2];
      } else {
        const uint32_t v = static_cast<uint32_t>(src[x * 2]) | static_cast<uint32_t>(src[x * 2 + 1]) << 8;
        // Each channel moves to the top of its byte with zeros below, so full red or blue gives
        // 248 and full green 252.
        dst[0] = static_cast<uint8_t>((v << 3) & 0xF8);
        dst[1] = static_cast<uint8_t>((v >> 3) & 0xFC);
        dst[2] = static_cast<uint8_t>((v >> 8) & 0xF8);
      }
    }
  }
  return file;
}
