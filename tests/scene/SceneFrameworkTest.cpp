// The scene framework driven frame by frame with scenes of the tests' own: state traces of the three kinds
// of change, release of a scene's group, exit, pause, wipe patterns and what the screen shows mid-wipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "AssetTables.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "DialogWatcher.h"
#include "SceneTestGame.h"

namespace {
typedef std::vector<std::pair<uint32_t, int>> Runs;

// The states as runs of (state, frames), up to and including the first frame back in state 0.
Runs RunsUntilRunning(const std::vector<uint32_t>& states) {
  Runs runs;
  for (uint32_t s : states) {
    if (!runs.empty() && runs.back().first == s)
      ++runs.back().second;
    else
      runs.push_back({s, 1});
    if (s == TestFramework::STATE_RUN) break;
  }
  return runs;
}

NdxgTexture* FindImage(const std::string& name) { return DirectXPac->GetTextureCtrl()->FindByName(name.c_str()); }

// Started, with scene `id` running after its fade-in.
void StartAt(SceneBench& bench, SceneEnum id) {
  ASSERT_TRUE(bench.Start());
  ASSERT_TRUE(bench.RunUntilRunning());
  if (id == SCENE_INIT) return;
  Script.Order(id, true);
  ASSERT_TRUE(bench.RunUntilRunning());
  ASSERT_EQ(TestFramework::GetCurrentScene()->GetId(), id);
}

int PatternOf(IDirect3DTexture9* texture) {
  for (int p = 0; p < kFadePatternCount; ++p)
    if (FindImage(GetFadePatternName(p))->GetTexture(0) == texture) return p;
  return -1;
}
}  // namespace

TEST(SceneFramework, FirstSceneFadesInFromBlackOver32Frames) {
  SceneBench bench;
  ASSERT_TRUE(bench.Start());
  EXPECT_EQ(bench.game.GetState(), TestFramework::STATE_CREATE);
  EXPECT_EQ(RunsUntilRunning(bench.Run(40)), (Runs{{1, 32}, {0, 1}}));
  EXPECT_EQ(Script.Count("init 2"), 1);
}

// Quitting in the start-up dialog ends the start-up without an error and without devices, and the key
// configuration read before the dialog is still written.
TEST(SceneFramework, QuitInTheStartUpDialogStillWritesTheKeyConfiguration) {
  for (bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "start");
    SceneBench bench;
    Script.quitInDialog = quit;
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string file(exe);
    file = file.substr(0, file.find_last_of("\\/") + 1) + "scene_keycfg.dat";
    std::remove(file.c_str());
    EXPECT_EQ(bench.Start("scene_keycfg.dat"), !quit);
    EXPECT_EQ(DirectXPac != nullptr, !quit);
    FILE* f = std::fopen(file.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
    std::remove(file.c_str());
  }
}

// The sound banks load, and the common images are read ahead, on a thread of their own while the graphics
// start, the sounds into players that have their devices by then; the start-up waits for them, so a sound
// asked for on the first frame plays. The input layer starts there too, before the key bindings are made.
TEST(SceneFramework, HelperHooksRunAsideAndAreDoneWhenTheStartUpEnds) {
  SceneBench bench;
  ASSERT_TRUE(bench.Start());
  ASSERT_EQ(Script.helperHooks.size(), 3u);
  EXPECT_EQ(Script.helperHooks[0].name, "effects");
  EXPECT_EQ(Script.helperHooks[1].name, "music");
  EXPECT_EQ(Script.helperHooks[2].name, "prepare");
  for (const SceneScript::HelperHook& hook : Script.helperHooks) {
    EXPECT_NE(hook.thread, GetCurrentThreadId()) << hook.name;
    EXPECT_EQ(hook.thread, Script.helperHooks[0].thread) << hook.name;
  }
  EXPECT_TRUE(Script.helperHooks[0].device);
  EXPECT_TRUE(Script.helperHooks[1].device);
  EXPECT_NE(NdxiDirectInput(), nullptr);
  EXPECT_NE(DirectXPac->GetInput()->GetButtonState(0), nullptr);
  ASSERT_EQ(bench.Run(1).size(), 1u);
  NdxSoundMemory* player = DirectXPac->GetSoundMemory();
  ASSERT_TRUE(player->Play("SE_TEST", true, false, 1.0f));
  EXPECT_NE(player->Find("SE_TEST")->GetStatus() & DSBSTATUS_PLAYING, 0u);
}

