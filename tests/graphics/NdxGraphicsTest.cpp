// The graphics device on a real window: creation, state setters, mode switches, resets and lost devices.
#include <gtest/gtest.h>

#include <cstring>

#include "DirectX/Graphics/NdxgQuadStream.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GraphicsBench.h"

namespace {
D3DMATRIX Matrix(float v) {
  D3DMATRIX m;
  std::memset(&m, 0, sizeof m);
  m._11 = m._22 = m._33 = m._44 = v;
  m._41 = 3 * v;
  return m;
}

// Draws a 32 x 32 red screen sprite from a managed texture at (10, 10) and reads it back.
bool DrawsManagedTexture(GraphicsBench& bench, NdxgTexture& set) {
  NdxgTLSpriteCtrl screen(4);
  if (!screen.Initialize(&bench.graphics, &bench.textures)) return false;
  NdxgS1Type s;
  s.Reset(1);
  s.imageSet = &set;
  s.x = s.y = 10;
  NTLSPRITEID id;
  screen.CreateSprite(&id, s, nullptr);
  if (!bench.Begin()) return false;
  screen.BeginDraw();
  screen.RenderGroup(1);
  screen.EndDraw();
  return bench.EndAndRead() && Near(bench.Pixel(20, 20), kRed) && Near(bench.Pixel(50, 50), kBlack);
}

int CursorCount() {
  ShowCursor(TRUE);
  return ShowCursor(FALSE);
}
}  // namespace

TEST(NdxGraphics, NothingWorksBeforeTheDevice) {
  NdxGraphics g;
  EXPECT_FALSE(g.Initialize(NdxGraphicsInitType{nullptr, 0, 0}));
  EXPECT_EQ(g.SetRenderStateCached(D3DRS_LIGHTING, 0), 0xFFFFFF);
  EXPECT_EQ(g.SetSamplerStateCached(0, D3DSAMP_MINFILTER, 1), 0xFFFFFF);
  EXPECT_EQ(g.SetTextureStageStateCached(0, D3DTSS_COLOROP, 1), 0xFFFFFF);
  EXPECT_EQ(g.BeginScene(true, 0, 0, 0, 1), -2);
  EXPECT_EQ(g.Present(), 0);
  EXPECT_FALSE(g.EndScene());
  EXPECT_FALSE(g.DisableScissorTest());
  EXPECT_FALSE(g.SetupDevice(true));
  EXPECT_FALSE(g.SetTextureCtrl(nullptr));
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  EXPECT_FALSE(g.Initialize(NdxGraphicsInitType{bench.window, 3, 0}));  // outside the resolution table
}

TEST(NdxGraphics, WindowDeviceStatesAndClear) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open(320, 200));
  NdxGraphics& g = bench.graphics;
  EXPECT_TRUE(g.IsWindowed());
  EXPECT_EQ(g.GetPresentParameters().BackBufferWidth, 320u);
  EXPECT_EQ(g.GetPresentParameters().BackBufferHeight, 200u);
  EXPECT_EQ(g.GetPresentParameters().BackBufferFormat, D3DFMT_UNKNOWN);
  IDirect3DDevice9* d = g.GetDevice();

  // Cached setters hand back the value before the call, which restores the state when passed back.
  const int32_t before = g.SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_NONE);
  EXPECT_EQ(before, D3DCULL_CCW);
  EXPECT_EQ(g.SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_NONE), D3DCULL_NONE);
  g.SetRenderStateCached(D3DRS_CULLMODE, static_cast<uint32_t>(before));
  DWORD v = 0;
  d->GetRenderState(D3DRS_CULLMODE, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DCULL_CCW));
  EXPECT_EQ(g.SetSamplerStates(0, NdxgSamplerStatesType{D3DTEXF_POINT, D3DTEXF_POINT, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP}),
            D3DTADDRESS_CLAMP);
  d->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTEXF_POINT));

  // Vertex formats, with the texture count clamped to 1 to 4.
  const struct {
    bool screen;
    uint32_t textures;
    DWORD fvf;
  } formats[] = {{true, 0, 0x1C4}, {true, 7, 0x4C4}, {true, 2, 0x2C4}, {false, 1, 0x1C2}, {false, 9, 0x4C2}};
  for (const auto& f : formats) {
    if (f.screen) {
      g.SetTLVertexFormat(f.textures);
    } else {
      g.SetLVertexFormat(0, f.textures);
    }
    d->GetFVF(&v);
    EXPECT_EQ(v, f.fvf);
  }
  g.SetLVertexFormat(1, 1);
  d->GetRenderState(D3DRS_FOGENABLE, &v);
  EXPECT_EQ(v, 1u);
  d->GetRenderState(D3DRS_FOGEND, &v);
  float end;
  std::memcpy(&end, &v, 4);
  EXPECT_EQ(end, 1000.0f);
  EXPECT_EQ(g.SetFog(false, 0, 0, 0, 0, 0, 0), 1);

  // Clear colours: 1.5 gives 255, -0.2 gives 0, 0.5 gives 128.
  ASSERT_EQ(g.BeginScene(true, 1.5f, -0.2f, 0.5f, 1.0f), 0);
  ASSERT_TRUE(bench.EndAndRead());
  EXPECT_EQ(bench.Pixel(5, 5), 0xFF0080u);
  EXPECT_EQ(g.Present(), 0);

  // No texture controller: not ready to draw, even with a working device.
  NdxGraphics bare;
  ASSERT_TRUE(bare.Initialize(NdxGraphicsInitType{bench.window, 0, 0}));
  ASSERT_TRUE(bare.SetupDevice(true));
  EXPECT_EQ(bare.BeginScene(false, 0, 0, 0, 0), -2);
}

