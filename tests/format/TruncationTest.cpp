/*
 * Checks that a file cut short at any point is refused. Samples builds a small valid file for each
 * format and pairs it with a reader, and the test gives that reader the whole file and then each
 * shorter prefix, down to 0 bytes. The Read functions bring the decoders to one signature and
 * return true only if everything they try succeeds. A new sample must not end in bytes its reader
 * can do without, because the cut that drops them would then be accepted and fail the test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FormatTestUtil.h"
#include "Format/Anim/NAniCtrl.h"
#include "Format/Map/NMpcCtrl.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "ImageEncode.h"
#include "MapAnimEncode.h"
#include "NcmpEncode.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reader = std::function<bool(const uint8_t*, uint32_t)>;

bool ReadNcmp(const uint8_t* data, uint32_t size) {
  void* buffer = nullptr;
  uint32_t decoded = 0;
  const bool ok = DecodeNcmp(&buffer, &decoded, data, size);
  // Runs on both outcomes; buffer starts as null, so after a refusal there is nothing to release.
  FreeNcmp(&buffer);
  return ok;
}

// Loads the image and writes every frame into a level of exactly the image's size.
bool ReadImage(const uint8_t* data, uint32_t size) {
  NdxgTLoadImgStateList states;
  const uint8_t* base = nullptr;
  if (!NdxgLoadImage(states, base, data, size, false)) return false;
  for (const auto& s : states) {
    std::unique_ptr<uint8_t[]> level(new uint8_t[size_t(s->width) * 4 * s->height]);
    // A failed write counts as a refusal too, so missing pixel data may be noticed here and not
    // only by the loader.
    if (!NdxgWriteTextureRows(*s, base, NdxgFmt::A8R8G8B8, level.get(), uint32_t(s->width) * 4,
                              uint32_t(s->height)))
      return false;
  }
  return true;
}

bool ReadMap(const uint8_t* data, uint32_t size) { return NMpcCtrl().Load(data, size); }

bool ReadAnimation(const uint8_t* data, uint32_t size) {
  NAniCtrl ctrl;
  return ctrl.Load(0, "bank", data, size);
}

struct Sample {
  const char* what;
  Bytes image;
  Reader read;
};

std::vector<Sample> Samples() {
  std::vector<uint32_t> argb(6 * 4);
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = uint32_t(0x80402010u * (i + 1));
  std::vector<uint8_t> indices(argb.size());
  // Indices run from 0 to 4, matching the five palette entries below.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % 5);
  const std::vector<uint32_t> palette = {0xFF000000u, 0xFF0000FFu, 0x8000FF00u, 0xFFFF0000u, 0x00FFFFFFu};
  Bytes text;
  // Repeats every 15 characters but shifts by one value every 97 bytes, so matches are plentiful
  // without the whole text being one pattern.
  for (int i = 0; i < 600; ++i) text.push_back(uint8_t("banks and maps "[i % 15] + i / 97));

  NddsSubImage p8;
  p8.format = NdxgFmt::P8, p8.width = 6, p8.height = 4, p8.pitch = 6, p8.rows = indices, p8.palette = palette;
  ZdwImage zdw;
  zdw.width = 6, zdw.height = 4, zdw.indices = indices, zdw.palettes = {palette, palette};
  zdw.paletteMap = {0, 1, 1, 0};

  NmpcImage map;
  map.width = 5, map.height = 3;
  map.layers = {std::vector<uint16_t>(15, 7), std::vector<uint16_t>(15, 9)};
  NaniImage bank;
  bank.cells.resize(2);
  bank.cells[0].groups = {{"ATCK", {{0, 0, 8, 8}}}, {"DAMG", {{1, 1, 7, 7}}}};
  bank.animations = {{true, {{0, 4}, {1, 4}}}, {false, {{1, 2}}}};
  NaniImage bank2 = bank;
  bank2.version = 2, bank2.width = 32, bank2.height = 32;

  std::vector<Sample> samples = {
      {"NCNC", EncodeNcmp(text, NcmpKind::Stored), ReadNcmp},
      {"NDDS", EncodeNdds({NddsFromArgb(6, 4, argb.data()), p8}), ReadImage},
      {"BMP 32", EncodeBmp(6, 4, argb.data(), 32), ReadImage},
      {"BMP 24", EncodeBmp(6, 4, argb.data(), 24), ReadImage},
      {"BMP 8", EncodeBmp8(6, 4, indices.data(), palette), ReadImage},
      {"TGA 32", EncodeTga(6, 4, argb.data(), 32, false), ReadImage},
      {"TGA 8", EncodeTga8(6, 4, indices.data(), palette, 24, false), ReadImage},
      {"ZDW.", EncodeZdw(zdw), ReadImage},
      {"NMPC", EncodeNmpc(map), ReadMap},
      {"NANI 1", EncodeNani(bank), ReadAnimation},
      {"NANI 2", EncodeNani(bank2), ReadAnimation},
  };
  // Each width puts the element boundaries elsewhere, so the cuts fall at different places within
  // runs and triples.
  for (uint32_t width : {1u, 2u, 4u}) {
    samples.push_back({"NCRL", EncodeNcmp(text, NcmpKind::RunLength, width), ReadNcmp});
    samples.push_back({"NCLZ", EncodeNcmp(text, NcmpKind::Lz, width), ReadNcmp});
  }
  return samples;
}

TEST(Truncation, EveryShorterCopyOfAValidFileFails) {
  for (const Sample& s : Samples()) {
    ExactBuffer whole(s.image);
    // Without this check a reader that refuses everything would pass all the cuts below.
    ASSERT_TRUE(s.read(whole.Data(), whole.Size())) << s.what;
    for (size_t n = 0; n < s.image.size(); ++n) {
      ExactBuffer cut(s.image, n);
      EXPECT_FALSE(s.read(cut.Data(), cut.Size())) << s.what << " cut to " << n << " bytes";
    }
  }
}

}  // namespace
