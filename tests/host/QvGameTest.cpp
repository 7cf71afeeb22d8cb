// The game window against the test game module: binding, start-up results, frame pacing and skipping,
// commands, messages and what the run leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DialogWatcher.h"
#include "QvGame.h"
#include "TestModule.h"

namespace {

std::string TestDir() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path);
  return dir.substr(0, dir.find_last_of("\\/") + 1);
}

// Holds the test module loaded, so the host's load shares its state, and reads back its call log.
class Module {
 public:
  explicit Module(const char* variant) : mc_path(TestDir() + variant) {
    mc_module = LoadLibraryA(mc_path.c_str());
    EXPECT_NE(mc_module, nullptr) << mc_path;
  }
  ~Module() { FreeLibrary(mc_module); }
  void Configure(const TestModuleConfig& config) {
    reinterpret_cast<TestModuleConfigureFn>(
        reinterpret_cast<void*>(GetProcAddress(mc_module, "TestModule_Configure")))(&config);
  }
  std::vector<TestModuleCall> Calls() const {
    uint32_t count = 0;
    const TestModuleCall* calls = reinterpret_cast<TestModuleCallsFn>(
        reinterpret_cast<void*>(GetProcAddress(mc_module, "TestModule_Calls")))(&count);
    std::vector<TestModuleCall> all;
    if (calls) all.assign(calls, calls + count);
    return all;
  }
  // The entry points called, in order, leaving out the message procedure.
  std::string Trace() const {
    std::string trace;
    for (const TestModuleCall& c : Calls()) {
      const std::string name = c.name;
      if (name == "DLL_FrameMove") trace += 'F';
      else if (name == "DLL_Render") trace += 'R';
      else if (name == "DLL_Init") trace += 'I';
      else if (name == "DLL_Destroy") trace += 'D';
      else if (name == "DLL_Release") trace += 'L';
      else if (name == "DLL_EX_ChangeDevice") trace += 'C';
      else if (name == "DLL_EX_CloseWindow") trace += 'W';
    }
    return trace;
  }
  int Count(const char* name) const {
    int n = 0;
    for (const TestModuleCall& c : Calls()) n += std::string(c.name) == name;
    return n;
  }
  const std::string& Path() const { return mc_path; }

 private:
  std::string mc_path;
  HMODULE mc_module;
};

struct RunOptions {
  unsigned asyncRender = 0;
  bool execInBackground = true;
  bool stopScreenSaver = false;
  bool showInfo = false;
  unsigned skipLimit = 3;
  bool useQpc = false;
  const char* key = "testgame";
};

// The game window with its frame slot readable.
class ClockedGame : public QvGame {
 public:
  using QvGame::QvGame;
  float TicksPerFrame() const { return mc_clock.TicksPerFrame(); }
};

std::unique_ptr<ClockedGame> MakeGame(const RunOptions& o) {
  return std::unique_ptr<ClockedGame>(new ClockedGame(GetModuleHandleA(nullptr), "テストモジュール", "テストモジュール",
                                                      o.key, 0, o.asyncRender, o.useQpc, true, o.execInBackground,
                                                      o.stopScreenSaver));
}

// Timer ticks per second: milliseconds, or the performance counter's frequency, whose low 32 bits the
// frame clock uses.
double TicksPerSecond(bool useQpc) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return useQpc ? double(uint32_t(frequency.LowPart)) : 1000.0;
}

// One whole game run as the host does it; returns RunWindow's result, or -2 when Initialize failed.
int RunGame(const Module& module, const RunOptions& o = RunOptions()) {
  auto game = MakeGame(o);
  if (!game->Initialize(module.Path().c_str(), 60, o.skipLimit, o.showInfo)) return -2;
  const int result = game->RunWindow();
  game->Cleanup();
  return result;
}