TEST(NdxGraphics, ResetKeepsTexturesTransformsAndDepthTestingOff) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  NdxgTexture* red = LoadTestImage(bench.textures, 1, "RED", {SolidImage(32, 32, 0xFFFF0000)});
  ASSERT_NE(red, nullptr);
  NdxgTexture& set = *red;
  ASSERT_TRUE(DrawsManagedTexture(bench, set));
  const D3DMATRIX view = Matrix(2);
  bench.graphics.GetDevice()->SetTransform(D3DTS_VIEW, &view);
  ASSERT_TRUE(bench.graphics.SetupDevice(true));  // same mode: a reset
  D3DMATRIX after;
  bench.graphics.GetDevice()->GetTransform(D3DTS_VIEW, &after);
  EXPECT_EQ(std::memcmp(&after, &view, sizeof view), 0);
  DWORD z = 1;
  bench.graphics.GetDevice()->GetRenderState(D3DRS_ZENABLE, &z);
  EXPECT_EQ(z, 0u);
  EXPECT_TRUE(DrawsManagedTexture(bench, set));
}

// A reset that fails after the device's own Reset (a resource not made again) leaves the device with
// default transforms; the next, successful reset still brings back the ones that stood before the first.
TEST(NdxGraphics, AFailedResetDoesNotLoseTheTransforms) {
  struct FailsOnce : NdxgDeviceResource {
    int resets = 0;
    void OnLostDevice() override {}
    bool OnResetDevice() override { return ++resets > 1; }
  } resource;
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  bench.graphics.AddDeviceResource(&resource);
  const D3DMATRIX view = Matrix(2), projection = Matrix(3);
  bench.graphics.GetDevice()->SetTransform(D3DTS_VIEW, &view);
  bench.graphics.GetDevice()->SetTransform(D3DTS_PROJECTION, &projection);
  EXPECT_FALSE(bench.graphics.SetupDevice(true));
  ASSERT_TRUE(bench.graphics.SetupDevice(true));
  D3DMATRIX after;
  bench.graphics.GetDevice()->GetTransform(D3DTS_VIEW, &after);
  EXPECT_EQ(std::memcmp(&after, &view, sizeof view), 0);
  bench.graphics.GetDevice()->GetTransform(D3DTS_PROJECTION, &after);
  EXPECT_EQ(std::memcmp(&after, &projection, sizeof projection), 0);
  bench.graphics.RemoveDeviceResource(&resource);
}

// A vertex stream may outlive the graphics object it was made on (an owner released in the other order):
// releasing the device takes the stream's buffers with it, and the stream no longer reaches back.
TEST(NdxGraphics, ReleasingTheDeviceLetsGoOfTheStreamsMadeOnIt) {
  NdxgQuadStream stream(sizeof(float) * 4, D3DFVF_XYZRHW);
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  ASSERT_TRUE(stream.Initialize(&bench.graphics));
  EXPECT_TRUE(stream.Bind());
  bench.graphics.Release();
  EXPECT_FALSE(stream.Bind());
  stream.Release();
}

