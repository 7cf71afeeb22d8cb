#include <gtest/gtest.h>

#include "../support/AllocationWatch.h"
#include "FormatTestUtil.h"
#include "ImageEncode.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Loaded {
  bool ok = false;
  NdxgTLoadImgStateList states;
  size_t baseOffset = 0;  // pixel base, counted from the image start
};

Loaded Load(const Bytes& image, bool squareOnly = false) {
  ExactBuffer data(image);
  Loaded l;
  const uint8_t* base = nullptr;
  l.ok = NdxgLoadImage(l.states, base, data.Data(), data.Size(), squareOnly);
  l.baseOffset = base ? size_t(base - data.Data()) : 0;
  return l;
}

void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

std::vector<uint32_t> Gradient(int w, int h) {
  std::vector<uint32_t> p(size_t(w) * h);
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint32_t(0x10203040u + i * 0x01030507u);
  return p;
}

TEST(ImageLoaders, TextureSizeRule) {
  const std::pair<int32_t, int32_t> sides[] = {{0, 8},     {1, 8},       {8, 8},       {9, 16},
                                               {30, 32},   {100, 128},   {1025, 2048}, {2048, 2048},
                                               {2049, 2049}, {5000, 5000}};
  for (const auto& s : sides) EXPECT_EQ(NdxgTextureSize(s.first), s.second) << s.first;
  NdxgTLoadImgState state;
  state.width = 100, state.height = 30;
  state.ComputeTextureSize(false);
  EXPECT_EQ(state.textureWidth, 128);
  EXPECT_EQ(state.textureHeight, 32);
  state.ComputeTextureSize(true);
  EXPECT_EQ(state.textureWidth, 128);
  EXPECT_EQ(state.textureHeight, 128);
}

TEST(ImageLoaders, Bmp24Of3x2) {
  const Loaded l = Load(EncodeBmp(3, 2, Gradient(3, 2).data(), 24));
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.states.size(), 1u);
  const NdxgTLoadImgState& s = *l.states[0];
  EXPECT_EQ(s.format, NdxgFmt::R8G8B8);
  EXPECT_EQ(s.bitsPerPixel, 24);
  EXPECT_EQ(s.pitch, 9);
  EXPECT_TRUE(s.bottomUp);
  EXPECT_EQ(s.textureWidth, 8);
  EXPECT_EQ(s.textureHeight, 8);
  EXPECT_EQ(l.baseOffset, 54u);
  EXPECT_EQ(s.pixelOffset, 0u);
}

TEST(ImageLoaders, Bmp8PaletteCount) {
  const uint8_t indices[4] = {0, 1, 1, 0};
  // A count of 0 means 256 entries; the rows follow them.
  Bytes full = EncodeBmp8(2, 2, indices, std::vector<uint32_t>(256, 0xFF112233u));
  PutU32(full, 46, 0);
  Loaded l = Load(full);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.baseOffset, 54u + 1024u);
  EXPECT_EQ(l.states[0]->format, NdxgFmt::P8);
  ASSERT_TRUE(l.states[0]->palette);
  EXPECT_EQ((*l.states[0]->palette)[255].red, 0x11);

  // Two entries: the rows start after them, and the entries past the count are empty.
  l = Load(EncodeBmp8(2, 2, indices, {0x80FF0000u, 0x0000FF00u}));
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.baseOffset, 54u + 8u);
  const NdxgPalette& p = *l.states[0]->palette;
  // BMP entries carry no alpha: every entry read is opaque.
  EXPECT_EQ(p[0].red, 0xFF);
  EXPECT_EQ(p[0].alpha, 255);
  EXPECT_EQ(p[1].green, 0xFF);
  EXPECT_EQ(p[1].alpha, 255);
  EXPECT_EQ(p[2].alpha, 0);

  // More than 256 entries do not fit a palette.
  Bytes tooMany = EncodeBmp8(2, 2, indices, std::vector<uint32_t>(256, 0));
  tooMany.insert(tooMany.begin() + 54 + 1024, 4, 0);
  PutU32(tooMany, 46, 257);
  EXPECT_FALSE(Load(tooMany).ok);
}

TEST(ImageLoaders, BmpRefusals) {
  const std::vector<uint32_t> px = Gradient(4, 2);
  Bytes depth4 = EncodeBmp(4, 2, px.data(), 32);
  depth4[28] = 4;
  EXPECT_FALSE(Load(depth4).ok);
  Bytes negative = EncodeBmp(4, 2, px.data(), 32);
  PutU32(negative, 22, uint32_t(-2));
  EXPECT_FALSE(Load(negative).ok);
  Bytes wide = EncodeBmp(4, 2, px.data(), 32);
  PutU32(wide, 18, 0x40000001u);  // rows far past the data, and 4 x width overflows 32 bits
  EXPECT_FALSE(Load(wide).ok);
}

