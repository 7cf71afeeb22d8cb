// Benchmark: moving world and screen sprites at the game's capacities (tables of 800 world and 640 screen
// sprites, full) and at 1,000, 5,000 and 20,000 of each, drawn on a real device by the library's controllers
// and, in the same run, by a reference drawer written apart from them that does the same work (the priority
// sort, quads appended to one dynamic buffer without overwriting and discarded when it wraps, one draw per
// run of the same texture and states, the filter switched where the game switches it).
// Only the drawing calls are timed: the library's BeginDraw, RenderGroup and EndDraw of both controllers,
// the reference's two draws, each from sprites whose poses the frame's update (untimed, the same for both)
// has set. Clearing, EndScene and Present, where the device's command stream waits for the rasteriser,
// stay outside. Each frame's drawing is read with this thread's CPU clock (the kernel's, in nanoseconds)
// and with the wall clock. The library's frames and the reference's alternate frame by frame, which goes
// first alternating too; a round is a second of such pairs, and at least ten. Reported per frame: each
// round's medians, then the median over the rounds with their spread (min - max), and the ratio of the
// library's drawing CPU to the reference's.
// Run it on the Wine bench: tools/wine-run graphics_sprite_benchmark.exe
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchClock.h"
#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgQuadStream.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GraphicsBench.h"

namespace {
const int kRounds = 5;
const double kRoundMs = 1000;
const int kMinPairs = 10;  // per round, however long they take

// The median of a list and its spread.
struct Spread {
  double median, low, high;
};
Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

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

// The filter the game samples an unscaled sprite with: point at a right angle (to the hundredth of a degree,
// truncated), where texels stay whole, linear at any other.
uint32_t FilterAt(float angle) {
  const int32_t hundredths = static_cast<int32_t>(static_cast<double>(angle) * 57.2957763671875 * 100.0);
  return hundredths % 90 == 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
}

// The reference: sprites sorted by priority each draw, their quads transformed on the CPU and appended to a
// dynamic buffer of as many quads as the library's (four vertices each, drawn through a fixed index list),
// without overwriting and discarded when it wraps, and one draw per run of the same texture and states.
class ReferenceDrawer {
 public:
  struct Sprite {
    Pose pose;
    float priority;
    IDirect3DTexture9* texture;
    uint32_t filter;  // the sampler's filter, the one state that differs between these sprites
  };
  ~ReferenceDrawer() {
    for (IDirect3DVertexBuffer9* b : mc_buffers)
      if (b) b->Release();
    if (mc_indices) mc_indices->Release();
  }
  bool Initialize(IDirect3DDevice9* device) {
    mc_device = device;
    const UINT sizes[2] = {sizeof(WorldVertex), sizeof(ScreenVertex)};
    for (int k = 0; k < 2; ++k)
      if (FAILED(device->CreateVertexBuffer(kQuads * 4 * sizes[k], D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                            D3DPOOL_DEFAULT, &mc_buffers[k], nullptr)))
        return false;
    uint16_t* index = nullptr;
    if (FAILED(device->CreateIndexBuffer(kQuads * 6 * sizeof(uint16_t), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                         D3DPOOL_MANAGED, &mc_indices, nullptr)) ||
        FAILED(mc_indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0)))
      return false;
    for (uint16_t q = 0; q < kQuads; ++q)
      for (uint16_t corner : {0, 1, 2, 2, 1, 3}) *index++ = static_cast<uint16_t>(q * 4 + corner);
    mc_indices->Unlock();
    return true;
  }
  void Draw(const std::vector<Sprite>& sprites, bool world) {
    mc_order.resize(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) mc_order[i] = &sprites[i];
    std::sort(mc_order.begin(), mc_order.end(), [](const Sprite* a, const Sprite* b) { return a->priority > b->priority; });
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    mc_device->SetTransform(D3DTS_WORLD, &identity);
    mc_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    mc_device->SetFVF(world ? D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1
                            : D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
    mc_device->SetStreamSource(0, mc_buffers[world ? 0 : 1], 0, world ? sizeof(WorldVertex) : sizeof(ScreenVertex));
    mc_device->SetIndices(mc_indices);
    UINT& next = mc_next[world ? 0 : 1];
    for (size_t done = 0; done < mc_order.size();) {
      const UINT quads = static_cast<UINT>(std::min<size_t>(kQuads, mc_order.size() - done));
      DWORD flags = D3DLOCK_NOOVERWRITE;
      if (next + quads > kQuads) next = 0, flags = D3DLOCK_DISCARD;
      void* data = nullptr;
      const UINT vertexSize = world ? sizeof(WorldVertex) : sizeof(ScreenVertex);
      if (FAILED(mc_buffers[world ? 0 : 1]->Lock(next * 4 * vertexSize, quads * 4 * vertexSize, &data, flags))) return;
      if (world)
        WriteWorld(done, quads, static_cast<WorldVertex*>(data));
      else
        WriteScreen(done, quads, static_cast<ScreenVertex*>(data));
      mc_buffers[world ? 0 : 1]->Unlock();
      for (UINT i = 0; i < quads;) {
        const Sprite& first = *mc_order[done + i];
        UINT end = i + 1;
        while (end < quads && mc_order[done + end]->texture == first.texture && mc_order[done + end]->filter == first.filter)
          ++end;
        mc_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        mc_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        mc_device->SetSamplerState(0, D3DSAMP_MINFILTER, first.filter);
        mc_device->SetSamplerState(0, D3DSAMP_MAGFILTER, first.filter);
        mc_device->SetTexture(0, first.texture);
        mc_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<INT>((next + i) * 4), 0, (end - i) * 4, 0,
                                        (end - i) * 2);
        i = end;
      }
      next += quads;
      done += quads;
    }
  }

