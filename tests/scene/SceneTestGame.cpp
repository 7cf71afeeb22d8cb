/*
 * Supplies the scene framework's tests with a small game whose scenes each fill the screen with
 * one colour. Tests and scenes talk through the global Script: a test writes orders and faults
 * into it, and the scenes and load hooks act on them and append what was called to its logs. A
 * bench owns the window and the game, and starts from a blank Script. Start has to succeed before
 * frames are run, since scenes and hooks reach the device through DirectXPac.
 */
#include "SceneTestGame.h"

#include <algorithm>

#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "GraphicsBench.h"
#include "SoundFixtures.h"

SceneScript Script;

// Matches whole entries, so "move 3" does not count "paused-move 3".
int SceneScript::Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

uint32_t SceneColour(SceneEnum id) {
  // Ids that differ by 6 share a colour; 3 gives 0xFFFF00 and 5 gives 0xFF00FF, so a wipe between
  // those two can be told apart by counting pixels.
  static const uint32_t kColours[] = {kRed, kBlue, kGreen, 0xFFFF00, 0x00FFFF, 0xFF00FF};
  return kColours[static_cast<int>(id) % 6];
}

std::string SceneImageName(SceneEnum id) { return "TEST_SCENE_" + std::to_string(static_cast<int>(id)); }

namespace {
std::string Entry(const char* what, SceneEnum id) { return std::string(what) + " " + std::to_string(static_cast<int>(id)); }

NdxgTextureCtrl* Textures() { return DirectXPac->GetTextureCtrl(); }

// Wipe mask p: opaque and transparent stripes, of a width that differs per pattern, so that in the middle
// of a wipe the screen shows pure old and pure new scene side by side.
TestImage WipeMask(int p) {
  TestImage image{16, 16, std::vector<uint32_t>(256)};
  // Pattern 0 has stripes of 2 texels: x = 0 and 1 are transparent, 2 and 3 opaque. Both kinds are
  // white, so only the alpha differs.
  const int width = 2 + p;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.pixels[y * 16 + x] = ((x / width) % 2) ? 0xFFFFFFFFu : 0x00FFFFFFu;
  return image;
}

class TestScene : public TestSceneBase {
 public:
  explicit TestScene(SceneEnum id) : TestSceneBase(id) {}
  bool Init(uint32_t) override {
    Script.log.push_back(Entry("init", mc_id));
    NdxgTexture* set = LoadTestImage(*Textures(), mc_group, SceneImageName(mc_id).c_str(),
                                     {SolidImage(640, 480, 0xFF000000u | SceneColour(mc_id))});
    if (!set) return false;
    NdxgS1Type s;
    s.Reset(mc_group);
    s.imageSet = set;
    return DirectXPac->GetTLSpriteCtrl()->CreateSprite(&mc_sprite, s, nullptr) != nullptr;
  }
  // Only logs: the image and sprite were made under mc_group, and the tests check that the
  // framework frees that group.
  void Release() override { Script.log.push_back(Entry("release", mc_id)); }
  bool Move(ChangeParam* request, int) override {
    Script.log.push_back(Entry("move", mc_id));
    prvCarryOutOrder(request);
    return true;
  }
  bool PausedMove(ChangeParam* request, int) override {
    Script.log.push_back(Entry("paused-move", mc_id));
    prvCarryOutOrder(request);
    // True holds the pause for another frame; false lets go of it.
    return Script.stayPaused;
  }
  void Update(uint32_t) override { Script.log.push_back(Entry("update", mc_id)); }
  void PausedUpdate(uint32_t) override { Script.log.push_back(Entry("paused-update", mc_id)); }

 private:
  void prvCarryOutOrder(ChangeParam* request) {
    if (!Script.changeOrdered) return;
    // Cleared first, so one order makes one request however many frames follow.
    Script.changeOrdered = false;
    SetupSceneChange(&request->id, request->fade, mc_id, Script.next, Script.quick);
  }
  NTLSPRITEID mc_sprite;
};

LRESULT CALLBACK BenchProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
}  // namespace

bool TestGame::LoadCommonImages() {
  for (int p = 0; p < kFadePatternCount; ++p)
    if (!LoadTestImage(*Textures(), RESOURCE_GROUP_COMMON, GetFadePatternName(p), {WipeMask(p)})) return false;
  return LoadTestImage(*Textures(), RESOURCE_GROUP_COMMON, kCommonImage, {SolidImage(4, 4, 0xFFFFFFFFu)}) != nullptr;
}

bool TestGame::LoadSoundEffects() {
  NdxSoundMemory* player = DirectXPac->GetSoundMemory();
  // Logged before the fault is tried, so a failed start still leaves this one entry.
  Script.helperHooks.push_back({"effects", GetCurrentThreadId(), DirectXPac->HasSoundEffectDevice()});
  if (Script.failSoundEffects) {
    ReportStartFailure("test sounds are damaged", "Load Test Sounds");
    return false;
  }
  const Bytes wave = PcmWave(1, 22050, 16, IndexRamp(22050));
  return player->Load("SE_TEST", wave.data(), static_cast<uint32_t>(wave.size()));
}

bool TestGame::LoadMusic() {
  Script.helperHooks.push_back({"music", GetCurrentThreadId(), DirectXPac->HasMusicDevice()});
  return true;
}

bool TestGame::CreateScene(SceneEnum id) {
  // An id out of range makes no scene, which is how the test ordering scene 15 sees the run end.
  if (id < SCENE_INIT || id > SCENE_END) return false;
  return InstallScene(new (std::nothrow) TestScene(id));
}

SceneBench::SceneBench() {
  // Wipes what the previous bench left, so a test must set its faults after building the bench.
  Script = SceneScript();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = BenchProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvSceneBench";
  // Fails harmlessly for later benches in the same process, as the class is still registered then.
  RegisterClassA(&wc);
  RECT r = {0, 0, 640, 480};
  // Grows the rectangle so that the client area, not the whole window, is 640 x 480.
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  window = CreateWindowExA(0, "QvSceneBench", "scenes", WS_OVERLAPPEDWINDOW, 0, 0, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window) ShowWindow(window, SW_SHOW);
}

SceneBench::~SceneBench() {
  // The game goes before the window its device was started on.
  game.Release();
  if (window) DestroyWindow(window);
}

bool SceneBench::Start(const char* keyConfigFile) {
  const ModuleStartupBlock block = {640, 800, 22050, 16, 2, 22050, 16, 0, 0, 16, 2};
  return window && game.Init(window, GetModuleHandleA(nullptr), SCENE_INIT, &block, nullptr, keyConfigFile);
}

std::vector<uint32_t> SceneBench::Run(int frames) {
  std::vector<uint32_t> states;
  for (int i = 0; i < frames; ++i) {
    // The frame that ends the run adds no state, so the result can be shorter than asked for.
    if (!game.FrameMove(i)) break;
    game.Render();
    states.push_back(game.GetState());
  }
  return states;
}

bool SceneBench::RunUntilRunning(int limit) {
  for (int i = 0; i < limit; ++i) {
    if (!game.FrameMove(i)) return false;
    game.Render();
    // Tested after a frame has run, so an order given in the running state has already begun its
    // change and does not return at once.
    if (game.GetState() == TestFramework::STATE_RUN) return true;
  }
  return false;
}