TEST(ImageLoaders, TgaTypesAndColourMaps) {
  const std::vector<uint32_t> px = Gradient(4, 3);
  Bytes rle = EncodeTga(4, 3, px.data(), 32, true);
  rle[2] = 10;
  EXPECT_FALSE(Load(rle).ok);

  Loaded l = Load(EncodeTga(4, 3, px.data(), 24, false));
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.states[0]->format, NdxgFmt::R8G8B8);
  EXPECT_EQ(l.baseOffset, 18u);

  const uint8_t indices[12] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  const std::vector<uint32_t> palette = {0x80102030u, 0xFF405060u, 0x00708090u, 0xFFFFFFFFu};
  l = Load(EncodeTga8(4, 3, indices, palette, 32, true));
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.baseOffset, 18u + 1024u);
  EXPECT_EQ((*l.states[0]->palette)[0].alpha, 0x80);  // TGA map entries keep their alpha
  l = Load(EncodeTga8(4, 3, indices, palette, 24, true));
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.baseOffset, 18u + 768u);
  EXPECT_EQ((*l.states[0]->palette)[0].alpha, 255);

  Bytes entry16 = EncodeTga8(4, 3, indices, palette, 24, true);
  entry16[7] = 16;
  EXPECT_FALSE(Load(entry16).ok);
}

TEST(ImageLoaders, ContainerRecognition) {
  const std::vector<uint32_t> px = Gradient(2, 2);
  // The footer names a TGA image even when its image-ID byte is not 0.
  Bytes named = EncodeTga(2, 2, px.data(), 32, true);
  named[0] = 0;
  EXPECT_TRUE(Load(named).ok);
  Bytes withId = EncodeTga(2, 2, px.data(), 32, true);
  withId[0] = 5;
  EXPECT_TRUE(Load(withId).ok);
  Bytes anonymous = EncodeTga(2, 2, px.data(), 32, false);
  anonymous[0] = 5;
  EXPECT_FALSE(Load(anonymous).ok);
  // Data shorter than the TGA footer and header is refused without reading before its start.
  for (size_t n = 0; n < 18; ++n) EXPECT_FALSE(Load(Bytes(n, 0)).ok) << n;
}

// A "ZDW." image of 3 x 2 pixels whose map names the given palettes; palette p maps index i to
// 0xFF000000 | p << 16 | i.
ZdwImage Zdw(std::vector<uint8_t> map) {
  ZdwImage z;
  z.width = 3, z.height = 2;
  z.indices = {0, 1, 2, 3, 4, 5};
  z.palettes.resize(16);
  for (uint32_t p = 0; p < 16; ++p)
    for (uint32_t i = 0; i < 256; ++i) z.palettes[p].push_back(0xFF000000u | p << 16 | i);
  z.paletteMap = std::move(map);
  return z;
}

TEST(ImageLoaders, ZdwFramesFollowThePalettesInUse) {
  const auto frames = DecodeFrames(EncodeZdw(Zdw({3, 1, 3, 3})));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0][0], 0xFF010000u);
  EXPECT_EQ(frames[0][5], 0xFF010005u);
  EXPECT_EQ(frames[1][4], 0xFF030004u);

  Bytes depth4 = EncodeZdw(Zdw({1}));
  depth4[9] = 4;
  EXPECT_FALSE(Load(depth4).ok);
  // Palette numbers above 15 name no palette of the block.
  EXPECT_FALSE(Load(EncodeZdw(Zdw({1, 16}))).ok);
  EXPECT_FALSE(Load(EncodeZdw(Zdw({255}))).ok);
}

TEST(ImageLoaders, NddsSubImagesInOrder) {
  std::vector<NddsSubImage> subs;
  for (uint32_t i = 0; i < 3; ++i) {
    const std::vector<uint32_t> px(size_t(i + 1) * 2, 0xFF000000u | i);
    subs.push_back(NddsFromArgb(i + 1, 2, px.data()));
  }
  const Bytes image = EncodeNdds(subs);
  Loaded l = Load(image);
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.states.size(), 3u);
  EXPECT_EQ(l.baseOffset, 0u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(l.states[i]->width, int32_t(i + 1));
    EXPECT_FALSE(l.states[i]->bottomUp);
    const uint8_t* at = image.data() + l.states[i]->pixelOffset;
    EXPECT_EQ(at[0], i);  // blue byte of sub-image i's first pixel
  }

  subs[1].format = 0x31545844u;  // DXT1
  EXPECT_FALSE(Load(EncodeNdds(subs)).ok);
  // A pitch shorter than a row is refused.
  subs[1] = NddsFromArgb(2, 2, Gradient(2, 2).data());
  subs[1].pitch = 4;
  EXPECT_FALSE(Load(EncodeNdds(subs)).ok);
  // A sub-image offset past the data is refused.
  Bytes far = image;
  PutU32(far, 12, uint32_t(image.size()));
  EXPECT_FALSE(Load(far).ok);
}