 private:
  static const UINT kQuads = NdxgQuadStream::kQuads;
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
  static constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  void WriteWorld(size_t from, UINT quads, WorldVertex* w) const {
    for (UINT q = 0; q < quads; ++q) {
      const Pose& p = mc_order[from + q]->pose;
      for (const auto& c : kCorners)
        *w++ = {p.wx + (c[0] * kSize - kOrigin), p.wy + (c[1] * kSize - kOrigin), 0, 0xFFFFFFFF, 0, c[0], 1 - c[1]};
    }
  }
  void WriteScreen(size_t from, UINT quads, ScreenVertex* s) const {
    for (UINT q = 0; q < quads; ++q) {
      const Pose& p = mc_order[from + q]->pose;
      const float cs = std::cos(p.angle), sn = std::sin(p.angle);
      for (const auto& c : kCorners) {
        const float x = c[0] * kSize - kOrigin, y = c[1] * kSize - kOrigin;
        *s++ = {x * cs - y * sn + p.sx, x * sn + y * cs + p.sy, 0, 1, 0xFFFFFFFF, 0, c[0], c[1]};
      }
    }
  }
  IDirect3DDevice9* mc_device = nullptr;
  IDirect3DVertexBuffer9* mc_buffers[2] = {};
  IDirect3DIndexBuffer9* mc_indices = nullptr;
  UINT mc_next[2] = {};
  std::vector<const Sprite*> mc_order;
};

struct Bench {
  GraphicsBench device;
  NdxgCamera_Ortho camera;
  ReferenceDrawer reference;
  NdxgS1Type source;
};

