// Benchmark: the time of a stage's frames in the main game scene for two stages:
// - the busiest normal sample stage: the one that draws the most sprites per frame while the player runs
//   through it (right held, a jump now and then, a swing every 20 frames; a miss simply retries);
// - a stress stage: that stage with its enemies placed four times over, Zelko (banks and pictures made
//   here, as the sample tables name none) with its whole pool of 300 bombs kept flying around the player,
//   hit sparks and damage numbers every frame, the player kept invincible.
// Each frame is read apart: the game's update (FrameMove), its drawing calls (Render less Present) and
// Present, where the device's command stream waits for the rasteriser; each with this thread's CPU clock
// (the kernel's, fine) and the wall clock, which on a shared machine also counts preemption. Over 3,000
// frames: median and 99th percentile, each also as a fraction of the 16.67 ms frame budget and with its
// spread over the run's three blocks. The first frames after a stage starts (loading and first uploads) are
// left out and counted. A miss retries the stage in a new scene: the frame whose update creates it is named
// with its times. On the busiest stage, reference frames on the same device drawn with plain Direct3D,
// timed the same way, run in blocks alternating with the stage's.
// Then the shipped module's start, DLL_Init to the end of its first frame. A map position as the argument
// skips the search and measures that stage. Run it on a Wine bench of its own (tools/wine-bench start
// build/win64/perf), which no test run stops:
//   QV_BENCH_DIR=build/win64/perf tools/wine-run build/win64/tests/stage_frame_benchmark.exe
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "A_EffectCtrl.h"
#include "A_Effect_Dmg01.h"
#include "A_ObjCtrl_Enemy_Boss_Zelko.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "DialogWatcher.h"
#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "EnemyBench.h"
#include "GameServices.h"
#include "GraphicsBench.h"
#include "ModuleStartTiming.h"
#include "NQV_DirectXPac.h"
#include "SC_GameMain.h"
#include "StageInfo.h"
#include "StagePlayState.h"