// A sound hook's failure is told by one message box of the start-up's own thread, after which nothing
// more loads and the start-up releases everything.
TEST(SceneFramework, ASoundHooksFailureIsShownByTheStartUpsThread) {
  SceneBench bench;
  Script.failSoundEffects = true;
  DialogWatcher watcher;
  EXPECT_FALSE(bench.Start());
  const std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "Load Test Sounds");
  EXPECT_NE(seen[0].Text().find("test sounds are damaged"), std::string::npos) << seen[0].Text();
  EXPECT_EQ(seen[0].thread, GetCurrentThreadId());
  EXPECT_EQ(Script.helperHooks.size(), 1u);
  EXPECT_EQ(DirectXPac, nullptr);
}

// A start-up that stops names the step it stopped at, whether it said so in a message or stopped without a
// word (for its host to report); a start-up that runs, or that was quit in the start-up dialog, names none.
TEST(SceneFramework, AStartUpThatStopsNamesItsStep) {
  struct Case {
    const char* name;
    bool SceneScript::*fault;
    const char* step;
    size_t messages;
  } cases[] = {
      {"started", nullptr, "", 0},
      {"quit", &SceneScript::quitInDialog, "", 0},
      {"sound hook", &SceneScript::failSoundEffects, "Load Test Sounds", 1},
      {"extension hook", &SceneScript::failExtension, "Init Extension", 0},
  };
  for (const Case& c : cases) {
    SceneBench bench;
    if (c.fault) Script.*c.fault = true;
    DialogWatcher watcher;
    EXPECT_EQ(bench.Start(), c.fault == nullptr) << c.name;
    EXPECT_EQ(bench.game.GetFailedStep(), c.step) << c.name;
    EXPECT_EQ(watcher.Seen().size(), c.messages) << c.name;
  }
}

// Normal change: covered at once, the old scene becomes the previous one, the wipe uncovers over 50
// frames (two halves of 26). Two-phase change: 25 frames to cover (two halves of 13), delete, create, 25 to
// uncover.
TEST(SceneFramework, StateTracesOfTheThreeKindsOfChange) {
  const Runs crossFade = {{2, 1}, {4, 1}, {1, 52}, {0, 1}};
  const Runs twoPhase = {{2, 26}, {3, 1}, {4, 1}, {1, 26}, {0, 1}};
  struct Case {
    SceneEnum from, to;
    bool quick;
    const Runs& expected;
  } cases[] = {
      {SCENE_TITLE, SCENE_TUTORIAL, false, crossFade},
      {SCENE_TITLE, SCENE_TUTORIAL, true, twoPhase},
      {SCENE_TITLE, SCENE_TITLE, false, twoPhase},
      {SCENE_GAMEMAIN, SCENE_GAMEMAIN_RETRY, false, twoPhase},
      {SCENE_GAMEMAIN_RETRY, SCENE_GAMEMAIN, false, crossFade},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + (c.quick ? " quick" : ""));
    SceneBench bench;
    StartAt(bench, c.from);
    Script.Order(c.to, c.quick);
    EXPECT_EQ(RunsUntilRunning(bench.Run(80)), c.expected);
    EXPECT_EQ(TestFramework::GetCurrentScene()->GetId(), c.to);
    EXPECT_EQ(TestFramework::GetPreviousScene(), nullptr);
  }
}

