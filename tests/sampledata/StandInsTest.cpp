/*
 * Loads resource modules through DistPath paths and checks that the pictures, icons and cursor in
 * them are found, decode and have the expected sizes. Library holds a module for the length of a
 * test, and DecodeResource takes one "NCMP" resource from it through unpacking and BMP parsing
 * into a Decoded, which owns the unpacked buffer and a copy of the pixel rows. The image set test
 * instead fetches packed bytes by index through NQV_CommDataResCtrl and hands the unpacked result
 * to the texture control. A fatal assertion inside DecodeResource ends only that function, so the
 * calling test still goes on to its own checks.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DirectX/Graphics/NQV_CommDataResCtrl.h"
#include "DistPath.h"
#include "Format/Image/NdxgImageLoaders.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "GraphicsBench.h"
#include "Windows/NDCBITMAP.h"

namespace {

// Owns one module handle. A failed load leaves it null, so each test asserts on Get() before
// looking up resources, and the destructor frees only a real handle.
class Library {
 public:
  explicit Library(const char* file) : mc_module(LoadLibraryA(DistPath(file).c_str())) {}
  ~Library() {
    if (mc_module != nullptr) FreeLibrary(mc_module);
  }
  HMODULE Get() const { return mc_module; }

 private:
  HMODULE mc_module;
};

// Owns the buffer that DecodeNcmp fills in. The destructor also runs when an assertion returned
// early, so data starts as null rather than indeterminate.
struct Decoded {
  void* data = nullptr;
  uint32_t size = 0;
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // the bitmap's pixel rows as stored
  ~Decoded() { FreeNcmp(&data); }
};

// Finds the "NCMP" resource, decodes it and reads the bitmap inside, as the loaders of the game do.
void DecodeResource(HMODULE module, const char* name, Decoded& out) {
  HRSRC found = FindResourceA(module, name, "NCMP");
  ASSERT_NE(found, nullptr) << name;
  HGLOBAL loaded = LoadResource(module, found);
  ASSERT_NE(loaded, nullptr) << name;
  const void* bytes = LockResource(loaded);
  // The packed bytes lie in the module's own memory and need no release; only the unpacked buffer
  // in out.data does.
  ASSERT_TRUE(DecodeNcmp(&out.data, &out.size, bytes, SizeofResource(module, found))) << name;
  NdxgTLoadImgStateList states;
  const uint8_t* cursor = static_cast<const uint8_t*>(out.data);
  ASSERT_TRUE(NdxgLoadBmp(states, cursor, out.size, false)) << name;
  // Fatal, because states[0] is read straight after it.
  ASSERT_EQ(states.size(), 1u) << name;
  out.width = states[0]->width;
  out.height = states[0]->height;
  const uint8_t* rows = cursor + states[0]->pixelOffset;
  // Copies pitch times height bytes, so any padding at the row ends is included: a pitch of 96 and
  // 32 rows give 3072 bytes. Casting each factor first forms the product in size_t.
  out.pixels.assign(rows, rows + size_t(states[0]->pitch) * size_t(out.height));
}
}  // namespace

TEST(StandIns, CommonDataHoldsTheWhiteScreenAndEightWipePatterns) {
  Library library("QvGMCD.dll");
  ASSERT_NE(library.Get(), nullptr);
  Decoded white;
  DecodeResource(library.Get(), "WHITE", white);
  EXPECT_EQ(white.width, 32);
  EXPECT_EQ(white.height, 32);
  for (uint8_t b : white.pixels) ASSERT_EQ(b, 0xFF);

  const char* names[] = {"FA000", "FA001", "FA002", "FA003", "FA004", "FA005", "FA006", "FA007"};
  Decoded patterns[8];
  for (int i = 0; i < 8; ++i) {
    DecodeResource(library.Get(), names[i], patterns[i]);
    EXPECT_EQ(patterns[i].width, 64) << names[i];
    EXPECT_EQ(patterns[i].height, 64) << names[i];
  }
  // The six patterns the game uses uncover the screen in visibly different orders: any two differ by a
  // large mean grey difference.
  for (int a = 0; a < 6; ++a) {
    // Starting b at a + 1 visits each pair once, 5 + 4 + 3 + 2 + 1 = 15 pairs; patterns 6 and 7
    // are checked for size only.
    for (int b = a + 1; b < 6; ++b) {
      // One index runs through both vectors below, so their lengths must agree first.
      ASSERT_EQ(patterns[a].pixels.size(), patterns[b].pixels.size());
      double sum = 0;
      // The bytes are promoted to int before subtracting, so 10 - 250 gives -240 and counts as 240
      // instead of wrapping.
      for (size_t k = 0; k < patterns[a].pixels.size(); ++k) sum += std::abs(patterns[a].pixels[k] - patterns[b].pixels[k]);
      EXPECT_GT(sum / double(patterns[a].pixels.size()), 20.0) << names[a] << " and " << names[b];
    }
  }
}

// The game's start-up path: the loader finds the library in the host's folder, and every image the game
// uses becomes an image set of one frame.
TEST(StandIns, CommonDataImagesLoadAsImageSets) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  NQV_CommDataResCtrl library;
  ASSERT_TRUE(library.Load(DistPath("").c_str()));
  const char* names[] = {"COMM_WHITE", "COMM_FADE_00", "COMM_FADE_01", "COMM_FADE_02",
                         "COMM_FADE_03", "COMM_FADE_04", "COMM_FADE_05"};
  // The index picks both the resource and its name, so names must stay in the library's resource
  // order.
  for (int32_t index = 0; index < 7; ++index) {
    uint32_t size = 0;
    const uint8_t* packed = library.GetResource(index, &size);
    ASSERT_NE(packed, nullptr) << index;
    // Declared inside the loop so that each unpacked buffer lives until its texture is loaded and
    // checked, then is freed before the next one.
    Decoded d;
    ASSERT_TRUE(DecodeNcmp(&d.data, &d.size, packed, size)) << index;
    ASSERT_TRUE(bench.textures.LoadTexture(1, names[index], static_cast<const uint8_t*>(d.data), d.size,
                                           D3DFMT_A8R8G8B8)) << names[index];
    NdxgTexture* set = bench.textures.FindByName(names[index]);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetFrameCount(), 1) << names[index];
  }
}

TEST(StandIns, ResourceLibraryHoldsPicturesIconsAndCursor) {
  Library library("QvRes.dll");
  ASSERT_NE(library.Get(), nullptr);
  struct Picture {
    const char* name;
    int32_t width, height;
  };
  for (const Picture& p : {Picture{"NCMP_NOW_LOADING", 128, 32}, Picture{"NCMP_WPBANNER", 176, 40},
                           Picture{"NCMP_DEFBMP", 256, 176}}) {
    Decoded d;
    DecodeResource(library.Get(), p.name, d);
    EXPECT_EQ(d.width, p.width) << p.name;
    EXPECT_EQ(d.height, p.height) << p.name;
    // The host turns the decoded image into a GDI bitmap.
    NDCBITMAP bitmap;
    ASSERT_TRUE(bitmap.LoadImage(nullptr, d.data, d.size)) << p.name;
    EXPECT_EQ(bitmap.Info().bmWidth, p.width) << p.name;
    EXPECT_EQ(bitmap.Info().bmHeight, p.height) << p.name;
  }
  for (int i = 1; i <= 14; ++i) {
    char name[32];
    // Two padded digits give IDI_ICON_E01 up to IDI_ICON_E14.
    std::snprintf(name, sizeof name, "IDI_ICON_E%02d", i);
    // LoadIconA returns a shared icon, which must not be destroyed; the same holds for the
    // LoadCursorA result below.
    HICON icon = LoadIconA(library.Get(), name);
    EXPECT_NE(icon, nullptr) << name;
  }
  EXPECT_NE(LoadCursorA(library.Get(), "IDC_00"), nullptr);
}

// The game module's icon and launcher picture, from the builder's art script: "ICON" an icon of 32 x 32,
// "TOPIMG" a 24-bit bitmap of 256 x 176.
TEST(StandIns, ModuleArtHoldsItsIconAndLauncherPicture) {
  // Mapping the module as a data file gives access to its resources without running its entry
  // point.
  HMODULE module = LoadLibraryExA(DistPath("plugins\\Korvamo\\Korvamo.qvd").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  // Without LR_SHARED this icon belongs to the test, hence the DestroyIcon below. Zero sizes with
  // LR_DEFAULTSIZE select the system's icon size.
  HICON icon = static_cast<HICON>(LoadImageA(module, "ICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(icon, nullptr);
  ICONINFO info = {};
  // GetIconInfo creates new colour and mask bitmaps for the caller, so both are deleted separately
  // from the icon.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP colour = {};
  ASSERT_NE(GetObjectA(info.hbmColor, sizeof colour, &colour), 0);
  EXPECT_EQ(colour.bmWidth, 32);
  EXPECT_EQ(colour.bmHeight, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);

  // LR_CREATEDIBSECTION keeps the resource's own colour format instead of converting it to the
  // display's, so the bit depth read below is the stored one.
  HBITMAP picture = static_cast<HBITMAP>(LoadImageA(module, "TOPIMG", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(picture, nullptr);
  DIBSECTION dib = {};
  // GetObjectA returns the number of bytes it wrote. Only a DIB section fills the whole
  // DIBSECTION; a plain device bitmap would yield just a BITMAP and fail here.
  ASSERT_EQ(GetObjectA(picture, sizeof dib, &dib), int(sizeof dib));
  EXPECT_EQ(dib.dsBm.bmWidth, 256);
  EXPECT_EQ(dib.dsBm.bmHeight, 176);
  EXPECT_EQ(dib.dsBmih.biBitCount, 24);
  DeleteObject(picture);
  FreeLibrary(module);
}