namespace {
const double kBudgetMs = 1000.0 / 60.0;
const int kFrames = 3000;
const int kBlocks = 3;  // of the stage's frames, alternating with reference blocks
const int kWarmUpFrames = 60;
const int kProbeFrames = 300;
const double kHitchMs = 3.0;
const int kRight = 7, kAttack = 10, kJump = 12;

// Present, timed from inside: the device's own entry is replaced by one that adds its time to these.
using PresentFn = HRESULT(WINAPI*)(IDirect3DDevice9*, const RECT*, const RECT*, HWND, const RGNDATA*);
PresentFn g_present = nullptr;
double g_presentMs = 0, g_presentCpuMs = 0;

HRESULT WINAPI TimedPresent(IDirect3DDevice9* device, const RECT* from, const RECT* to, HWND window,
                            const RGNDATA* dirty) {
  const double wall = BenchNowMs(), cpu = BenchThreadCpuMs();
  const HRESULT result = g_present(device, from, to, window, dirty);
  g_presentMs += BenchNowMs() - wall;
  g_presentCpuMs += BenchThreadCpuMs() - cpu;
  return result;
}

// Present is entry 17 of the device's interface table, which every device of the process shares.
bool TimePresent(IDirect3DDevice9* device) {
  void** table = *reinterpret_cast<void***>(device);
  if (table[17] == reinterpret_cast<void*>(&TimedPresent)) return true;
  DWORD old = 0;
  if (!VirtualProtect(&table[17], sizeof(void*), PAGE_READWRITE, &old)) return false;
  g_present = reinterpret_cast<PresentFn>(table[17]);
  table[17] = reinterpret_cast<void*>(&TimedPresent);
  VirtualProtect(&table[17], sizeof(void*), old, &old);
  return true;
}

// Sprites that pass the scene's own draw filters, counted on the way.
NdxgLSpriteCtrl::DrawFilterFn g_worldFilter = nullptr;
NdxgTLSpriteCtrl::DrawFilterFn g_screenFilter = nullptr;
int64_t g_drawn = 0;

bool CountWorld(NdxgSBaseType* const* record) {
  const bool drawn = !g_worldFilter || g_worldFilter(record);
  g_drawn += drawn;
  return drawn;
}

bool CountScreen(NdxgSBaseType* const* record) {
  const bool drawn = !g_screenFilter || g_screenFilter(record);
  g_drawn += drawn;
  return drawn;
}

void CountDrawnSprites() {
  NdxgLSpriteCtrl* world = DirectXPac->GetLSpriteCtrl();
  NdxgTLSpriteCtrl* screen = DirectXPac->GetTLSpriteCtrl();
  if (world->drawFilter != &CountWorld) g_worldFilter = world->drawFilter, world->drawFilter = &CountWorld;
  if (screen->drawFilter != &CountScreen) g_screenFilter = screen->drawFilter, screen->drawFilter = &CountScreen;
  g_drawn = 0;
}

struct Figures {
  double median, p99;
};

Figures Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

// The whole list's median and 99th percentile, and the spread (min - max) of those of its kBlocks blocks.
void PrintTimes(const char* what, const std::vector<double>& times) {
  const Figures f = Summarise(times);
  Figures low = f, high = f;
  const size_t block = times.size() / kBlocks;
  for (int b = 0; b < kBlocks && block > 0; ++b) {
    const Figures part = Summarise(std::vector<double>(times.begin() + b * block, times.begin() + (b + 1) * block));
    low = {std::min(low.median, part.median), std::min(low.p99, part.p99)};
    high = {std::max(high.median, part.median), std::max(high.p99, part.p99)};
  }
  std::printf("  %-22s median %7.3f ms (%5.1f%% of the frame budget; blocks %.3f - %.3f), 99th percentile %7.3f ms "
              "(%5.1f%%; blocks %.3f - %.3f)\n",
              what, f.median, 100.0 * f.median / kBudgetMs, low.median, high.median, f.p99, 100.0 * f.p99 / kBudgetMs,
              low.p99, high.p99);
}

// One frame's times apart, CPU and wall: the update, the drawing calls, Present.
struct FrameTimes {
  std::vector<double> cpu[3], wall[3];
  void Add(double updateCpu, double updateWall, double renderCpu, double renderWall) {
    const double c[3] = {updateCpu, renderCpu - g_presentCpuMs, g_presentCpuMs};
    const double w[3] = {updateWall, renderWall - g_presentMs, g_presentMs};
    for (int k = 0; k < 3; ++k) cpu[k].push_back(c[k]), wall[k].push_back(w[k]);
  }
  void Print(bool withUpdate) const {
    static const char* const kWhat[3][2] = {{"update cpu", "update wall"},
                                            {"draw calls cpu", "draw calls wall"},
                                            {"Present cpu", "Present wall"}};
    for (int k = withUpdate ? 0 : 1; k < 3; ++k) {
      PrintTimes(kWhat[k][0], cpu[k]);
      PrintTimes(kWhat[k][1], wall[k]);
    }
  }
};

// The enemy bench's bank maker on the scene bench's game; its own stand-in stage is not set up.
class StageFrameBench : public EnemyBench {
 public:
  void TestBody() override {}
  void Open() { SceneBench::SetUp(); }
  void Close() { SceneBench::TearDown(); }

  bool StartStage(uint32_t mapPosition) {
    game.followRequests = true;
    if (!SceneBench::StartStage(mapPosition, true, [](CommParamType& record) { record.lives = 99; })) return false;
    CountDrawnSprites();
    return true;
  }

  // The keys of frame i: right held, a jump now and then, a swing every 20 frames.
  void Play(int i) {
    HoldKey(kRight, true);
    HoldKey(kJump, i % 90 < 15);
    if (i % 20 == 0) PushKey(kAttack);
  }

  static bool OnNormalStage() { return StageScene() && StageScene()->bossIndex < 0; }