// Presses keys through the real input path; the game window must be in front for them to reach it.
void PressKeys(HWND window, std::initializer_list<WORD> keys) {
  SetForegroundWindow(window);
  SetFocus(window);
  std::vector<INPUT> inputs;
  for (WORD k : keys) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = k;
    inputs.push_back(in);
  }
  for (auto it = keys.end(); it != keys.begin();) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *--it;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

TEST(QvGame, InitResultChoosesTheModeOrEndsTheRun) {
  struct Case {
    int initResult;
    int runResult;
    const char* trace;
  } cases[] = {
      // Full screen: the loop draws every frame itself; the third update returns false, which closes the
      // window through WM_CLOSE (so the module is asked) and ends the run.
      {1, 0, "IFRFRFWD"},
      {2, -1, "ID"},
      {-1, -1, "ID"},
  };
  Module module("testmod_full.qvd");
  for (const Case& c : cases) {
    TestModuleConfig config;
    config.initResult = c.initResult;
    config.frameMoveFalseAt = 3;
    module.Configure(config);
    EXPECT_EQ(RunGame(module), c.runResult) << c.initResult;
    EXPECT_EQ(module.Trace(), c.trace) << c.initResult;
    // DLL_Init runs while the window is still hidden.
    ASSERT_FALSE(module.Calls().empty());
    EXPECT_EQ(module.Calls()[0].visible, 0);
  }
}

TEST(QvGame, WindowModeDrawsOnPaint) {
  Module module("testmod_full.qvd");
  TestModuleConfig config;
  config.initResult = 0;
  config.frameMoveFalseAt = 10;
  module.Configure(config);
  EXPECT_EQ(RunGame(module), 0);
  EXPECT_EQ(module.Count("DLL_FrameMove"), 10);
  EXPECT_GE(module.Count("DLL_Render"), 1);
  // Paint messages belong to the frame loop and never reach the module's message procedure.
  for (const TestModuleCall& c : module.Calls()) {
    if (std::string(c.name) == "DLL_EX_MessageProc") {
      EXPECT_NE(c.arg, WM_PAINT);
    }
  }
}

TEST(QvGame, MissingRequiredExportIsReported) {
  Module module("testmod_norender.qvd");
  module.Configure(TestModuleConfig());
  DialogWatcher watcher;
  EXPECT_EQ(RunGame(module), -2);
  ASSERT_TRUE(watcher.WaitFor(1, 5000));
  const SeenDialog box = watcher.Seen()[0];
  EXPECT_EQ(box.caption, "ゲームデータチェック");
  EXPECT_EQ(box.Text(), module.Path() + " が不正です。");
  EXPECT_EQ(module.Count("DLL_Init"), 0);
}

TEST(QvGame, ReleaseStandsInForDestroy) {
  Module module("testmod_release.qvd");
  TestModuleConfig config;
  config.initResult = 1;
  config.frameMoveFalseAt = 1;
  module.Configure(config);
  EXPECT_EQ(RunGame(module), 0);
  EXPECT_EQ(module.Trace(), "IFL");
}

TEST(QvGame, SecondRunOfTheSameGameIsRefusedUnlessAllowed) {
  Module module("testmod_full.qvd");
  // Another host running the game holds the mutex named by the game's key.
  HANDLE running = CreateMutexA(nullptr, FALSE, "multiboot-game");
  for (bool multiBoot : {false, true}) {
    TestModuleConfig config;
    config.isMultiBoot = multiBoot;
    module.Configure(config);
    RunOptions options;
    options.key = "multiboot-game";
    DialogWatcher watcher;
    auto game = MakeGame(options);
    EXPECT_EQ(game->Initialize(module.Path().c_str(), 60, 3, false), multiBoot);
    if (multiBoot) {
      Sleep(200);
      EXPECT_TRUE(watcher.Seen().empty());
    } else {
      ASSERT_TRUE(watcher.WaitFor(1, 5000));
      const SeenDialog box = watcher.Seen()[0];
      EXPECT_EQ(box.caption, "Error.");
      EXPECT_EQ(box.Text(), "multiboot-game\r\nこのアプリケーションは多重起動できません。");
    }
  }
  CloseHandle(running);
}

