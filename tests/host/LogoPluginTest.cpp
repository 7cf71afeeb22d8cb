// The logo plug-in driven through its exports as the host drives it: the frame counts of the reveal,
// hold and erase, the block order, and the picture it leaves in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "WPLG001.h"

namespace {

using InitFn = int32_t(WINAPI*)(HWND);
using FrameMoveFn = uint8_t(WINAPI*)(int32_t);
using RenderFn = uint8_t(WINAPI*)();
using ReleaseFn = void(WINAPI*)();
using ObjectFn = WPLG001*(WINAPI*)();

template <class Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The plug-in loaded afresh (a new object each time) and a 640 x 480 window for it.
class LogoPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    mc_module = LoadLibraryA(QV_DIST_DIR "/QvLogo.dll");
    ASSERT_NE(mc_module, nullptr);
    init = Export<InitFn>(mc_module, "DLL_Init");
    frameMove = Export<FrameMoveFn>(mc_module, "DLL_FrameMove");
    render = Export<RenderFn>(mc_module, "DLL_Render");
    release = Export<ReleaseFn>(mc_module, "DLL_Release");
    object = Export<ObjectFn>(mc_module, "QvLogo_Object");
    ASSERT_TRUE(init && frameMove && render && release && object);
    // The host binds DLL_Release because there is no DLL_Destroy.
    EXPECT_EQ(GetProcAddress(mc_module, "DLL_Destroy"), nullptr);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "logo-test";
    RegisterClassA(&wc);
    RECT rect = {0, 0, 640, 480};
    AdjustWindowRect(&rect, WS_POPUP, FALSE);
    window = CreateWindowA("logo-test", "logo", WS_POPUP | WS_VISIBLE, 0, 0, rect.right - rect.left,
                           rect.bottom - rect.top, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (release) release();
    if (window) DestroyWindow(window);
    if (mc_module) FreeLibrary(mc_module);
  }

  // Counts the pixels of the logo's place in the window that are not white.
  int InkInLogo() {
    HDC dc = GetDC(window);
    int ink = 0;
    for (int y = 200; y < 280; y += 2) {
      for (int x = 184; x < 456; x += 2) ink += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    ReleaseDC(window, dc);
    return ink;
  }

  InitFn init = nullptr;
  FrameMoveFn frameMove = nullptr;
  RenderFn render = nullptr;
  ReleaseFn release = nullptr;
  ObjectFn object = nullptr;
  HWND window = nullptr;

 private:
  HMODULE mc_module = nullptr;
};

}  // namespace

TEST_F(LogoPlugin, RunsTenWarmupFramesRevealHoldEraseAndNineMore) {
  // Before its start the plug-in draws nothing and still answers true.
  EXPECT_TRUE(render());
  ASSERT_EQ(init(window), 1);

  int frames = 0;
  int revealEnd = 0, eraseStart = 0;
  int inkAtHold = 0, inkHalfRevealed = -1;
  while (frameMove(0)) {
    ++frames;
    ASSERT_TRUE(render());
    const WPLG001* logo = object();
    if (!revealEnd && logo->Phase() == 1) {
      revealEnd = frames;
      inkAtHold = InkInLogo();
    }
    if (!eraseStart && logo->Phase() == WPLG001::kFirstErasePhase) eraseStart = frames;
    if (frames == 10 + 34) inkHalfRevealed = InkInLogo();
    ASSERT_LT(frames, 1000);
  }
  EXPECT_EQ(revealEnd, 10 + 68);
  EXPECT_EQ(eraseStart, 10 + 68 + 119);
  EXPECT_EQ(frames, 10 + 68 + 119 + 34 + 9);
  // The logo appears block by block and is gone again at the end.
  EXPECT_GT(inkAtHold, 0);
  EXPECT_GT(inkHalfRevealed, 0);
  EXPECT_LT(inkHalfRevealed, inkAtHold);
  EXPECT_EQ(InkInLogo(), 0);
}

TEST_F(LogoPlugin, RevealAdvancesOnlyAfterARender) {
  ASSERT_EQ(init(window), 1);
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(frameMove(0));
  EXPECT_EQ(object()->NextIndex(), 0);
  render();
  frameMove(0);
  EXPECT_EQ(object()->NextIndex(), WPLG001::kRevealPerFrame);
  frameMove(0);  // no render since: nothing more is queued
  EXPECT_EQ(object()->NextIndex(), WPLG001::kRevealPerFrame);
}

TEST_F(LogoPlugin, EveryBlockComesOnceInARandomOrder) {
  ASSERT_EQ(init(window), 1);
  const int32_t* order = object()->Order();
  std::vector<int32_t> blocks(order, order + WPLG001::kBlocks);
  int inPlace = 0;
  for (int32_t i = 0; i < WPLG001::kBlocks; ++i) inPlace += blocks[i] == i;
  std::sort(blocks.begin(), blocks.end());
  for (int32_t i = 0; i < WPLG001::kBlocks; ++i) ASSERT_EQ(blocks[i], i);
  EXPECT_LT(inPlace, 50);
}

TEST_F(LogoPlugin, ReleaseIsSafeAtAnyTime) {
  release();
  EXPECT_TRUE(render());
  ASSERT_EQ(init(window), 1);
  release();
  release();
  EXPECT_TRUE(render());
}