TEST(ImageLoaders, NddsFramesAtOneOffsetShareOneDecodedImage) {
  // 100,000 frames naming one 1 x 1 paletted sub-image, and a last frame naming a second one.
  constexpr uint32_t kFrames = 100000;
  const uint32_t first = 12 + 4 * (kFrames + 1);
  const uint32_t second = first + 16 + 1024 + 1;
  Bytes image = {'N', 'D', 'D', 'S', 0, 0, 0, 0, 0, 0, 0, 0};
  PutU32(image, 8, kFrames + 1);
  image.resize(second + 16 + 1024 + 1);
  for (uint32_t i = 0; i <= kFrames; ++i) PutU32(image, 12 + 4 * i, i < kFrames ? first : second);
  for (uint32_t at : {first, second}) {
    PutU32(image, at, NdxgFmt::P8);
    for (uint32_t field = 1; field < 4; ++field) PutU32(image, at + 4 * field, 1);
  }
  const AllocationWatch watch;
  Loaded l = Load(image);
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.states.size(), kFrames + 1);
  EXPECT_EQ(l.states[0].use_count(), long(kFrames));
  EXPECT_NE(l.states[kFrames], l.states[0]);
  ASSERT_TRUE(l.states[kFrames]->palette);
  // Two palettes and the frame list, not a palette per frame (100 MiB).
  if (AllocationWatch::Available()) {
    EXPECT_LT(watch.PeakBytes(), 8u << 20);
  }
}

TEST(ImageLoaders, NddsRowsWiderThanTheTextureWriteOnlyTheImage) {
  // 8 pixels wide with 4096 bytes between rows: a texture row of 8 pixels holds 32 bytes.
  NddsSubImage s;
  s.width = 8, s.height = 3, s.pitch = 4096;
  s.rows.assign(size_t(s.pitch) * s.height, 0xAB);
  const Bytes image = EncodeNdds({s});
  Loaded l = Load(image);
  ASSERT_TRUE(l.ok);
  const NdxgTLoadImgState& state = *l.states[0];
  EXPECT_EQ(state.textureWidth, 8);
  // The level is exactly 8 x 8 pixels, in a block of its own, so that any write past it is caught.
  const uint32_t pitch = uint32_t(state.textureWidth) * 4;
  std::unique_ptr<uint8_t[]> level(new uint8_t[size_t(pitch) * state.textureHeight]);
  ASSERT_TRUE(NdxgWriteTextureRows(state, image.data(), NdxgFmt::A8R8G8B8, level.get(), pitch,
                                   uint32_t(state.textureHeight)));
  for (int y = 0; y < state.textureHeight; ++y)
    EXPECT_EQ(level[size_t(y) * pitch], y < 3 ? 0xAB : 0) << y;
}

TEST(ImageLoaders, EveryEncoderRoundTrips) {
  const int w = 8, h = 5;
  std::vector<uint32_t> argb = Gradient(w, h);
  std::vector<uint32_t> opaque = argb;
  for (uint32_t& c : opaque) c |= 0xFF000000u;
  std::vector<uint8_t> indices(size_t(w) * h);
  std::vector<uint32_t> palette(256);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 7);
  for (uint32_t i = 0; i < 256; ++i) palette[i] = 0x01000000u * (255 - i) | i * 0x010101u;
  std::vector<uint32_t> paletted(indices.size()), palettedOpaque(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    paletted[i] = palette[indices[i]];
    palettedOpaque[i] = palette[indices[i]] | 0xFF000000u;
  }
  NddsSubImage p8;
  p8.format = NdxgFmt::P8, p8.width = w, p8.height = h, p8.pitch = w;
  p8.rows = indices, p8.palette = palette;

  struct Case {
    const char* what;
    Bytes image;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"BMP 32", EncodeBmp(w, h, argb.data(), 32), argb},
      {"BMP 24", EncodeBmp(w, h, argb.data(), 24), opaque},
      {"BMP 8", EncodeBmp8(w, h, indices.data(), palette), palettedOpaque},
      {"TGA 32", EncodeTga(w, h, argb.data(), 32, true), argb},
      {"TGA 24", EncodeTga(w, h, argb.data(), 24, false), opaque},
      {"TGA 8 with 32-bit map", EncodeTga8(w, h, indices.data(), palette, 32, true), paletted},
      {"TGA 8 with 24-bit map", EncodeTga8(w, h, indices.data(), palette, 24, false), palettedOpaque},
      {"NDDS A8R8G8B8", EncodeNdds({NddsFromArgb(w, h, argb.data())}), argb},
      {"NDDS P8", EncodeNdds({p8}), paletted},
  };
  for (const Case& c : cases) {
    const auto frames = DecodeFrames(c.image);
    ASSERT_EQ(frames.size(), 1u) << c.what;
    EXPECT_EQ(frames[0], c.expected) << c.what;
  }
}

}  // namespace