  // The normal stage that draws the most sprites per frame over the probe's run; its mean in *drawn.
  uint32_t FindBusiest(double* drawn) {
    uint32_t busiest = 0;
    *drawn = -1.0;
    for (uint32_t position = 0; position <= kMaxMapPosition; ++position) {
      if (StartStage(position) && OnNormalStage()) {
        int frames = 0;
        while (frames < kProbeFrames && (Play(frames), Frame())) ++frames;
        const double mean = frames ? static_cast<double>(g_drawn) / frames : 0.0;
        if (mean > *drawn) *drawn = mean, busiest = position;
      }
      game.Release();
    }
    return busiest;
  }

  // The stress added to the running stage scene; false when a part of it cannot be made.
  bool AddStress() {
    SC_GameMain* scene = StageScene();
    A_ObjectBase* player = scene && scene->playerCtrl ? scene->playerCtrl->GetPlayer() : nullptr;
    if (!player || !scene->map || !scene->effectCtrl) return false;
    const int32_t group = GetCurrentResourceGroup();
    PlayerStart start;
    std::vector<std::vector<SpawnRecord>> lists;
    ScanObjectLayer(*scene->map, GetStagePlayState(), &start, &lists);
    for (int copy = 0; copy < 3; ++copy)
      if (!CreateEnemyCtrls(scene->enemyCtrls, player, lists, group)) return false;
    // Zelko as its stage test makes it: boss 0 idle, 1 start, 2-3 volleys, 4-6 heal, 7 dying; bombs 0-2
    // flights, 3 explosion. Its pictures are plain squares, half see-through.
    LoadBank("GM_BOSS_ZELKO", {2, 2, 2, 2, 3, 3, 3, 4}, {true, false, false, false, false, false, false, false}, 96);
    LoadBank("GM_BOSS_ZELKO_FLY", {2, 2, 2, 4}, {true, true, true, false});
    if (!LoadTestImage(*GetTextureCtrl(), group, "GM_BOSS_ZELKO", {SolidImage(96, 96, 0x80C04080)}) ||
        !LoadTestImage(*GetTextureCtrl(), group, "GM_BOSS_ZELKO_FLY", {SolidImage(64, 64, 0x80F0C040)}))
      return false;
    const size_t before = scene->enemyCtrls.size();
    if (!GetEnemyCtrlFactory(OBJ_BOSS_ZELKO)(scene->enemyCtrls, player, OBJ_BOSS_ZELKO,
                                             {{start.column + 6, start.row}}, group) ||
        scene->enemyCtrls.size() != before + 1)
      return false;
    zelko = static_cast<A_ObjCtrl_Enemy_Boss_Zelko*>(scene->enemyCtrls.back());
    stressed = scene;
    return true;
  }

  // Frame i's stress: the idle bombs sent round the player, sparks and a number, invincibility renewed.
  void Stress(int i) {
    A_ObjectBase* player = stressed->playerCtrl->GetPlayer();
    float at[2];
    player->GetPos(at);
    for (int32_t b = 0; b < A_ObjCtrl_Enemy_Boss_Zelko::kBombPoolSize; ++b) {
      A_Obj_Enemy_Atk_Zelko* bomb = zelko->GetBomb(b);
      if (!bomb || !bomb->IsIdle()) continue;
      const float angle = 0.37f * static_cast<float>(b + i);
      ZelkoBombLaunch launch = {};
      launch.mode = 1;
      launch.origin[0] = launch.dirOrTarget[0] = at[0] + 280.0f * std::cos(angle);
      launch.origin[1] = launch.dirOrTarget[1] = at[1] + 160.0f * std::sin(angle);
      launch.attack = 175;
      launch.flightFrames = 15;
      bomb->Launch(launch);
    }
    for (int k = 0; k < 4; ++k) {
      const float pos[2] = {at[0] + static_cast<float>((i * 53 + k * 131) % 560) - 280.0f,
                            at[1] + static_cast<float>((i * 29 + k * 71) % 320) - 160.0f};
      const float scale[2] = {1.0f, 1.0f};
      AddNewEffect<A_Effect_Dmg01>(stressed->effectCtrl, pos, scale, 0.0f, 0);
    }
    if (i % 5 == 0) player->SpawnDamageNumber(stressed->effectCtrl, 100 + i % 900, false);
    if (i % 500 == 0) static_cast<A_Obj_Player*>(player)->StartInvincibility(0);
  }