// Rounds of frames of worldCount world and screenCount screen sprites, in controllers whose tables hold
// exactly that many, through the library and through the reference; prints the figures (none for a warm-up
// without a label).
void Measure(Bench& b, const char* label, int32_t worldCount, int32_t screenCount) {
  NdxgLSpriteCtrl world{worldCount};
  NdxgTLSpriteCtrl screen{screenCount};
  if (!world.Initialize(&b.device.graphics, &b.device.textures) ||
      !screen.Initialize(&b.device.graphics, &b.device.textures))
    return;
  const int32_t count = std::max(worldCount, screenCount);
  std::vector<NLSPRITEID> worldIds(static_cast<size_t>(worldCount));
  std::vector<NTLSPRITEID> screenIds(static_cast<size_t>(screenCount));
  IDirect3DTexture9* texture = b.source.imageSet->GetTexture(0);
  std::vector<ReferenceDrawer::Sprite> worldRef(static_cast<size_t>(worldCount)), screenRef(static_cast<size_t>(screenCount));
  for (int32_t i = 0; i < count; ++i) {
    b.source.priority = static_cast<float>(i % 17);
    if (i < worldCount) {
      world.CreateSprite(&worldIds[static_cast<size_t>(i)], b.source, nullptr);
      worldRef[static_cast<size_t>(i)] = {{}, b.source.priority, texture, D3DTEXF_POINT};
    }
    if (i < screenCount) {
      screen.CreateSprite(&screenIds[static_cast<size_t>(i)], b.source, nullptr);
      screenRef[static_cast<size_t>(i)] = {{}, b.source.priority, texture, D3DTEXF_POINT};
    }
  }
  // The frame's update, untimed: both drawers' sprites move to the same poses.
  int32_t poseFrame = 0;
  const auto update = [&] {
    ++poseFrame;
    for (int32_t i = 0; i < count; ++i) {
      const Pose p = PoseOf(poseFrame, i);
      if (i < worldCount) {
        world.SetPosition(worldIds[static_cast<size_t>(i)], p.wx, p.wy);
        worldRef[static_cast<size_t>(i)].pose = p;
      }
      if (i < screenCount) {
        screen.SetPosition(screenIds[static_cast<size_t>(i)], p.sx, p.sy);
        screen.SetAngle(screenIds[static_cast<size_t>(i)], p.angle);
        screenRef[static_cast<size_t>(i)].pose = p;
        screenRef[static_cast<size_t>(i)].filter = FilterAt(p.angle);
      }
    }
    world.UpdateGroupAnimations(1);
    screen.UpdateGroupAnimations(1);
    world.FrameMove();
    screen.FrameMove();
    b.device.textures.FrameMove();
    b.camera.FrameMove();
  };
  // One frame whose drawing is draw(), timed alone: its CPU and wall milliseconds are appended.
  const auto frame = [&b](auto draw, std::vector<double>& cpu, std::vector<double>& wall) {
    if (b.device.graphics.BeginScene(true, 0, 0, 0, 1) != 0) return;
    const double cpuStart = BenchThreadCpuMs(), wallStart = BenchNowMs();
    draw();
    cpu.push_back(BenchThreadCpuMs() - cpuStart);
    wall.push_back(BenchNowMs() - wallStart);
    b.device.graphics.EndScene();
    b.device.graphics.Present();
  };
  const auto library = [&] {
    world.BeginDraw();
    world.RenderGroup(1);
    world.EndDraw();
    screen.BeginDraw();
    screen.RenderGroup(1);
    screen.EndDraw();
  };
  const auto reference = [&] {
    b.reference.Draw(worldRef, true);
    b.reference.Draw(screenRef, false);
  };
  std::vector<double> libraryCpu, referenceCpu, ratio, libraryWall, referenceWall;
  for (int round = 0; round < (label ? kRounds : 1); ++round) {
    std::vector<double> cpu[2], wall[2];  // library, reference
    const double roundStart = BenchNowMs();
    for (int pair = 0; pair < kMinPairs || BenchNowMs() - roundStart < kRoundMs; ++pair) {
      update();
      if (pair % 2 == 0) {
        frame(library, cpu[0], wall[0]);
        frame(reference, cpu[1], wall[1]);
      } else {
        frame(reference, cpu[1], wall[1]);
        frame(library, cpu[0], wall[0]);
      }
    }
    if (cpu[0].empty() || cpu[1].empty()) return;
    const double lib = SpreadOf(cpu[0]).median, ref = SpreadOf(cpu[1]).median;
    libraryCpu.push_back(lib);
    referenceCpu.push_back(ref);
    ratio.push_back(lib / ref);
    libraryWall.push_back(SpreadOf(wall[0]).median);
    referenceWall.push_back(SpreadOf(wall[1]).median);
    if (label)
      std::printf("  round %d: %zu frame pairs; draw cpu library %.3f ms, reference %.3f ms, ratio %.2f\n", round + 1,
                  cpu[0].size(), lib, ref, lib / ref);
  }
  if (!label) return;
  std::printf("%s\n", label);
  const auto line = [](const char* what, const std::vector<double>& v, int digits) {
    const Spread s = SpreadOf(v);
    std::printf("  %-36s %8.*f   (%.*f - %.*f)\n", what, digits, s.median, digits, s.low, digits, s.high);
  };
  line("library draw cpu, ms/frame", libraryCpu, 3);
  line("reference draw cpu, ms/frame", referenceCpu, 3);
  line("ratio library / reference (draw cpu)", ratio, 2);
  line("library draw wall, ms/frame", libraryWall, 3);
  line("reference draw wall, ms/frame", referenceWall, 3);
  std::fflush(stdout);
}
}  // namespace

int main() {
  Bench b;
  if (!b.device.Open()) {
    std::fprintf(stderr, "no device\n");
    return 1;
  }
  if (!b.camera.Initialize(&b.device.graphics) ||
      !LoadTestImage(b.device.textures, 1, "SPRITE", {QuadrantImage(32, 32)}) ||
      !b.reference.Initialize(b.device.graphics.GetDevice())) {
    std::fprintf(stderr, "set-up failed\n");
    return 1;
  }
  b.source.Reset(1);
  b.source.imageSet = b.device.textures.FindByName("SPRITE");
  b.source.originX = b.source.originY = kOrigin;
  std::printf("the drawing calls alone, per frame: each round's medians, then the median of %d rounds (min - max)\n",
              kRounds);
  Measure(b, nullptr, 800, 640);
  Measure(b, "800 + 640 (the game's tables, full)", 800, 640);
  for (int32_t count : {1000, 5000, 20000}) {
    char label[32];
    std::snprintf(label, sizeof label, "%d + %d", count, count);
    Measure(b, label, count, count);
  }
  return 0;
}
