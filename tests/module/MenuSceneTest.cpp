// The game's simple scenes inside the real game class, on dist's sample data: each is started as the first
// scene, driven frame by frame and watched through the game-wide record, the loaded images and the state
// machine. Scenes this module does not hold end the game when they are asked for, which marks a change.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Base/NBitFlagCtrl.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "DirectX/Input/NdxInput.h"
#include "KeyInput.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "DistPath.h"
#include "GameSound.h"
#include "GameDataTestUtil.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "WPGM006.h"

namespace {

std::string DistGameData() {
  std::string path = DistPath("plugins\\Korvamo\\GameData\\");
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

class TestGame : public WPGM006 {
 public:
  // No dialog; the game data of dist stand in for a data folder beside the test program.
  bool ShowBootDialog() override {
    GameDataDir = DistGameData();
    return true;
  }
  bool IsBootWindowed() override { return true; }
  // Enter on key 0, letters on the others.
  void ApplyKeyConfig(NQV_IptCfgCtrl*) override {
    DirectXPac->GetInput()->AddBinding(0, VK_RETURN);
    for (int id = 1; id < kKeyCount; ++id) DirectXPac->GetInput()->AddBinding(id, 'A' + id);
  }
};

LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class MenuSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host's folder is dist's: the window belongs to the common-data library loaded from there.
    host = LoadLibraryA(DistPath("QvGMCD.dll").c_str());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = host;
    wc.lpszClassName = "QvMenuSceneTest";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "QvMenuSceneTest", "scenes", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                             nullptr, host, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
  }
  void TearDown() override {
    game.Release();
    DestroyWindow(window);
    UnregisterClassA("QvMenuSceneTest", host);
    FreeLibrary(host);
  }
  bool Start(SceneEnum first) {
    const ModuleStartupBlock block = {640, 800, 22050, 16, 2, 22050, 16, 0, 0, 16, 2};
    return game.Init(window, GetModuleHandleA(nullptr), first, &block, nullptr, nullptr);
  }
  // One frame as the host runs it; false when the game ended.
  bool Frame() {
    PumpMessages();
    const bool running = game.FrameMove(0);
    if (running) game.Render();
    return running;
  }
  // Frames until the game ends, at most limit, each at least pace apart; the frames run.
  int RunToEnd(int limit, std::chrono::milliseconds pace = std::chrono::milliseconds(0)) {
    for (int frame = 0; frame < limit; ++frame) {
      if (!Frame()) return frame;
      std::this_thread::sleep_for(pace);
    }
    return limit;
  }
  static SceneEnum CurrentScene() {
    return WPGM006::GetCurrentScene() ? WPGM006::GetCurrentScene()->GetId() : SCENE_NONE;
  }
  static void PlayJingle(const char* name, bool loop = false) {
    ASSERT_TRUE(DirectXPac->HasMusicDevice());
    ASSERT_TRUE(DirectXPac->GetSoundStream()->Play(name, true, loop, true, 0));
  }

  HMODULE host = nullptr;
  HWND window = nullptr;
  TestGame game;
};

TEST_F(MenuSceneTest, GameStartGoesOnAtOnceWhenNoJinglePlays) {
  ASSERT_TRUE(Start(SCENE_GAMESTART));
  // Fade-in from black, then the request in the second move.
  EXPECT_LE(RunToEnd(100), 40);
}

// ALSA's null device plays faster than real time, so the jingle is looped: the scene must wait for as
// long as it plays, and go on once it has stopped.
TEST_F(MenuSceneTest, GameStartWaitsForTheStartJingle) {
  ASSERT_TRUE(Start(SCENE_GAMESTART));
  PlayJingle("JIN_GAMESTART", true);
  for (int frame = 0; frame < 100; ++frame) ASSERT_TRUE(Frame()) << frame;
  EXPECT_EQ(CurrentScene(), SCENE_GAMESTART);
  EXPECT_EQ(game.GetState(), WPGM006::STATE_RUN);
  EXPECT_NE(DirectXPac->GetTextureCtrl()->FindByName("GS_BACK"), nullptr);
  FadeOutStream(DirectXPac->GetSoundStream(), "JIN_GAMESTART", 30);
  EXPECT_LT(RunToEnd(200, std::chrono::milliseconds(5)), 200) << "the stage select is asked for";
}

TEST_F(MenuSceneTest, GameStartGivesEveryAbilityOnlyWithTheHiddenCommand) {
  for (uint8_t hidden : {0, 1}) {
    ASSERT_TRUE(Start(SCENE_GAMESTART));
    CommParamType* record = WPGM006::GetCommParam();
    record->hiddenCommand = hidden;
    record->progress.ability[1] = 1;
    ASSERT_TRUE(Frame());
    const uint8_t expected[3] = {hidden, 1, hidden};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(record->progress.ability[i], expected[i]) << int(hidden) << " " << i;
  }
}

TEST_F(MenuSceneTest, GameOverEnterCutsTheJingleShort) {
  ASSERT_TRUE(Start(SCENE_GAMEOVER));
  // Looped, so that only enter can end the scene however fast the device plays.
  PlayJingle("JIN_GAMEOVER", true);
  for (int frame = 0; frame < 40; ++frame) ASSERT_TRUE(Frame());
  EXPECT_EQ(CurrentScene(), SCENE_GAMEOVER);
  EXPECT_NE(DirectXPac->GetTextureCtrl()->FindByName("GO_BACK"), nullptr);
  SendKey(VK_RETURN, true);
  const int frames = RunToEnd(20);
  SendKey(VK_RETURN, false);
  EXPECT_LE(frames, 5) << "the title is asked for right after enter";
  // The looped jingle fades out over a second instead of playing on.
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  DirectXPac->UpdateSound();
  EXPECT_TRUE(DirectXPac->GetSoundStream()->IsStopped("JIN_GAMEOVER", false));
}

TEST_F(MenuSceneTest, FirstAndLastScenes) {
  ASSERT_TRUE(Start(SCENE_INIT));
  NBitFlagCtrl* gallery = WPGM006::GetCommParam()->gallery->GetFlags();
  gallery->SetAll(1);
  ASSERT_TRUE(Frame());
  for (int bit = 0; bit < 24; ++bit) EXPECT_FALSE(gallery->Get(bit)) << bit;
  EXPECT_LE(RunToEnd(100), 40) << "the title is asked for";

  ASSERT_TRUE(Start(SCENE_END));
  EXPECT_LE(RunToEnd(100), 40) << "the end of the game is asked for";
}

TEST_F(MenuSceneTest, AMissingPictureEndsTheGame) {
  ASSERT_TRUE(Start(SCENE_GAMEOVER));
  TempFolder empty;
  GameDataDir = empty.Dir();
  EXPECT_FALSE(Frame());
  EXPECT_EQ(DirectXPac->GetTextureCtrl()->FindByName("GO_BACK"), nullptr);
}

}  // namespace
