/*
 * Runs the game inside a test, frame by frame, with a stopped stage clock, a fixed random seed and
 * keys the test can set. BenchGame overrides the start-up steps to time them and to note which
 * scenes are created. SceneBench makes the host window in SetUp, starts the game with Start or one
 * of the helpers built on it, and then steps it with Frame, which collects scene requests, sounds
 * and timings. Bench keys have to be installed again after each Start, before a key is set.
 */
#include "SceneBench.h"

#include <iterator>

#include "AssetTables.h"
#include "Base/NCrtRand.h"
#include "BenchClock.h"
#include "DialogWatcher.h"

#include "DirectX/Graphics/NdxgCamera.h"
#include "DistPath.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "GameServices.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "StageImages.h"
#include "StageInfo.h"

std::string DistGameData() {
  std::string path = DistPath("plugins\\Korvamo\\GameData\\");
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool BenchGame::ShowBootDialog() {
  // No dialog; the game data of dist stand in for a data folder beside the test program.
  GameDataDir = DistGameData();
  prvStep("start-up dialog");
  return true;
}

// A label names the work that ended just before it is reported: the devices are ready on entry,
// the banks once the inner call has returned.
bool BenchGame::LoadSoundEffects() {
  prvStep("input and sound devices (helper thread)");
  return prvEnded(WPGM006::LoadSoundEffects(), "sound-effect banks (helper thread)");
}

bool BenchGame::LoadMusic() { return prvEnded(WPGM006::LoadMusic(), "music banks (helper thread)"); }

void BenchGame::PrepareCommonImages() {
  WPGM006::PrepareCommonImages();
  prvStep("common images read ahead (helper thread)");
}

bool BenchGame::LoadCommonImages() {
  prvStep("key control, sequences and one-shot lists");
  return prvEnded(WPGM006::LoadCommonImages(), "common images uploaded");
}

bool BenchGame::InitExtension() { return prvEnded(WPGM006::InitExtension(), "the game's extension"); }

void BenchGame::ApplyKeyConfig(NQV_IptCfgCtrl*) {
  prvStep("Direct3D device, fade and cross-fade target");
  DirectXPac->GetInput()->AddBinding(0, VK_RETURN);
  // Consecutive letters from B on: id 1 is B, id 2 is C. Id 0 has Return.
  for (int id = 1; id < kKeyCount; ++id) DirectXPac->GetInput()->AddBinding(id, 'A' + id);
}

// Every request is noted, but only the first scene after a Start is created unless followRequests
// is set; a refused one shows up in created all the same.
bool BenchGame::CreateScene(SceneEnum id) {
  created.push_back(id);
  if (created.size() > 1 && !followRequests) return false;
  return WPGM006::CreateScene(id);
}

namespace {

LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

const uint32_t kStageClock = 1000;
// The start-up seeds the module's second generator (the stage records' dance marks, object ids, wipe
// patterns) from the tick count: the bench fixes it.
const unsigned kModuleSeed = 1;

}  // namespace

uint32_t SceneBench::stageClock = kStageClock;

void SceneBench::SetUp() {
  // The host's folder is dist's: the window belongs to the common-data library loaded from there.
  host = LoadLibraryA(DistPath("QvGMCD.dll").c_str());
  ASSERT_NE(host, nullptr) << DistPath("QvGMCD.dll") << ": error " << GetLastError();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = host;
  wc.lpszClassName = "QvSceneBench";
  RegisterClassA(&wc);
  window = CreateWindowExA(0, "QvSceneBench", "scenes", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                           host, nullptr);
  ASSERT_NE(window, nullptr) << "the host window: error " << GetLastError();
  SetForegroundWindow(window);
  SetFocus(window);
  SetGameSoundLog(&soundLog);
  // The table holds pointers into mc_keys, so once UseBenchKeys has copied them to the game, a
  // change to mc_keys is what the game reads.
  for (int i = 0; i < kKeyCount; ++i) mc_keyTable[i] = &mc_keys[i];
  stageClock = kStageClock;
  SetStageClock(stprvStoppedClock);
}

void SceneBench::TearDown() {
  // The game goes first, while its window still exists. The window must be gone before its class
  // can be unregistered, and both come before the library that owns the class is freed.
  game.Release();
  SetStageClock(nullptr);
  SetGameSoundLog(nullptr);
  DestroyWindow(window);
  UnregisterClassA("QvSceneBench", host);
  FreeLibrary(host);
}

::testing::AssertionResult SceneBench::Start(SceneEnum first) {
  frame = 0;
  requests.clear();
  soundLog.clear();
  game.created.clear();
  // Makes SetKey fail until UseBenchKeys has run for this start.
  mc_benchKeys = false;
  for (NdxiVirtualButtonType& key : mc_keys) key.held = key.pushed = key.repeat = 0;
  for (bool& release : mc_releaseAfterFrame) release = false;
  SetGameSoundLogFrame(0);
  const ModuleStartupBlock block = {640, 800, 22050, 16, 2, 22050, 16, 0, 0, 16, 2};
  // A start-up that fails says why in a message box.
  DialogWatcher watcher;
  if (game.Init(window, GetModuleHandleA(nullptr), first, &block, nullptr, nullptr)) {
    // Seeded after Init, since the start-up seeds the same generator from the tick count and would
    // overwrite an earlier value.
    NCrtSrand(kModuleSeed);
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure()
                                       << "the game did not start: it stopped at \"" << game.GetFailedStep() << "\"";
  for (const SeenDialog& seen : watcher.Seen()) failure << "; \"" << seen.caption << "\": " << seen.Text();
  return failure;
}

bool SceneBench::Frame() {
  PumpMessages();
  SetGameSoundLogFrame(frame);
  // Taken before the move, so that only the step from running to fading out counts as a request,
  // not each later frame of the fade.
  const bool wasRunning = game.GetState() == BenchGame::STATE_RUN;
  const double start = BenchNowMs(), startCpu = BenchThreadCpuMs();
  const bool running = game.FrameMove(0);
  const double moved = BenchNowMs(), movedCpu = BenchThreadCpuMs();
  if (wasRunning && game.GetState() == BenchGame::STATE_FADE_OUT) requests.push_back({frame, game.GetNextScene()});
  if (running && render) game.Render();
  // Without drawing, the scene's camera is still selected as drawing would, so that it steps (its zoom
  // feeds the hit boxes) just as in the game.
  if (running && !render) {
    WPGM006::SceneBase* scene = WPGM006::GetCurrentScene();
    if (scene && DirectXPac && DirectXPac->GetCamera()) DirectXPac->GetCamera()->SelectState(scene->GetCameraName());
  }
  // Update covers FrameMove alone; the render figures cover drawing, or just the camera selection
  // when drawing is off.
  lastUpdateMs = moved - start;
  lastRenderMs = BenchNowMs() - moved;
  lastUpdateCpuMs = movedCpu - startCpu;
  lastRenderCpuMs = BenchThreadCpuMs() - movedCpu;
  ++frame;
  // Runs after the game has read the keys, so a push lasts exactly one frame.
  EndKeyFrame();
  return running;
}

void SceneBench::EndKeyFrame() {
  for (int i = 0; i < kKeyCount; ++i) {
    mc_keys[i].pushed = mc_keys[i].repeat = 0;
    if (mc_releaseAfterFrame[i]) mc_keys[i].held = 0;
    mc_releaseAfterFrame[i] = false;
  }
}

// Counts the frames that left the game running: if the fifth call ends it, the answer is 4. The
// answer limit means it never ended.
int SceneBench::RunToEnd(int limit) {
  for (int run = 0; run < limit; ++run)
    if (!Frame()) return run;
  return limit;
}

// Counts the frame that brought the request or the end, unlike RunToEnd: a request in the third
// frame gives 3. A request in the last allowed frame also gives limit, so look at requests to tell
// it from none.
int SceneBench::RunUntilRequest(int limit) {
  const size_t before = requests.size();
  for (int run = 0; run < limit;) {
    const bool running = Frame();
    ++run;
    if (requests.size() > before || !running) return run;
  }
  return limit;
}

SceneEnum SceneBench::CurrentScene() {
  return WPGM006::GetCurrentScene() ? WPGM006::GetCurrentScene()->GetId() : SCENE_NONE;
}

void SceneBench::UseBenchKeys() {
  // The game's key table has to exist, so this comes after a Start.
  ASSERT_NE(KeyStateTable, nullptr);
  for (int i = 0; i < kKeyCount; ++i) KeyStateTable[i] = mc_keyTable[i];
  mc_benchKeys = true;
}

void SceneBench::PushKey(int key) {
  SetKey(key, true, true, true);
  // Set after SetKey, which clears the mark.
  mc_releaseAfterFrame[key] = true;
}

void SceneBench::HoldKey(int key, bool down) {
  // Only the change from up to down counts as a push. Calling this with down in every frame gives
  // pushed 1 in the first and 0 afterwards, while held stays 1.
  const bool first = down && !mc_keys[key].held;
  SetKey(key, down, first, first);
}

void SceneBench::SetKey(int key, bool held, bool pushed, bool repeat) {
  ASSERT_TRUE(mc_benchKeys) << "UseBenchKeys first";
  mc_releaseAfterFrame[key] = false;
  mc_keys[key].held = held;
  mc_keys[key].pushed = pushed;
  mc_keys[key].repeat = repeat;
}

std::vector<GameSoundRequest> SceneBench::Sounds(const char* name) const {
  std::vector<GameSoundRequest> out;
  for (const GameSoundRequest& s : soundLog)
    if (!name || s.name == name) out.push_back(s);
  return out;
}

::testing::AssertionResult SceneBench::StartStage(uint32_t mapPosition, bool benchKeys,
                                                  const std::function<void(CommParamType&)>& prepare) {
  ::testing::AssertionResult started = Start(SCENE_GAMEMAIN);
  if (!started) return started;
  if (benchKeys) UseBenchKeys();
  CommParamType* record = WPGM006::GetCommParam();
  if (!LoadStageInfo(*record, GameDataDir.c_str()))
    return ::testing::AssertionFailure() << "the stage records of " << GameDataDir << " did not load";
  record->mapPosition = mapPosition;
  // Runs after the position is set, so prepare may change that too, and before the first frame,
  // which is when the stage has to find its record complete.
  if (prepare) prepare(*record);
  // This uses up frame 0; the caller's first Frame is number 1.
  if (!Frame()) return ::testing::AssertionFailure() << "the game ended in the stage's first frame";
  if (StageScene() == nullptr) return ::testing::AssertionFailure() << "the stage at " << mapPosition << " did not start";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SceneBench::StartObjectHost(CommParamType& stages) {
  ::testing::AssertionResult started = Start(SCENE_GAMEOVER);
  if (!started) return started;
  // Fills the caller's record, not the game's own as StartStage does.
  if (!LoadStageInfo(stages, GameDataDir.c_str()))
    return ::testing::AssertionFailure() << "the stage records of " << GameDataDir << " did not load";
  if (!LoadGameDataBank(RESOURCE_GROUP_STAGE, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"))
    return ::testing::AssertionFailure() << "the bank gm0.nbn did not load";
  UseBenchKeys();
  SetCurrentResourceGroup(RESOURCE_GROUP_STAGE);
  // Leaves the caller an empty registry, whatever the start-up put there.
  ObjectRegistry::Clear();
  return ::testing::AssertionSuccess();
}

SC_GameMain* SceneBench::StageScene() {
  WPGM006::SceneBase* scene = WPGM006::GetCurrentScene();
  // The id decides whether the cast below is valid; no scene, or one with another id, gives null.
  const bool stage = scene && (scene->GetId() == SCENE_GAMEMAIN || scene->GetId() == SCENE_GAMEMAIN_RETRY);
  return stage ? static_cast<SC_GameMain*>(scene) : nullptr;
}