TEST(SceneFramework, CrossFadeKeepsTheOldSceneUntilTheWipeEndsThenFreesItsGroup) {
  SceneBench bench;
  StartAt(bench, SCENE_TITLE);
  Script.Order(SCENE_TUTORIAL);
  bench.Run(10);
  // Mid-wipe both scenes live, both are updated, and the old scene's image is still there to be drawn.
  ASSERT_NE(TestFramework::GetPreviousScene(), nullptr);
  EXPECT_EQ(TestFramework::GetPreviousScene()->GetId(), SCENE_TITLE);
  EXPECT_NE(FindImage(SceneImageName(SCENE_TITLE)), nullptr);
  Script.log.clear();
  bench.Run(1);
  EXPECT_EQ(Script.Count("update 3"), 1);
  EXPECT_EQ(Script.Count("update 5"), 1);
  EXPECT_EQ(Script.Count("move 3"), 0);
  EXPECT_EQ(DirectXPac->GetTLSpriteCtrl()->GetTakenCount(), 2);

  ASSERT_TRUE(bench.RunUntilRunning());
  EXPECT_EQ(Script.Count("release 3"), 1);
  EXPECT_EQ(FindImage(SceneImageName(SCENE_TITLE)), nullptr);
  EXPECT_NE(FindImage(SceneImageName(SCENE_TUTORIAL)), nullptr);
  EXPECT_NE(FindImage(kCommonImage), nullptr);
  for (int p = 0; p < kFadePatternCount; ++p) EXPECT_NE(FindImage(GetFadePatternName(p)), nullptr);
  EXPECT_EQ(DirectXPac->GetTLSpriteCtrl()->GetTakenCount(), 1);
}

TEST(SceneFramework, TwoPhaseChangeFreesTheOldGroupBeforeTheNewSceneStarts) {
  SceneBench bench;
  StartAt(bench, SCENE_TITLE);
  Script.Order(SCENE_TUTORIAL, true);
  std::vector<uint32_t> states = bench.Run(27);
  ASSERT_EQ(states.back(), TestFramework::STATE_DELETE);
  EXPECT_EQ(Script.Count("release 3"), 0);
  bench.Run(1);
  EXPECT_EQ(Script.Count("release 3"), 1);
  EXPECT_EQ(Script.Count("init 5"), 0);
  EXPECT_EQ(FindImage(SceneImageName(SCENE_TITLE)), nullptr);
  EXPECT_NE(FindImage(kCommonImage), nullptr);
  EXPECT_EQ(DirectXPac->GetTLSpriteCtrl()->GetTakenCount(), 0);
  bench.Run(1);
  EXPECT_EQ(Script.Count("init 5"), 1);
}

TEST(SceneFramework, SceneIdZeroEndsTheRunAfterTheFadeOut) {
  for (bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "quick" : "wipe");
    SceneBench bench;
    StartAt(bench, SCENE_TITLE);
    Script.Order(SCENE_EXIT, quick);
    int frames = 0;
    while (frames < 100 && bench.game.FrameMove(frames)) ++frames;
    // The request frame, then the fade-out: covered at once for a wipe, 26 frames for two phases.
    EXPECT_EQ(frames, quick ? 26 : 1);
    EXPECT_EQ(Script.Count("release 3"), 1);
    EXPECT_EQ(TestFramework::GetCurrentScene(), nullptr);
    EXPECT_EQ(Script.Count("init 0"), 0);
  }
}

TEST(SceneFramework, UnknownSceneIdEndsTheRun) {
  SceneBench bench;
  StartAt(bench, SCENE_TITLE);
  Script.Order(static_cast<SceneEnum>(15), true);
  int frames = 0;
  while (frames < 100 && bench.game.FrameMove(frames)) ++frames;
  EXPECT_LT(frames, 100);
}