// A frame's slot is the timer's ticks per second over the rate, for either timer.
TEST(QvGame, TheFrameSlotIsTheTimersSecondOverTheRate) {
  for (bool useQpc : {false, true}) {
    for (unsigned fps : {60u, 50u, 30u, 1u}) {
      RunOptions options;
      options.useQpc = useQpc;
      auto game = MakeGame(options);
      game->SetFps(fps);
      EXPECT_FLOAT_EQ(game->TicksPerFrame(), float(TicksPerSecond(useQpc) / fps)) << useQpc << " " << fps;
    }
  }
}

TEST(QvGame, SixtyFramesTakeOneSecondOnEitherTimer) {
  Module module("testmod_full.qvd");
  TestModuleConfig config;
  config.initResult = 1;
  config.frameMoveFalseAt = 61;
  for (bool useQpc : {false, true}) {
    SCOPED_TRACE(useQpc ? "performance counter" : "milliseconds");
    module.Configure(config);
    RunOptions options;
    options.useQpc = useQpc;
    EXPECT_EQ(RunGame(module, options), 0);
    std::vector<uint32_t> times;
    for (const TestModuleCall& c : module.Calls()) {
      if (std::string(c.name) == "DLL_FrameMove") times.push_back(uint32_t(c.arg));
    }
    ASSERT_EQ(times.size(), 61u);
    // Each frame is handed the timer's reading at which it started (the counter's low 32 bits may wrap);
    // 60 slots make one second. A late frame shortens the next one rather than shifting the schedule, so
    // only the whole span is checked: never faster than the rate, and not far slower on a busy machine.
    const double span = double(uint32_t(times.back() - times.front())) * 1000.0 / TicksPerSecond(useQpc);
    EXPECT_GE(span, 990.0);
    EXPECT_LE(span, 1600.0);
  }
}

TEST(QvGame, LateFramesSkipDrawingOnlyInAsynchronousMode) {
  struct Case {
    unsigned asyncRender;
    unsigned skipLimit;
    int frames;
    const char* trace;
  } cases[] = {
      // Every frame is late: with limit 3, two updates without a draw, then one with a draw, which restarts
      // the timing. The last update returns false and closes the window (W: the module is asked).
      {1, 3, 10, "IFFFRFFFRFFFRFWD"},
      {1, 2, 7, "IFFRFFRFFRFWD"},
      // Synchronous drawing never skips.
      {0, 3, 4, "IFRFRFRFWD"},
  };
  Module module("testmod_full.qvd");
  for (const Case& c : cases) {
    TestModuleConfig config;
    config.initResult = 1;
    config.frameMoveSleepMs = 25;
    config.frameMoveFalseAt = c.frames;
    module.Configure(config);
    RunOptions options;
    options.asyncRender = c.asyncRender;
    options.skipLimit = c.skipLimit;
    EXPECT_EQ(RunGame(module, options), 0);
    EXPECT_EQ(module.Trace(), c.trace) << c.asyncRender << "/" << c.skipLimit;
  }
}

namespace {
HWND g_seenWindow;
LRESULT g_screenSaverAnswer;
std::string g_title;
char g_changedDirectory[MAX_PATH];
}  // namespace

TEST(QvGame, F1ChangesTheDeviceAndAltQAsksToClose) {
  Module module("testmod_full.qvd");
  TestModuleConfig config;
  config.initResult = 0;
  config.changeDeviceResult = 1;
  config.closeWindowResult = false;
  config.onFrame = [](int frame, HWND window) {
    if (frame == 2) PressKeys(window, {VK_F1});
    if (frame == 10) PressKeys(window, {VK_MENU, 'Q'});
    if (frame == 20) {
      g_seenWindow = IsWindow(window) ? window : nullptr;  // the refused close left the window open
      DestroyWindow(window);
    }
  };
  module.Configure(config);
  g_seenWindow = nullptr;
  EXPECT_EQ(RunGame(module), 0);
  EXPECT_EQ(module.Count("DLL_EX_ChangeDevice"), 1);
  EXPECT_EQ(module.Count("DLL_EX_CloseWindow"), 1);
  EXPECT_NE(g_seenWindow, nullptr);
  EXPECT_EQ(module.Count("DLL_FrameMove"), 20);
}

