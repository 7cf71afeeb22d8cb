// The cross-fade drawn pixel for pixel: the old scene shows through the mask with each pixel its own, and a
// pattern renders into the mask texel for texel, no column wrapped in or lost, at the screen's size and tiled
// as the game tiles it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GraphicsBench.h"
#include "NQV_FW_Fade.h"

namespace {
const int32_t kW = 640, kH = 480;

// A managed A8R8G8B8 texture of width x height holding the pixels (top row first); null on failure.
IDirect3DTexture9* ManagedTexture(IDirect3DDevice9* device, int32_t width, int32_t height,
                                  const std::vector<uint32_t>& pixels) {
  IDirect3DTexture9* texture = nullptr;
  D3DLOCKED_RECT locked;
  if (FAILED(device->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                   nullptr)))
    return nullptr;
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
    texture->Release();
    return nullptr;
  }
  for (int32_t y = 0; y < height; ++y)
    std::copy_n(&pixels[static_cast<size_t>(y) * width], width,
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch));
  texture->UnlockRect(0);
  return texture;
}

// The mask's pixels with their alpha, read back from the device; empty when they cannot be read.
std::vector<uint32_t> MaskPixels(IDirect3DDevice9* device, IDirect3DTexture9* mask) {
  std::vector<uint32_t> pixels;
  IDirect3DSurface9* target = nullptr;
  IDirect3DSurface9* copy = nullptr;
  D3DLOCKED_RECT locked;
  if (mask && SUCCEEDED(mask->GetSurfaceLevel(0, &target)) &&
      SUCCEEDED(device->CreateOffscreenPlainSurface(kW, kH, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
      SUCCEEDED(device->GetRenderTargetData(target, copy)) &&
      SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    for (int32_t y = 0; y < kH; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                              static_cast<size_t>(y) * locked.Pitch);
      pixels.insert(pixels.end(), row, row + kW);
    }
    copy->UnlockRect();
  }
  if (copy) copy->Release();
  if (target) target->Release();
  return pixels;
}

// An alpha that differs from its neighbours' in each direction, so that a sample taken between two texels,
// or from the wrong one, shows.
uint32_t PatternAlpha(int32_t x, int32_t y) { return static_cast<uint32_t>(x * 37 + y * 101 + (x * y) % 7) & 255u; }

class FadePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Open(kW, kH));
    IDirect3DDevice9* device = bench.graphics.GetDevice();
    IDirect3DSurface9* back = nullptr;
    D3DSURFACE_DESC desc;
    ASSERT_TRUE(SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)));
    back->GetDesc(&desc);
    back->Release();
    ASSERT_TRUE(fade.Init(&bench.graphics));
    ASSERT_TRUE(fade.CreateMaskTarget(desc));
  }
  void TearDown() override { fade.Release(); }

  GraphicsBench bench;
  NQV_FW_Fade fade;
};
}  // namespace

TEST_F(FadePixels, TheOldSceneShowsThroughACoveringMaskPixelForPixel) {
  IDirect3DTexture9* scene = ManagedTexture(bench.graphics.GetDevice(), kW, kH, CodedImage(kW, kH).pixels);
  ASSERT_NE(scene, nullptr);
  const float tiling[2] = {1.0f, 1.0f};
  fade.SetCrossFade(nullptr, tiling, 8);
  fade.StartFadeOut();
  fade.Update();  // covering: the mask opaque everywhere
  ASSERT_TRUE(bench.Begin(kBlack));
  fade.Draw(scene);
  ASSERT_TRUE(bench.EndAndRead());
  scene->Release();
  EXPECT_EQ(MisdrawnPixels([&](int32_t x, int32_t y) { return bench.Pixel(x, y); }, RECT{0, 0, kW - 1, kH - 1},
                           [](int32_t x, int32_t y) { return POINT{x, y}; }),
            "");
}

// Uncovering, once the pattern's first half is through, the mask's alpha is the pattern's own, tiled as set:
// a pattern of the screen's size once, and one of 64 x 48 at the game's own tiling (10 x 10), so that each
// tile covers as many pixels as it has texels and the tiles' seams show too.
TEST_F(FadePixels, APatternRendersIntoTheMaskTexelForTexel) {
  struct Case {
    int32_t width, height;
    int32_t tiling;
  };
  for (const Case c : {Case{kW, kH, 1}, Case{64, 48, 10}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " tiled " + std::to_string(c.tiling));
    std::vector<uint32_t> pattern(static_cast<size_t>(c.width) * c.height);
    for (int32_t y = 0; y < c.height; ++y)
      for (int32_t x = 0; x < c.width; ++x)
        pattern[static_cast<size_t>(y) * c.width + x] = PatternAlpha(x, y) << 24 | 0xFFFFFFu;
    IDirect3DTexture9* texture = ManagedTexture(bench.graphics.GetDevice(), c.width, c.height, pattern);
    ASSERT_NE(texture, nullptr);
    const float tiling[2] = {float(c.tiling), float(c.tiling)};
    fade.SetCrossFade(texture, tiling, 2);
    fade.StartFadeIn();
    fade.Update();  // the first half: the pattern's alpha plus the quad's, 1 by now
    fade.Update();  // the second: the pattern's alpha times an opaque quad
    ASSERT_EQ(fade.GetAlpha(), 255u);
    texture->Release();
    const std::vector<uint32_t> mask = MaskPixels(bench.graphics.GetDevice(), fade.GetMaskTexture());
    ASSERT_EQ(mask.size(), static_cast<size_t>(kW) * kH);
    int32_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        const uint32_t got = mask[static_cast<size_t>(y) * kW + x] >> 24,
                       want = PatternAlpha(x % c.width, y % c.height);
        if (got == want) continue;
        if (++wrong == 1)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(got) + " for " +
                  std::to_string(want);
      }
    EXPECT_EQ(wrong, 0) << "first " << first;
  }
}