TEST(SceneFramework, PauseReplacesTheSceneStepsUntilPausedMoveLetsGo) {
  SceneBench bench;
  StartAt(bench, SCENE_TITLE);
  Script.pauseRequested = true;
  Script.stayPaused = true;
  Script.log.clear();
  bench.Run(3);
  Script.pauseRequested = false;
  EXPECT_TRUE(bench.game.IsPaused());
  EXPECT_EQ(Script.Count("move 3"), 0);
  EXPECT_EQ(Script.Count("update 3"), 0);
  EXPECT_EQ(Script.Count("paused-move 3"), 3);
  EXPECT_EQ(Script.Count("paused-update 3"), 3);

  Script.stayPaused = false;
  bench.Run(1);
  EXPECT_FALSE(bench.game.IsPaused());
  Script.log.clear();
  bench.Run(1);
  EXPECT_EQ(Script.Count("move 3"), 1);

  // A change asked for while paused fades out as usual; creating the next scene ends the pause.
  Script.pauseRequested = true;
  Script.stayPaused = true;
  bench.Run(1);
  Script.pauseRequested = false;
  ASSERT_TRUE(bench.game.IsPaused());
  Script.Order(SCENE_TUTORIAL, true);
  bench.Run(1);
  EXPECT_EQ(bench.game.GetState(), TestFramework::STATE_FADE_OUT);
  EXPECT_TRUE(bench.game.IsPaused());
  ASSERT_TRUE(bench.RunUntilRunning());
  EXPECT_FALSE(bench.game.IsPaused());
  EXPECT_EQ(TestFramework::GetCurrentScene()->GetId(), SCENE_TUTORIAL);
}

TEST(SceneFramework, NoWipePatternIsUsedTwiceInARow) {
  SceneBench bench;
  StartAt(bench, SCENE_TITLE);
  std::vector<int> used;
  SceneEnum here = SCENE_TITLE;
  for (int i = 0; i < 20; ++i) {
    // Normal changes, quick changes and changes to the scene itself, mixed.
    const SceneEnum next = i % 5 == 4 ? here : (here == SCENE_TITLE ? SCENE_TUTORIAL : SCENE_TITLE);
    Script.Order(next, i % 3 == 1);
    bench.Run(1);
    NQV_FW_Fade* fade = bench.game.GetFade();
    if (!fade->IsCrossFade()) used.push_back(PatternOf(fade->GetOutPattern()));
    used.push_back(PatternOf(fade->GetInPattern()));
    ASSERT_TRUE(bench.RunUntilRunning());
    here = next;
  }
  for (size_t i = 0; i < used.size(); ++i) {
    ASSERT_GE(used[i], 0) << "transition pattern " << i << " is not a wipe mask";
    if (i > 0) {
      EXPECT_NE(used[i], used[i - 1]) << "at " << i;
    }
  }
}

namespace {
// Takes a screenshot through the framework, as the host's key does between two frames, and reads its
// pixels (0xRRGGBB, top row first).
std::vector<uint32_t> Shot(TestGame& game) {
  NdxGraphics* g = DirectXPac->GetGraphics();
  const int32_t number = g->GetNextScreenShotNumber();
  game.ScreenShot();
  game.Render();
  char name[32];
  std::snprintf(name, sizeof name, "ScreenShot/SS_%05d.bmp", static_cast<int>(number));
  std::vector<uint32_t> pixels;
  FILE* f = std::fopen((ModuleDir + name).c_str(), "rb");
  if (!f) return pixels;
  std::vector<uint8_t> bytes(54 + 640 * 480 * 3);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  std::remove((ModuleDir + name).c_str());
  if (got != bytes.size()) return pixels;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t* p = bytes.data() + 54 + static_cast<size_t>(479 - y) * 640 * 3 + x * 3;
      pixels.push_back(static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]);
    }
  return pixels;
}

int CountColour(const std::vector<uint32_t>& pixels, uint32_t c) { return static_cast<int>(std::count(pixels.begin(), pixels.end(), c)); }
}  // namespace