  // Reference frames on the same device, drawn with plain Direct3D calls, as many quads as a stage frame has
  // (a full-screen background, the two chip layers' 23 x 16 cells of 32 x 32 each, sprites of 64 x 64 as
  // many as sprites were drawn), blended, one draw per layer; frames of them, timed as the stage's. The
  // device's states are put back for the game after.
  static void RunReferenceFrames(int sprites, int frames, FrameTimes& times) {
    NdxGraphics* graphics = DirectXPac->GetGraphics();
    IDirect3DDevice9* device = graphics->GetDevice();
    NdxgTexture* set = GetTextureCtrl()->FindByName("STG_MC_BG");
    IDirect3DTexture9* texture = set ? set->GetTexture(0) : nullptr;
    struct Vertex {
      float x, y, z, rhw;
      uint32_t diffuse, specular;
      float u, v;
    };
    auto quad = [](std::vector<Vertex>& out, float x, float y, float w, float h) {
      const Vertex v[6] = {{x, y, 0, 1, 0xFFFFFFFFu, 0, 0, 0},         {x + w, y, 0, 1, 0xFFFFFFFFu, 0, 1, 0},
                           {x, y + h, 0, 1, 0xFFFFFFFFu, 0, 0, 1},     {x, y + h, 0, 1, 0xFFFFFFFFu, 0, 0, 1},
                           {x + w, y, 0, 1, 0xFFFFFFFFu, 0, 1, 0},     {x + w, y + h, 0, 1, 0xFFFFFFFFu, 0, 1, 1}};
      out.insert(out.end(), v, v + 6);
    };
    std::vector<std::vector<Vertex>> layers(4);
    quad(layers[0], 0, 0, 640, 480);
    for (int layer = 1; layer <= 2; ++layer)
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 23; ++c) quad(layers[layer], c * 32.0f - 32.0f, r * 32.0f - 32.0f, 32, 32);
    for (int i = 0; i < sprites; ++i) quad(layers[3], float(i * 37 % 576), float(i * 53 % 416), 64, 64);
    IDirect3DStateBlock9* saved = nullptr;
    if (FAILED(device->CreateStateBlock(D3DSBT_ALL, &saved))) return;
    for (int i = 0; i < frames; ++i) {
      g_presentMs = g_presentCpuMs = 0;
      const double wall = BenchNowMs(), cpu = BenchThreadCpuMs();
      if (graphics->BeginScene(true, 0.0f, 0.0f, 0.0f, 1.0f) != 0) break;
      device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
      device->SetTexture(0, texture);
      device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      for (const std::vector<Vertex>& layer : layers)
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(layer.size() / 3), layer.data(), sizeof(Vertex));
      graphics->EndScene();
      graphics->Present();
      times.Add(0, 0, BenchThreadCpuMs() - cpu, BenchNowMs() - wall);
    }
    saved->Apply();
    saved->Release();
  }

  // kFrames frames of play on the stage at mapPosition after kWarmUpFrames left out, with the stress when
  // stress, else in blocks alternating with reference frames; false when it does not start.
  bool Measure(const char* title, uint32_t mapPosition, bool stress) {
    if (!StartStage(mapPosition) || (stress && !AddStress()) || !TimePresent(DirectXPac->GetGraphics()->GetDevice())) {
      std::printf("%s: the stage at map position %u does not start\n", title, mapPosition);
      return false;
    }
    FrameTimes stage, reference;
    struct Retry {
      int frame;
      double updateCpu, updateWall;
    };
    std::vector<Retry> retries;
    SC_GameMain* last = StageScene();
    int frame = -kWarmUpFrames;
    bool playing = true;
    // One frame of play; false when the scene has ended.
    const auto step = [&] {
      // A miss retries the stage in a new scene, which gets the stress anew once its player is there.
      SC_GameMain* scene = StageScene();
      if (stress && scene != stressed && scene && scene->playerCtrl && scene->playerCtrl->GetPlayer() &&
          !AddStress())
        return false;
      if (stress && scene == stressed) Stress(frame + kWarmUpFrames);
      Play(frame + kWarmUpFrames);
      g_presentMs = g_presentCpuMs = 0;
      if (!Frame()) return false;
      if (StageScene() && StageScene() != last) {
        retries.push_back({frame, lastUpdateCpuMs, lastUpdateMs});
        last = StageScene();
      }
      if (frame >= 0) stage.Add(lastUpdateCpuMs, lastUpdateMs, lastRenderCpuMs, lastRenderMs);
      if (++frame == 0) g_drawn = 0;
      return true;
    };
    while (playing && frame < 0) playing = step();
    const int referenceFrames = kFrames / 4 / kBlocks;
    for (int block = 0; playing && block < kBlocks; ++block) {
      const bool referenceFirst = !stress && block % 2 == 1;
      if (referenceFirst) RunReferenceFrames(static_cast<int>(g_drawn / std::max(frame, 1)), referenceFrames, reference);
      for (int i = 0; playing && i < kFrames / kBlocks; ++i) playing = step();
      if (!stress && !referenceFirst)
        RunReferenceFrames(static_cast<int>(g_drawn / std::max(frame, 1)), referenceFrames, reference);
    }
    const int frames = static_cast<int>(stage.cpu[0].size());
    const int64_t drawn = g_drawn;
    if (frames == 0) {
      game.Release();
      return false;
    }
    int hitches = 0, nearRetry = 0;
    for (int i = 0; i < frames; ++i) {
      if (stage.cpu[0][static_cast<size_t>(i)] <= kHitchMs) continue;
      ++hitches;
      nearRetry += std::any_of(retries.begin(), retries.end(), [i](const Retry& r) { return std::abs(i - r.frame) <= 30; });
    }
    std::printf("%s: map position %u, %.1f sprites drawn per frame, %d retries after a miss; %d frames measured "
                "after %d warm-up frames left out\n",
                title, mapPosition, static_cast<double>(drawn) / frames, static_cast<int>(retries.size()), frames,
                kWarmUpFrames);
    stage.Print(true);
    for (const Retry& r : retries)
      std::printf("  retry: frame %d creates the new scene, its update %.3f ms cpu, %.3f ms wall\n", r.frame,
                  r.updateCpu, r.updateWall);
    std::printf("  updates over %.0f ms cpu: %d, of them %d within 30 frames of a retry\n", kHitchMs, hitches,
                nearRetry);
    if (!stress) {
      std::printf("reference frames on the same device, plain Direct3D, the same quads (%d, in %d blocks alternating "
                  "with the stage's):\n",
                  static_cast<int>(reference.cpu[1].size()), kBlocks);
      reference.Print(false);
    }
    game.Release();
    std::fflush(stdout);
    return true;
  }

  SC_GameMain* stressed = nullptr;
  A_ObjCtrl_Enemy_Boss_Zelko* zelko = nullptr;
};
}  // namespace

int main(int argc, char** argv) {
  StageFrameBench bench;
  bench.Open();
  uint32_t busiest = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 0;
  if (argc <= 1) {
    double drawn = 0.0;
    busiest = bench.FindBusiest(&drawn);
    std::printf("busiest normal stage: map position %u, %.1f sprites drawn per frame over %d frames of play\n",
                busiest, drawn, kProbeFrames);
  }
  const bool measured = bench.Measure("busiest normal stage", busiest, false) &&
                        bench.Measure("stress stage", busiest, true);
  bench.Close();
  if (!measured) return 1;
  // Without a sound device the module's start says so in a message box.
  DialogWatcher watcher;
  std::vector<double> start;
  for (int round = 0; round < 5; ++round) {
    start.push_back(ModuleStartMs());
    if (start.back() < 0) {
      std::printf("the module does not start\n");
      return 1;
    }
  }
  const double median = Summarise(start).median;
  std::printf("module start, DLL_Init to the end of the first frame (5 rounds): median %.1f ms (%.1f frame "
              "budgets)\n", median, median / kBudgetMs);
  return 0;
}
