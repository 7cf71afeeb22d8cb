// Benchmark: the set-up of Zelko's stage, the factory making its controller with the boss and its pool of
// 300 flying bombs (their sprites and their 900 voices), on the Wine bench with the sample sounds. Several
// rounds; the median and the fastest, and apart from them the voices alone. Run it once with the bench's
// sound device and once without one, on a Wine bench of its own (tools/wine-bench start build/win64/perf):
//   QV_BENCH_DIR=build/win64/perf tools/wine-run build/win64/tests/zelko_setup_benchmark.exe
//   QV_BENCH_DIR=build/win64/perf tests/sound/run-without-sound-device build/win64/tests/zelko_setup_benchmark.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "A_ObjCtrl_Enemy_Boss_Zelko.h"
#include "DialogWatcher.h"
#include "EnemyBench.h"
#include "GameSound.h"
#include "ObjectRegistry.h"

namespace {
const int kRounds = 7;

double NowMs() {
  LARGE_INTEGER now, freq;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&freq);
  return double(now.QuadPart) * 1000.0 / double(freq.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The enemy bench driven by hand: the game on the sample data, the banks Zelko's stage needs.
class ZelkoSetup : public EnemyBench {
 public:
  void TestBody() override {}
  bool Open() {
    SetUp();
    LoadBank("GM_BOSS_ZELKO", {2, 2, 2, 2, 3, 3, 3, 4}, {true, false, false, false, false, false, false, false}, 96);
    LoadBank("GM_BOSS_ZELKO_FLY", {2, 2, 2, 4}, {true, true, true, false});
    LoadMap(std::vector<std::string>(15, std::string(20, '.')));
    return !HasFatalFailure();
  }
  void Close() { TearDown(); }

  // Milliseconds the factory takes; the voices it made.
  double MakeStage(int* voices) {
    const double start = NowMs();
    A_ObjCtrl_EnemyBase* ctrl = Make(OBJ_BOSS_ZELKO, {{10, 5}});
    const double ms = NowMs() - start;
    *voices = 0;
    for (uint32_t id : ctrl ? ctrl->GetIds() : std::vector<uint32_t>()) {
      const A_ObjectBase* object = ObjectRegistry::Get(id);
      for (int32_t slot = 0; object && slot < 4; ++slot) *voices += object->GetSeVoice(slot) >= 0;
    }
    ctrls.clear();
    delete ctrl;
    return ms;
  }
  // Milliseconds for the bombs' voices alone, made and released as the pool does.
  double MakeVoices() {
    NdxSoundMemory* sound = GetSoundMemory();
    std::vector<NMEMSNDID> voices(3 * A_ObjCtrl_Enemy_Boss_Zelko::kBombPoolSize, -1);
    const char* const names[3] = {"SE_SWORDHIT1", "SE_SHOOT_4", "SE_BOMB"};
    const double start = NowMs();
    for (size_t i = 0; sound && i < voices.size(); ++i) {
      sound->CreateInstance(&voices[i], GetCurrentResourceGroup(), names[i % 3], 350.0f);
    }
    const double ms = NowMs() - start;
    for (NMEMSNDID& v : voices)
      if (sound) sound->ReleaseInstance(&v);
    return ms;
  }
};
}  // namespace

int main() {
  // Without a sound device the game's start says so in a message box.
  DialogWatcher watcher;
  ZelkoSetup bench;
  if (!bench.Open()) {
    std::printf("zelko_setup_benchmark: the bench could not start\n");
    return 1;
  }
  std::vector<double> stage, voicesOnly;
  int voices = 0;
  for (int round = 0; round < kRounds; ++round) {
    stage.push_back(bench.MakeStage(&voices));
    voicesOnly.push_back(bench.MakeVoices());
  }
  std::printf("Zelko's stage set-up (boss and 300 bombs), %d rounds: median %.1f ms, fastest %.1f ms; %d voices\n",
              kRounds, Median(stage), *std::min_element(stage.begin(), stage.end()), voices);
  std::printf("  of it the bombs' 900 voices alone: median %.1f ms\n", Median(voicesOnly));
  std::printf("  sound device: %s\n", watcher.Seen().empty() ? "yes" : "none");
  bench.Close();
  return 0;
}
