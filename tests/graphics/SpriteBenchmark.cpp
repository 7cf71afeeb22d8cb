// Benchmark: moving world and screen sprites at the game's capacities (800 world, 640 screen) and at
// 1,000, 5,000 and 20,000 of each, drawn on a real device by the library's controllers and, in the same run,
// by a reference drawer (every quad of a frame in one dynamic buffer, one draw per texture run). Reports the
// milliseconds per frame this thread spends updating and drawing (CPU time of the thread, wall time beside
// it) and the ratio of the library's drawing CPU to the reference's.
// Run it on the Wine bench: tools/wine-run graphics_sprite_benchmark.exe
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GraphicsBench.h"

namespace {
double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ticks = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

double WallMs() {
  LARGE_INTEGER now, freq;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&freq);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

struct Timer {
  double cpu = 0, wall = 0;
  template <class F>
  void Add(F f) {
    const double c = ThreadCpuMs(), w = WallMs();
    f();
    cpu += ThreadCpuMs() - c;
    wall += WallMs() - w;
  }
};

const float kSize = 32, kOrigin = 16;

// Where sprite i stands in a frame: world (x, y), screen (x, y) and screen angle.
struct Pose {
  float wx, wy, sx, sy, angle;
};
Pose PoseOf(int32_t frame, int32_t i) {
  const float t = static_cast<float>(frame + i);
  return {320 + 300 * std::sin(t * 0.01f), 240 + 200 * std::cos(t * 0.013f), 320 + 300 * std::cos(t * 0.011f),
          240 + 200 * std::sin(t * 0.017f), t * 0.05f};
}

// The reference: the quads of both kinds transformed on the CPU into one dynamic buffer, refilled with
// one discarding lock a frame, and drawn as one triangle list per kind (all sprites share one texture).
class ReferenceDrawer {
 public:
  struct WorldVertex {
    float x, y, z;
    uint32_t diffuse, specular;
    float u, v;
  };
  struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
  };
  ~ReferenceDrawer() {
    if (mc_buffer) mc_buffer->Release();
  }
  bool Initialize(IDirect3DDevice9* device, int32_t worldMax, int32_t screenMax) {
    mc_device = device;
    mc_screenOffset = (static_cast<UINT>(worldMax) * 6 * sizeof(WorldVertex) + 31) / 32 * 32;
    return SUCCEEDED(device->CreateVertexBuffer(mc_screenOffset + static_cast<UINT>(screenMax) * 6 * sizeof(ScreenVertex),
                                                D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &mc_buffer,
                                                nullptr));
  }
  void Draw(const std::vector<Pose>& poses, int32_t worldCount, int32_t screenCount, IDirect3DTexture9* texture) {
    uint8_t* data = nullptr;
    if (FAILED(mc_buffer->Lock(0, 0, reinterpret_cast<void**>(&data), D3DLOCK_DISCARD))) return;
    WorldVertex* w = reinterpret_cast<WorldVertex*>(data);
    const float corners[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int32_t i = 0; i < worldCount; ++i) {
      const Pose& p = poses[static_cast<size_t>(i)];
      for (const auto& c : corners)
        *w++ = {p.wx + (c[0] * kSize - kOrigin), p.wy + (c[1] * kSize - kOrigin), 0, 0xFFFFFFFF, 0, c[0], 1 - c[1]};
    }
    ScreenVertex* s = reinterpret_cast<ScreenVertex*>(data + mc_screenOffset);
    for (int32_t i = 0; i < screenCount; ++i) {
      const Pose& p = poses[static_cast<size_t>(i)];
      const float cs = std::cos(p.angle), sn = std::sin(p.angle);
      for (const auto& c : corners) {
        const float x = c[0] * kSize - kOrigin, y = c[1] * kSize - kOrigin;
        *s++ = {x * cs - y * sn + p.sx, x * sn + y * cs + p.sy, 0, 1, 0xFFFFFFFF, 0, c[0], c[1]};
      }
    }
    mc_buffer->Unlock();
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    mc_device->SetTransform(D3DTS_WORLD, &identity);
    mc_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    mc_device->SetTexture(0, texture);
    mc_device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
    mc_device->SetStreamSource(0, mc_buffer, 0, sizeof(WorldVertex));
    if (worldCount) mc_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(worldCount) * 2);
    mc_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
    mc_device->SetStreamSource(0, mc_buffer, mc_screenOffset, sizeof(ScreenVertex));
    if (screenCount) mc_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(screenCount) * 2);
  }

 private:
  IDirect3DDevice9* mc_device = nullptr;
  IDirect3DVertexBuffer9* mc_buffer = nullptr;
  UINT mc_screenOffset = 0;
};

struct Bench {
  GraphicsBench device;
  NdxgLSpriteCtrl world{20000};
  NdxgTLSpriteCtrl screen{20000};
  NdxgCamera_Ortho camera;
  ReferenceDrawer reference;
  NdxgS1Type source;
};