TEST(QvGame, ChangeDeviceFailureEndsTheRun) {
  Module module("testmod_full.qvd");
  TestModuleConfig config;
  config.initResult = 1;
  config.changeDeviceResult = -1;
  config.onFrame = [](int frame, HWND window) {
    if (frame == 2) PostMessageA(window, WM_COMMAND, IDM_CHANGE_DEVICE, 0);
  };
  module.Configure(config);
  EXPECT_EQ(RunGame(module), 0);
  const std::string trace = module.Trace();
  EXPECT_EQ(trace.substr(trace.size() - 2), "CD");
}

TEST(QvGame, ScreenSaverIsRefusedWithStopSS) {
  Module module("testmod_full.qvd");
  TestModuleConfig config;
  config.initResult = 1;
  config.frameMoveFalseAt = 3;
  config.onFrame = [](int frame, HWND window) {
    if (frame == 2) g_screenSaverAnswer = SendMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  };
  module.Configure(config);
  RunOptions options;
  options.stopScreenSaver = true;
  g_screenSaverAnswer = 0;
  EXPECT_EQ(RunGame(module, options), 0);
  EXPECT_EQ(g_screenSaverAnswer, 1);
}

TEST(QvGame, ShowInfoPutsTheStatisticsInTheTitle) {
  Module module("testmod_full.qvd");
  TestModuleConfig config;
  config.initResult = 0;
  config.frameMoveFalseAt = 80;
  config.onFrame = [](int frame, HWND window) {
    if (frame == 79) {
      char title[256] = "";
      GetWindowTextA(window, title, sizeof(title));
      g_title = title;
    }
  };
  module.Configure(config);
  RunOptions options;
  options.showInfo = true;
  EXPECT_EQ(RunGame(module, options), 0);
  const std::string prefix = "テストモジュール [ WIN MODE 同期 マルチメディアタイマー : 処理 ";
  EXPECT_EQ(g_title.substr(0, prefix.size()), prefix) << g_title;
  EXPECT_NE(g_title.find(" : 描画 "), std::string::npos) << g_title;
}

TEST(QvGame, NoUpdatesWhileInTheBackground) {
  Module module("testmod_full.qvd");
  TestModuleConfig config;
  config.initResult = 0;
  config.renderFalseAt = 25;  // ends the run: the picture is still repainted while inactive
  config.onFrame = [](int frame, HWND) {
    if (frame != 3) return;
    // Another window comes to the front.
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "other-window";
    RegisterClassExA(&wc);
    HWND other = CreateWindowExA(0, "other-window", "other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
  };
  module.Configure(config);
  RunOptions options;
  options.execInBackground = false;
  EXPECT_EQ(RunGame(module, options), 0);
  EXPECT_EQ(module.Count("DLL_FrameMove"), 3);
  EXPECT_EQ(module.Count("DLL_Render"), 25);
  EXPECT_GE(module.Count("DLL_EX_ChangeActivate"), 2);  // activated at the start, deactivated by the other
}

TEST(QvGame, CurrentDirectoryIsRestoredAfterTheRun) {
  char before[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, before);
  Module module("testmod_full.qvd");
  TestModuleConfig config;
  config.initResult = 1;
  config.frameMoveFalseAt = 2;
  config.onFrame = [](int, HWND) {
    GetTempPathA(MAX_PATH, g_changedDirectory);
    SetCurrentDirectoryA(g_changedDirectory);
  };
  module.Configure(config);
  EXPECT_EQ(RunGame(module), 0);
  char after[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, after);
  EXPECT_STREQ(after, before);
}
