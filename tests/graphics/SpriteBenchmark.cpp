// Benchmark: moving world and screen sprites, 1,000, 5,000 and 20,000 of each, drawn on a real device.
// Reports the milliseconds per frame this thread spends in the library's update and draw calls (CPU time
// of the thread, and wall time beside it). Run it on the Wine bench: tools/wine-run graphics_sprite_benchmark.exe
#include <windows.h>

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
}  // namespace

int main() {
  const int32_t kMax = 20000, kFrames = 30;
  GraphicsBench bench;
  if (!bench.Open()) {
    std::fprintf(stderr, "no device\n");
    return 1;
  }
  NdxgLSpriteCtrl world(kMax);
  NdxgTLSpriteCtrl screen(kMax);
  NdxgCamera_Ortho camera;
  if (!world.Initialize(&bench.graphics, &bench.textures) || !screen.Initialize(&bench.graphics, &bench.textures) ||
      !camera.Initialize(&bench.graphics) || !LoadTestImage(bench.textures, 1, "SPRITE", {QuadrantImage(32, 32)})) {
    std::fprintf(stderr, "set-up failed\n");
    return 1;
  }
  NdxgS1Type source;
  source.Reset(1);
  source.imageSet = bench.textures.FindByName("SPRITE");
  source.originX = source.originY = 16;
  std::printf("%8s %12s %12s %12s %12s   (ms per frame, %d frames; cpu = this thread, wall beside it)\n", "sprites",
              "update cpu", "draw cpu", "update wall", "draw wall", kFrames);
  for (int32_t count : {1000, 5000, 20000}) {
    std::vector<NLSPRITEID> worldIds(static_cast<size_t>(count));
    std::vector<NTLSPRITEID> screenIds(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      source.priority = static_cast<float>(i % 17);
      world.CreateSprite(&worldIds[static_cast<size_t>(i)], source, nullptr);
      screen.CreateSprite(&screenIds[static_cast<size_t>(i)], source, nullptr);
    }
    Timer update, draw;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
      update.Add([&] {
        for (int32_t i = 0; i < count; ++i) {
          const float t = static_cast<float>(frame + i);
          world.SetPosition(worldIds[static_cast<size_t>(i)], 320 + 300 * std::sin(t * 0.01f), 240 + 200 * std::cos(t * 0.013f));
          screen.SetPosition(screenIds[static_cast<size_t>(i)], 320 + 300 * std::cos(t * 0.011f), 240 + 200 * std::sin(t * 0.017f));
          screen.SetAngle(screenIds[static_cast<size_t>(i)], t * 0.05f);
        }
        world.UpdateGroupAnimations(1);
        screen.UpdateGroupAnimations(1);
        world.FrameMove();
        screen.FrameMove();
        bench.textures.FrameMove();
        camera.FrameMove();
      });
      if (bench.graphics.BeginScene(true, 0, 0, 0, 1) != 0) continue;
      draw.Add([&] {
        world.BeginDraw();
        world.RenderGroup(1);
        world.EndDraw();
        screen.BeginDraw();
        screen.RenderGroup(1);
        screen.EndDraw();
      });
      bench.graphics.EndScene();
      bench.graphics.Present();
    }
    std::printf("%8d %12.3f %12.3f %12.3f %12.3f\n", count, update.cpu / kFrames, draw.cpu / kFrames,
                update.wall / kFrames, draw.wall / kFrames);
    std::fflush(stdout);
    world.DeleteAll();
    screen.DeleteAll();
    while (world.GetDeferredCount() || screen.GetDeferredCount()) {
      world.FrameMove();
      screen.FrameMove();
    }
  }
  return 0;
}
