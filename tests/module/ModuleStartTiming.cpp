/*
 * Writes the settings, then takes one ModuleBench through loading, start-up and a first frame,
 * while the dialog callback sets the time counted from.
 */
#include "ModuleStartTiming.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "BootDialogIds.h"
#include "DialogWatcher.h"
#include "ModuleBench.h"

namespace {
std::atomic<double> g_dialogClosedAt{0};
}  // namespace

double ModuleStartMs() {
  ModuleBench bench;
  const std::string ini = "[System]\r\nBootWin=1\r\nTexFmt=1\r\n";
  WriteBytes(bench.Folder().File("config.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
  if (!bench.Load()) return -1;
  DialogWatcher watcher{[](const SeenDialog& seen) {
    // Stamped again at every dialog, so a message box after the start-up dialog restarts the
    // count.
    g_dialogClosedAt = BenchNowMs();
    return seen.HasButton(IDC_BOOT_KEYCONFIG) ? IDC_BOOT_START : IDOK;
  }};
  if (bench.Init() != 0 || !bench.FrameMove(0) || !bench.Render()) return -1;
  return BenchNowMs() - g_dialogClosedAt;
}
