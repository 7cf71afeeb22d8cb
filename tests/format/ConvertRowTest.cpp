#include <gtest/gtest.h>

#include <cmath>

#include "Format/Image/NdxgConvertRow.h"

namespace {

NdxgTLoadImgState State(uint32_t format, int32_t width) {
  NdxgTLoadImgState s;
  s.format = format;
  s.bitsPerPixel = NdxgBytesPerPixel(format) * 8;
  s.width = width;
  s.height = 1;
  s.pitch = width * NdxgBytesPerPixel(format);
  return s;
}

// One 16-bit pixel converted to A8R8G8B8, as 0xAARRGGBB.
uint32_t Convert16(uint32_t format, uint16_t v) {
  const NdxgTLoadImgState s = State(format, 1);
  const uint8_t src[2] = {uint8_t(v), uint8_t(v >> 8)};
  uint8_t dst[4] = {};
  uint8_t* d = dst;
  const uint8_t* p = src;
  EXPECT_TRUE(ConvertRow(s, NdxgFmt::A8R8G8B8, nullptr, d, p));
  return uint32_t(dst[0]) | dst[1] << 8 | dst[2] << 16 | uint32_t(dst[3]) << 24;
}

TEST(ConvertRow, SixteenBitSources) {
  struct Case {
    uint32_t format;
    uint16_t value;
    uint32_t argb;
  };
  const Case cases[] = {
      {NdxgFmt::R5G6B5, 0xFFFF, 0xFFFFFFFF},   {NdxgFmt::R5G6B5, 0x0841, 0xFF080808},
      {NdxgFmt::R5G6B5, 0xF800, 0xFFFF0000},   {NdxgFmt::X1R5G5B5, 0x7FFF, 0xFFFFFFFF},
      {NdxgFmt::X1R5G5B5, 0x03E0, 0xFF00FF00}, {NdxgFmt::A1R5G5B5, 0x7C00, 0x00FF0000},
      {NdxgFmt::A1R5G5B5, 0x8000, 0xFF000000}, {NdxgFmt::A4R4G4B4, 0x8F00, 0x88FF0000},
      {NdxgFmt::A4R4G4B4, 0x0000, 0x00000000},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert16(c.format, c.value), c.argb) << std::hex << c.value;
}

TEST(ConvertRow, ChannelsSpanTheFullByte) {
  // Every channel value c of n bits becomes the nearest byte to c x 255 / (2^n - 1).
  auto expected = [](uint32_t c, uint32_t bits) { return uint32_t(std::lround(c * 255.0 / ((1u << bits) - 1))); };
  for (uint32_t c = 0; c < 64; ++c) {
    const uint32_t green6 = (Convert16(NdxgFmt::R5G6B5, uint16_t(c << 5)) >> 8) & 0xFF;
    EXPECT_EQ(green6, expected(c, 6)) << c;
    if (c < 32) {
      EXPECT_EQ(Convert16(NdxgFmt::R5G6B5, uint16_t(c)) & 0xFF, expected(c, 5)) << c;
    }
    if (c < 16) {
      EXPECT_EQ(Convert16(NdxgFmt::A4R4G4B4, uint16_t(c << 12)) >> 24, c * 17) << c;
    }
  }
}

TEST(ConvertRow, ToA4R4G4B4AndPointerAdvance) {
  // 24-bit sources are opaque; 32-bit sources keep their alpha's top nibble.
  const uint8_t rgb[6] = {0x10, 0x20, 0x30, 0xFF, 0xEE, 0xDD};  // blue, green, red x 2
  uint8_t out[4] = {};
  uint8_t* d = out;
  const uint8_t* s = rgb;
  ASSERT_TRUE(ConvertRow(State(NdxgFmt::R8G8B8, 2), NdxgFmt::A4R4G4B4, nullptr, d, s));
  EXPECT_EQ(d, out + 4);
  EXPECT_EQ(s, rgb + 6);
  EXPECT_EQ(out[0] | out[1] << 8, 0xF321);
  EXPECT_EQ(out[2] | out[3] << 8, 0xFDEF);

  const uint8_t bgra[4] = {0x10, 0x20, 0x30, 0x7F};
  d = out, s = bgra;
  ASSERT_TRUE(ConvertRow(State(NdxgFmt::A8R8G8B8, 1), NdxgFmt::A4R4G4B4, nullptr, d, s));
  EXPECT_EQ(out[0] | out[1] << 8, 0x7321);

  NdxgPalette palette{};
  palette[3] = {0x11, 0x22, 0x33, 0x44};
  const uint8_t index = 3;
  d = out, s = &index;
  ASSERT_TRUE(ConvertRow(State(NdxgFmt::P8, 1), NdxgFmt::X8R8G8B8, &palette, d, s));
  EXPECT_EQ(out[0], 0x33);
  EXPECT_EQ(out[2], 0x11);
  EXPECT_EQ(out[3], 0x44);
}

TEST(ConvertRow, RefusesWhatItCannotConvert) {
  uint8_t buf[8] = {};
  uint8_t* d = buf;
  const uint8_t* s = buf;
  EXPECT_FALSE(ConvertRow(State(NdxgFmt::A8R8G8B8, 1), NdxgFmt::R5G6B5, nullptr, d, s));
  EXPECT_FALSE(ConvertRow(State(NdxgFmt::P8, 1), NdxgFmt::A8R8G8B8, nullptr, d, s));
  EXPECT_FALSE(ConvertRow(State(0x31545844u, 1), NdxgFmt::A8R8G8B8, nullptr, d, s));
  EXPECT_EQ(d, buf);
  EXPECT_EQ(s, buf);
}

TEST(WriteTextureRows, BottomUpRowsAndClearedRest) {
  // Two rows of two 24-bit pixels, stored bottom row first.
  const uint8_t rows[12] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  NdxgTLoadImgState s = State(NdxgFmt::R8G8B8, 2);
  s.height = 2;
  s.bottomUp = true;
  std::vector<uint8_t> level(4 * 8 * 3, 0xCC);  // pitch of 8 pixels, 3 rows
  ASSERT_TRUE(NdxgWriteTextureRows(s, rows, NdxgFmt::A8R8G8B8, level.data(), 32, 3));
  EXPECT_EQ(level[0], 3);       // top row is the last stored row
  EXPECT_EQ(level[4], 4);
  EXPECT_EQ(level[32], 1);
  EXPECT_EQ(level[3], 255);     // opaque
  EXPECT_EQ(level[8], 0);       // right of the image
  EXPECT_EQ(level[64], 0);      // below the image

  // A level too narrow or too short for the image is refused untouched.
  std::vector<uint8_t> small(4 * 8, 0xCC);
  EXPECT_FALSE(NdxgWriteTextureRows(s, rows, NdxgFmt::A8R8G8B8, small.data(), 32, 1));
  EXPECT_FALSE(NdxgWriteTextureRows(s, rows, NdxgFmt::A8R8G8B8, small.data(), 4, 8));
  EXPECT_FALSE(NdxgWriteTextureRows(s, rows, NdxgFmt::R5G6B5, level.data(), 32, 3));
  EXPECT_EQ(small[0], 0xCC);

  // Its own format is copied unchanged.
  std::vector<uint8_t> same(3 * 8 * 2, 0xCC);
  ASSERT_TRUE(NdxgWriteTextureRows(s, rows, NdxgFmt::R8G8B8, same.data(), 24, 2));
  EXPECT_EQ(std::vector<uint8_t>(same.begin(), same.begin() + 6), std::vector<uint8_t>(rows + 6, rows + 12));
}

}  // namespace