TEST(NdxGraphics, FullScreenAndBackKeepsTexturesWindowAndCursor) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open(640, 480, 2));  // full screen at 1024 x 768, the virtual display's own mode
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1, "Game");
  SetMenu(bench.window, menu);
  const LONG style = GetWindowLongA(bench.window, GWL_STYLE);
  ASSERT_TRUE(bench.graphics.Initialize(NdxGraphicsInitType{bench.window, 2, 0}));  // cursor hidden in full screen
  ASSERT_TRUE(bench.graphics.SetupDevice(true));
  ASSERT_TRUE(bench.textures.Initialize(bench.graphics.GetDevice()));
  ASSERT_TRUE(bench.graphics.SetTextureCtrl(&bench.textures));
  RECT windowRect;
  GetWindowRect(bench.window, &windowRect);
  // Another top-level window of the desktop, which full screen may push around, gets its place back.
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 50, 60, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  NdxgTexture* red = LoadTestImage(bench.textures, 1, "RED", {SolidImage(32, 32, 0xFFFF0000)});
  ASSERT_NE(red, nullptr);
  NdxgTexture& set = *red;

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(bench.graphics.SetupDevice(false)) << round;
    EXPECT_FALSE(bench.graphics.IsWindowed());
    EXPECT_EQ(bench.graphics.GetPresentParameters().BackBufferWidth, 1024u);
    // The system adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(bench.window, GWL_STYLE)) & ~WS_CLIPSIBLINGS, 0x90080000u);
    EXPECT_EQ(GetMenu(bench.window), nullptr);
    EXPECT_LT(CursorCount(), 0);
    EXPECT_TRUE(DrawsManagedTexture(bench, set));
    SetWindowPos(other, nullptr, 300, 310, 20, 30, SWP_NOZORDER);

    ASSERT_TRUE(bench.graphics.SetupDevice(true)) << round;
    RECT o;
    GetWindowRect(other, &o);
    EXPECT_EQ(o.left, 50);
    EXPECT_EQ(o.top, 60);
    EXPECT_EQ(o.right - o.left, 200);
    EXPECT_EQ(o.bottom - o.top, 100);
    EXPECT_TRUE(bench.graphics.IsWindowed());
    EXPECT_EQ(GetWindowLongA(bench.window, GWL_STYLE) & ~WS_VISIBLE, style & ~WS_VISIBLE);
    EXPECT_EQ(GetMenu(bench.window), menu);
    RECT r;
    GetWindowRect(bench.window, &r);
    EXPECT_EQ(r.right - r.left, windowRect.right - windowRect.left);
    EXPECT_EQ(r.bottom - r.top, windowRect.bottom - windowRect.top);
    EXPECT_GE(CursorCount(), 0);
    EXPECT_EQ(bench.graphics.GetPresentParameters().BackBufferWidth, 640u);
    EXPECT_TRUE(DrawsManagedTexture(bench, set));
  }
  DestroyWindow(other);
}

// A switch to full screen whose reset fails keeps the window mode and its parameters, so that the window
// mode can be set up again and the lost-device loop resets the device as it was.
TEST(NdxGraphics, AFailedSwitchLeavesTheWindowModeToRecover) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open(640, 480, 2));
  ASSERT_NE(LoadTestImage(bench.textures, 1, "RED", {SolidImage(32, 32, 0xFFFF0000)}), nullptr);
  const D3DPRESENT_PARAMETERS windowParameters = bench.graphics.GetPresentParameters();
  const LONG style = GetWindowLongA(bench.window, GWL_STYLE);
  // A resource of the default pool that nobody released makes every reset fail.
  IDirect3DTexture9* target = nullptr;
  ASSERT_TRUE(SUCCEEDED(bench.graphics.GetDevice()->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                                  D3DPOOL_DEFAULT, &target, nullptr)));
  EXPECT_FALSE(bench.graphics.SetupDevice(false));
  EXPECT_TRUE(bench.graphics.IsWindowed());
  EXPECT_EQ(std::memcmp(&bench.graphics.GetPresentParameters(), &windowParameters, sizeof windowParameters), 0);
  EXPECT_EQ(GetWindowLongA(bench.window, GWL_STYLE), style);
  // The device is lost until the owner, having released its own resource, sets the current mode up again.
  EXPECT_EQ(bench.graphics.BeginScene(false, 0, 0, 0, 0), -1);
  EXPECT_FALSE(bench.graphics.SetupDevice(bench.graphics.IsWindowed()));
  target->Release();
  ASSERT_TRUE(bench.graphics.SetupDevice(bench.graphics.IsWindowed()));
  EXPECT_EQ(bench.graphics.GetPresentParameters().BackBufferWidth, 640u);
  EXPECT_TRUE(DrawsManagedTexture(bench, *bench.textures.FindByName("RED")));
}