TEST(SceneFramework, MidWipeScreenshotShowsBothScenes) {
  SceneBench bench;
  StartAt(bench, SCENE_TITLE);
  const uint32_t oldColour = SceneColour(SCENE_TITLE), newColour = SceneColour(SCENE_TUTORIAL);
  const std::vector<uint32_t> before = Shot(bench.game);
  ASSERT_EQ(before.size(), 640u * 480u);
  EXPECT_EQ(CountColour(before, oldColour), 640 * 480);

  // Request, cover, create, then 26 frames of the wipe: the first half is done and the mask's opaque
  // stripes still show the old scene while its transparent ones show the new.
  Script.Order(SCENE_TUTORIAL);
  bench.Run(29);
  const std::vector<uint32_t> middle = Shot(bench.game);
  ASSERT_EQ(middle.size(), 640u * 480u);
  EXPECT_GT(CountColour(middle, oldColour), 640 * 480 / 10);
  EXPECT_GT(CountColour(middle, newColour), 640 * 480 / 10);

  ASSERT_TRUE(bench.RunUntilRunning());
  const std::vector<uint32_t> after = Shot(bench.game);
  EXPECT_EQ(CountColour(after, newColour), 640 * 480);
  EXPECT_NE(before, middle);
  EXPECT_NE(middle, after);
}

// Half-way through the first scene's fade-in from black, the whole screen shows its colour dimmed evenly.
TEST(SceneFramework, MidFadeScreenshotShowsTheSceneDimmedEvenly) {
  SceneBench bench;
  ASSERT_TRUE(bench.Start());
  bench.Run(16);
  const std::vector<uint32_t> middle = Shot(bench.game);
  ASSERT_EQ(middle.size(), 640u * 480u);
  EXPECT_EQ(CountColour(middle, middle[0]), 640 * 480);
  const uint32_t full = SceneColour(SCENE_INIT);
  for (int shift : {16, 8, 0}) {
    const uint32_t channel = (middle[0] >> shift) & 0xFFu;
    if ((full >> shift) & 0xFFu) {
      EXPECT_GT(channel, 0x30u) << shift;
      EXPECT_LT(channel, 0xD0u) << shift;
    } else {
      EXPECT_EQ(channel, 0u) << shift;
    }
  }
  ASSERT_TRUE(bench.RunUntilRunning());
  EXPECT_EQ(CountColour(Shot(bench.game), full), 640 * 480);
}

TEST(SceneFramework, RemakingTheCrossFadeTargetHoldsNoExtraReference) {
  SceneBench bench;
  StartAt(bench, SCENE_TITLE);
  IDirect3DSurface9* back = nullptr;
  ASSERT_TRUE(SUCCEEDED(DirectXPac->GetGraphics()->GetDevice()->GetRenderTarget(0, &back)));
  back->AddRef();
  const ULONG before = back->Release();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(bench.game.CreateCrossFadeTarget());
  back->AddRef();
  EXPECT_EQ(back->Release(), before);
  back->Release();
  // A device switch and back makes the target again and the framework keeps running and drawing.
  ASSERT_TRUE(bench.game.ChangeDevice());
  ASSERT_TRUE(bench.game.ChangeDevice());
  EXPECT_NE(bench.game.GetCrossFadeTexture(), nullptr);
  Script.Order(SCENE_TUTORIAL);
  EXPECT_TRUE(bench.RunUntilRunning());
}

namespace {
// Stands in for the driver of a running device by swapping the device object's method table for a copy:
// Present reports a lost device once (ready to be reset), and render-target textures cannot be made while
// refuseTargets is set.
class DeviceFaults {
 public:
  explicit DeviceFaults(IDirect3DDevice9* device) : mc_device(device) {
    void**& table = *reinterpret_cast<void***>(device);
    mc_original = table;
    std::copy(table, table + kMethods, mc_copy);
    stOriginal = table;
    mc_copy[kTestCooperativeLevel] = reinterpret_cast<void*>(&stTestCooperativeLevel);
    mc_copy[kReset] = reinterpret_cast<void*>(&stReset);
    mc_copy[kPresent] = reinterpret_cast<void*>(&stPresent);
    mc_copy[kCreateTexture] = reinterpret_cast<void*>(&stCreateTexture);
    table = mc_copy;
  }
  ~DeviceFaults() { *reinterpret_cast<void***>(mc_device) = mc_original; }

  static inline bool loseAtPresent = false;
  static inline bool refuseTargets = false;

