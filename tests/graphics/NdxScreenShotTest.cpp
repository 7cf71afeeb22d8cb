// Screenshots of the back buffer: numbered files that BMP readers accept, with the back buffer's pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GraphicsBench.h"

namespace {
// The folder beside the test program; the ctest entry after this one checks its files with a BMP reader.
std::string ShotRoot(const char* sub) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path);
  dir.erase(dir.find_last_of("\\/") + 1);
  dir += sub;
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir + "/";
}

void RemoveShots(const std::string& root) {
  for (int n = 0; n < 10; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "ScreenShot/SS_%05d.bmp", n);
    DeleteFileA((root + name).c_str());
  }
  DeleteFileA((root + "ScreenShot/SS_99999.bmp").c_str());
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> data;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  int c;
  while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return data;
}

void Touch(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) std::fclose(f);
}

uint32_t U32(const std::vector<uint8_t>& f, size_t at) {
  return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

// Draws a picture with a distinct pixel in each corner region and reads it back.
void DrawPicture(GraphicsBench& bench) {
  ASSERT_TRUE(bench.Begin(kBlue));
  IDirect3DDevice9* d = bench.graphics.GetDevice();
  const LONG w = static_cast<LONG>(bench.graphics.GetPresentParameters().BackBufferWidth);
  const LONG h = static_cast<LONG>(bench.graphics.GetPresentParameters().BackBufferHeight);
  const D3DRECT redTopLeft = {0, 0, 7, 5}, greenBottomRight = {w - 3, h - 2, w, h};
  d->Clear(1, &redTopLeft, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
  d->Clear(1, &greenBottomRight, D3DCLEAR_TARGET, 0xFF00FF00, 1, 0);
  ASSERT_TRUE(bench.EndAndRead());
}

// Every pixel of the file equals the back buffer's, rows filled to 4 bytes, bottom row first.
void ExpectFileShowsBackBuffer(const std::vector<uint8_t>& f, const GraphicsBench& bench) {
  const int32_t w = bench.Width(), h = bench.Height();
  const uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  ASSERT_EQ(f.size(), 54u + row * h);
  ASSERT_EQ(f[0], 'B');
  EXPECT_EQ(U32(f, 2), f.size());
  EXPECT_EQ(U32(f, 18), static_cast<uint32_t>(w));
  EXPECT_EQ(U32(f, 22), static_cast<uint32_t>(h));
  int mismatches = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = f.data() + 54 + static_cast<size_t>(h - 1 - y) * row + x * 3;
      const uint32_t c = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
      if (c != bench.Pixel(x, y) && ++mismatches < 5) ADD_FAILURE() << "pixel " << x << ", " << y;
    }
}
}  // namespace

TEST(NdxScreenShot, NumberedFilesHoldTheBackBuffer) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  const std::string root = ShotRoot("shots");
  RemoveShots(root);
  DrawPicture(bench);
  ASSERT_TRUE(bench.graphics.SaveScreenShot(root.c_str()));
  const std::vector<uint8_t> first = ReadFile(root + "ScreenShot/SS_00000.bmp");
  EXPECT_EQ(first.size(), 921654u);
  ExpectFileShowsBackBuffer(first, bench);

  // Taken names are skipped; numbers are never searched again from 0.
  Touch(root + "ScreenShot/SS_00002.bmp");
  ASSERT_TRUE(bench.graphics.SaveScreenShot(root.c_str()));
  EXPECT_EQ(ReadFile(root + "ScreenShot/SS_00001.bmp").size(), 921654u);
  ASSERT_TRUE(bench.graphics.SaveScreenShot(root.c_str()));
  EXPECT_EQ(ReadFile(root + "ScreenShot/SS_00003.bmp").size(), 921654u);
  EXPECT_EQ(bench.graphics.GetNextScreenShotNumber(), 4);
  DeleteFileA((root + "ScreenShot/SS_00000.bmp").c_str());
  ASSERT_TRUE(bench.graphics.SaveScreenShot(root.c_str()));
  EXPECT_TRUE(ReadFile(root + "ScreenShot/SS_00000.bmp").empty());
  EXPECT_EQ(ReadFile(root + "ScreenShot/SS_00004.bmp").size(), 921654u);
  DeleteFileA((root + "ScreenShot/SS_00002.bmp").c_str());  // the empty stand-in is no BMP

  // The last number is taken: nothing is written.
  Touch(root + "ScreenShot/SS_99999.bmp");
  bench.graphics.SetNextScreenShotNumber(99999);
  EXPECT_FALSE(bench.graphics.SaveScreenShot(root.c_str()));
  DeleteFileA((root + "ScreenShot/SS_99999.bmp").c_str());
  EXPECT_FALSE(bench.graphics.SaveScreenShot(nullptr));
}

TEST(NdxScreenShot, OddWidthsGiveValidFiles) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open(301, 77));
  const std::string root = ShotRoot("shots_odd");
  RemoveShots(root);
  DrawPicture(bench);
  ASSERT_EQ(bench.Width(), 301);
  ASSERT_TRUE(bench.graphics.SaveScreenShot(root.c_str()));
  ExpectFileShowsBackBuffer(ReadFile(root + "ScreenShot/SS_00000.bmp"), bench);
}

TEST(NdxScreenShot, AFolderLongerThanAnyPathFailsCleanly) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open(64, 64));
  const std::string folder = ShotRoot("shots") + std::string(600, 'x') + "/";
  EXPECT_FALSE(bench.graphics.SaveScreenShot(folder.c_str()));
  EXPECT_EQ(bench.graphics.GetNextScreenShotNumber(), 0);
}