// Runs frames of worldCount world and screenCount screen sprites through the library and then through the
// reference, and prints one line (none for a warm-up without a label).
void Measure(Bench& b, const char* label, int32_t worldCount, int32_t screenCount) {
  // Enough frames for the thread clock's coarse ticks to average out.
  const int32_t frames = std::max(50, 2000000 / (worldCount + screenCount));
  std::vector<NLSPRITEID> worldIds(static_cast<size_t>(worldCount));
  std::vector<NTLSPRITEID> screenIds(static_cast<size_t>(screenCount));
  for (int32_t i = 0; i < std::max(worldCount, screenCount); ++i) {
    b.source.priority = static_cast<float>(i % 17);
    if (i < worldCount) b.world.CreateSprite(&worldIds[static_cast<size_t>(i)], b.source, nullptr);
    if (i < screenCount) b.screen.CreateSprite(&screenIds[static_cast<size_t>(i)], b.source, nullptr);
  }
  const auto frame = [&](Timer& draw, auto drawCall) {
    if (b.device.graphics.BeginScene(true, 0, 0, 0, 1) != 0) return;
    draw.Add(drawCall);
    b.device.graphics.EndScene();
    b.device.graphics.Present();
  };
  Timer update, draw;
  for (int32_t f = 0; f < frames; ++f) {
    update.Add([&] {
      for (int32_t i = 0; i < std::max(worldCount, screenCount); ++i) {
        const Pose p = PoseOf(f, i);
        if (i < worldCount) b.world.SetPosition(worldIds[static_cast<size_t>(i)], p.wx, p.wy);
        if (i < screenCount) {
          b.screen.SetPosition(screenIds[static_cast<size_t>(i)], p.sx, p.sy);
          b.screen.SetAngle(screenIds[static_cast<size_t>(i)], p.angle);
        }
      }
      b.world.UpdateGroupAnimations(1);
      b.screen.UpdateGroupAnimations(1);
      b.world.FrameMove();
      b.screen.FrameMove();
      b.device.textures.FrameMove();
      b.camera.FrameMove();
    });
    frame(draw, [&] {
      b.world.BeginDraw();
      b.world.RenderGroup(1);
      b.world.EndDraw();
      b.screen.BeginDraw();
      b.screen.RenderGroup(1);
      b.screen.EndDraw();
    });
  }
  b.world.DeleteAll();
  b.screen.DeleteAll();
  while (b.world.GetDeferredCount() || b.screen.GetDeferredCount()) {
    b.world.FrameMove();
    b.screen.FrameMove();
  }
  IDirect3DTexture9* texture = b.source.imageSet->GetTexture(0);
  std::vector<Pose> poses(static_cast<size_t>(std::max(worldCount, screenCount)));
  Timer referenceDraw;
  for (int32_t f = 0; f < frames; ++f) {
    for (size_t i = 0; i < poses.size(); ++i) poses[i] = PoseOf(f, static_cast<int32_t>(i));
    b.camera.FrameMove();
    frame(referenceDraw, [&] { b.reference.Draw(poses, worldCount, screenCount, texture); });
  }
  if (!label) return;
  const double libraryMs = draw.cpu / frames, referenceMs = referenceDraw.cpu / frames;
  std::printf("%-18s %11.3f %11.3f %11.3f %8.2f %11.3f %11.3f   %d frames\n", label, update.cpu / frames, libraryMs,
              referenceMs, referenceMs > 0 ? libraryMs / referenceMs : 0.0, draw.wall / frames,
              referenceDraw.wall / frames, frames);
  std::fflush(stdout);
}
}  // namespace

int main() {
  Bench b;
  if (!b.device.Open()) {
    std::fprintf(stderr, "no device\n");
    return 1;
  }
  if (!b.world.Initialize(&b.device.graphics, &b.device.textures) ||
      !b.screen.Initialize(&b.device.graphics, &b.device.textures) || !b.camera.Initialize(&b.device.graphics) ||
      !LoadTestImage(b.device.textures, 1, "SPRITE", {QuadrantImage(32, 32)}) ||
      !b.reference.Initialize(b.device.graphics.GetDevice(), 20000, 20000)) {
    std::fprintf(stderr, "set-up failed\n");
    return 1;
  }
  b.source.Reset(1);
  b.source.imageSet = b.device.textures.FindByName("SPRITE");
  b.source.originX = b.source.originY = kOrigin;
  std::printf("%-18s %11s %11s %11s %8s %11s %11s   (ms per frame; cpu of this thread)\n", "sprites", "update cpu",
              "draw cpu", "ref. cpu", "ratio", "draw wall", "ref. wall");
  Measure(b, nullptr, 800, 640);
  Measure(b, "800 + 640 (game)", 800, 640);
  for (int32_t count : {1000, 5000, 20000}) {
    char label[32];
    std::snprintf(label, sizeof label, "%d + %d", count, count);
    Measure(b, label, count, count);
  }
  return 0;
}