 private:
  enum { kTestCooperativeLevel = 3, kReset = 16, kPresent = 17, kCreateTexture = 23, kMethods = 119 };
  template <class F>
  static F stCall(int index) {
    return reinterpret_cast<F>(stOriginal[index]);
  }
  static HRESULT WINAPI stTestCooperativeLevel(IDirect3DDevice9* d) {
    return stLost ? D3DERR_DEVICENOTRESET : stCall<HRESULT(WINAPI*)(IDirect3DDevice9*)>(kTestCooperativeLevel)(d);
  }
  static HRESULT WINAPI stReset(IDirect3DDevice9* d, D3DPRESENT_PARAMETERS* p) {
    const HRESULT hr = stCall<HRESULT(WINAPI*)(IDirect3DDevice9*, D3DPRESENT_PARAMETERS*)>(kReset)(d, p);
    if (SUCCEEDED(hr)) stLost = false;
    return hr;
  }
  static HRESULT WINAPI stPresent(IDirect3DDevice9* d, const RECT* a, const RECT* b, HWND w, const RGNDATA* r) {
    if (loseAtPresent) {
      loseAtPresent = false;
      stLost = true;
    }
    if (stLost) return D3DERR_DEVICELOST;
    return stCall<HRESULT(WINAPI*)(IDirect3DDevice9*, const RECT*, const RECT*, HWND, const RGNDATA*)>(kPresent)(
        d, a, b, w, r);
  }
  static HRESULT WINAPI stCreateTexture(IDirect3DDevice9* d, UINT width, UINT height, UINT levels, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** out, HANDLE* shared) {
    if (refuseTargets && (usage & D3DUSAGE_RENDERTARGET)) return D3DERR_OUTOFVIDEOMEMORY;
    return stCall<HRESULT(WINAPI*)(IDirect3DDevice9*, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                   IDirect3DTexture9**, HANDLE*)>(kCreateTexture)(d, width, height, levels, usage,
                                                                                  format, pool, out, shared);
  }

  static inline void** stOriginal = nullptr;
  static inline bool stLost = false;
  IDirect3DDevice9* mc_device;
  void** mc_original;
  void* mc_copy[kMethods];
};
}  // namespace

// A reset that succeeds but leaves no room for the cross-fade target: the game goes on, its next change
// cuts instead of fading, and the change after that fades again once the target can be made.
TEST(SceneFramework, AResetWithoutTheCrossFadeTargetGoesOnAndCuts) {
  SceneBench bench;
  StartAt(bench, SCENE_TITLE);
  DeviceFaults faults(DirectXPac->GetGraphics()->GetDevice());
  DeviceFaults::refuseTargets = true;
  DeviceFaults::loseAtPresent = true;
  bench.Run(1);
  ASSERT_TRUE(bench.game.IsDeviceLost());
  Script.log.clear();
  bench.Run(2);
  EXPECT_FALSE(bench.game.IsDeviceLost());
  EXPECT_EQ(bench.game.GetCrossFadeTexture(), nullptr);
  EXPECT_EQ(Script.Count("move 3"), 1) << "the scene runs again after the reset";

  Script.Order(SCENE_TUTORIAL);
  EXPECT_EQ(RunsUntilRunning(bench.Run(10)), (Runs{{2, 1}, {3, 1}, {4, 1}, {0, 1}}));
  EXPECT_EQ(TestFramework::GetCurrentScene()->GetId(), SCENE_TUTORIAL);
  EXPECT_EQ(TestFramework::GetPreviousScene(), nullptr);
  const std::vector<uint32_t> cut = Shot(bench.game);
  EXPECT_EQ(CountColour(cut, SceneColour(SCENE_TUTORIAL)), 640 * 480);

  DeviceFaults::refuseTargets = false;
  Script.Order(SCENE_TITLE);
  bench.Run(10);
  EXPECT_NE(bench.game.GetCrossFadeTexture(), nullptr);
  ASSERT_NE(TestFramework::GetPreviousScene(), nullptr);
  EXPECT_EQ(TestFramework::GetPreviousScene()->GetId(), SCENE_TUTORIAL);
  EXPECT_TRUE(bench.RunUntilRunning());
}
