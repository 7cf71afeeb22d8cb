// Benchmark: the time of a stage's frames in the main game scene, the update (FrameMove) and the drawing
// (Render) apart, median and 99th percentile over a few thousand frames, each also as a fraction of the
// 16.67 ms frame budget. The stage is the sample data's busiest normal stage (the most registered objects
// after a short run on each); the player runs right, jumps and swings, and a miss simply retries.
// The process's CPU time per frame is reported beside the main thread's times, which leave out the work
// of Wine's rendering thread. Run it on the Wine bench: tools/wine-run stage_frame_benchmark.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "SceneBench.h"
#include "StageInfo.h"

namespace {
const double kBudgetMs = 1000.0 / 60.0;
const int kFrames = 3000;
const int kProbeFrames = 90;
const int kRight = 7, kAttack = 10, kJump = 12;

double NowMs() {
  LARGE_INTEGER now, freq;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&freq);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

double ProcessCpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ms = [](const FILETIME& t) {
    return static_cast<double>((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

struct Figures {
  double median, p99;
};

Figures Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

class StageFrameBench : public SceneBench {
 public:
  void TestBody() override {}
  using SceneBench::SetUp;
  using SceneBench::TearDown;

  bool StartStage(uint32_t mapPosition) {
    game.followRequests = true;
    if (!Start(SCENE_GAMEMAIN)) return false;
    UseBenchKeys();
    CommParamType* record = WPGM006::GetCommParam();
    if (!LoadStageInfo(*record, GameDataDir.c_str())) return false;
    record->mapPosition = mapPosition;
    record->lives = 99;
    return Frame();
  }

  // The keys of frame i: right held, a jump now and then, a swing every 20 frames.
  void Play(int i) {
    HoldKey(kRight, true);
    HoldKey(kJump, i % 90 < 15);
    if (i % 20 == 0) PushKey(kAttack);
  }

  static bool OnNormalStage() {
    const WPGM006::SceneBase* scene = WPGM006::GetCurrentScene();
    if (!scene || (scene->GetId() != SCENE_GAMEMAIN && scene->GetId() != SCENE_GAMEMAIN_RETRY)) return false;
    return static_cast<const SC_GameMain*>(scene)->bossIndex < 0;
  }

  int Run() {
    // The busiest normal stage: the most objects after a short run.
    uint32_t busiest = 0;
    size_t most = 0;
    for (uint32_t position = 0; position <= kMaxMapPosition; ++position) {
      if (!StartStage(position) || !OnNormalStage()) {
        game.Release();
        continue;
      }
      for (int i = 0; i < kProbeFrames; ++i) {
        Play(i);
        Frame();
      }
      if (ObjectRegistry::Count() > most) {
        most = ObjectRegistry::Count();
        busiest = position;
      }
      game.Release();
    }
    if (!StartStage(busiest)) {
      std::printf("stage at map position %u does not start\n", busiest);
      return 1;
    }
    std::vector<double> update, render;
    const double cpuStart = ProcessCpuMs(), wallStart = NowMs();
    for (int i = 0; i < kFrames; ++i) {
      Play(i);
      if (!Frame()) break;
      update.push_back(lastUpdateMs);
      render.push_back(lastRenderMs);
    }
    const double cpu = ProcessCpuMs() - cpuStart, wall = NowMs() - wallStart;
    const int frames = static_cast<int>(update.size());
    const Figures u = Summarise(update), r = Summarise(render);
    std::printf("busiest normal stage: map position %u, %zu objects after %d frames\n", busiest, most, kProbeFrames);
    std::printf("update: median %.3f ms (%.1f%% of the frame budget), 99th percentile %.3f ms (%.1f%%)\n", u.median,
                100.0 * u.median / kBudgetMs, u.p99, 100.0 * u.p99 / kBudgetMs);
    std::printf("render: median %.3f ms (%.1f%% of the frame budget), 99th percentile %.3f ms (%.1f%%)\n", r.median,
                100.0 * r.median / kBudgetMs, r.p99, 100.0 * r.p99 / kBudgetMs);
    std::printf("process CPU per frame: %.3f ms over %d (wall %.3f ms)\n", cpu / frames, frames,
                wall / frames);
    return 0;
  }
};
}  // namespace

int main() {
  StageFrameBench bench;
  bench.SetUp();
  const int result = bench.Run();
  bench.TearDown();
  return result;
}
