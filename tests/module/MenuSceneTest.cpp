// The game's simple scenes on the scene bench: each is started as the first scene, driven frame by frame
// and watched through the scenes it asks for, the game-wide record, the loaded images and the sounds.
#include <chrono>
#include <thread>

#include "Base/NBitFlagCtrl.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "GameDataTestUtil.h"
#include "KeyInput.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SceneBench.h"

namespace {

class MenuSceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  MenuSceneTest() { render = false; }
  static void PlayJingle(const char* name, bool loop = false) {
    ASSERT_TRUE(DirectXPac->HasMusicDevice());
    ASSERT_TRUE(DirectXPac->GetSoundStream()->Play(name, true, loop, true, 0));
  }
};

TEST_F(MenuSceneTest, GameStartGoesOnAtOnceWhenNoJinglePlays) {
  ASSERT_TRUE(Start(SCENE_GAMESTART));
  // Fade-in from black, then the request in the second move.
  EXPECT_LE(RunUntilRequest(100), 40);
  EXPECT_EQ(LastRequest(), SCENE_STAGESELECT);
}

// ALSA's null device plays faster than real time, so the jingle is looped: the scene must wait for as
// long as it plays, and go on once it has stopped.
TEST_F(MenuSceneTest, GameStartWaitsForTheStartJingle) {
  ASSERT_TRUE(Start(SCENE_GAMESTART));
  PlayJingle("JIN_GAMESTART", true);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(Frame()) << i;
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(CurrentScene(), SCENE_GAMESTART);
  EXPECT_NE(DirectXPac->GetTextureCtrl()->FindByName("GS_BACK"), nullptr);
  FadeOutStream(DirectXPac->GetSoundStream(), "JIN_GAMESTART", 30);
  for (int i = 0; i < kJingleFrames && requests.empty(); ++i) Frame();
  EXPECT_EQ(LastRequest(), SCENE_STAGESELECT);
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

// Enter through the real input path: the scene reads the module's key table.
TEST_F(MenuSceneTest, GameOverEnterCutsTheJingleShort) {
  ASSERT_TRUE(Start(SCENE_GAMEOVER));
  // Looped, so that only enter can end the scene however fast the device plays.
  PlayJingle("JIN_GAMEOVER", true);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty());
  EXPECT_NE(DirectXPac->GetTextureCtrl()->FindByName("GO_BACK"), nullptr);
  SendKey(VK_RETURN, true);
  const int frames = RunUntilRequest(20);
  SendKey(VK_RETURN, false);
  EXPECT_LE(frames, 5) << "the title is asked for right after enter";
  EXPECT_EQ(LastRequest(), SCENE_TITLE);
  EXPECT_EQ(CountSounds("SE_ENTER"), 1);
  ASSERT_EQ(CountSounds("JIN_GAMEOVER"), 1);
  EXPECT_EQ(Sounds("JIN_GAMEOVER")[0].kind, GameSoundRequest::MUSIC_FADE);
  // The looped jingle fades out over a second instead of playing on.
  const auto start = std::chrono::steady_clock::now();
  bool stopped = false;
  while (!stopped && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    DirectXPac->UpdateSound();
    stopped = DirectXPac->GetSoundStream()->IsStopped("JIN_GAMEOVER", false);
  }
  EXPECT_TRUE(stopped);
}

TEST_F(MenuSceneTest, GameOverWaitsForEnterOnTheBenchKeys) {
  ASSERT_TRUE(Start(SCENE_GAMEOVER));
  PlayJingle("JIN_GAMEOVER", true);
  UseBenchKeys();
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(Frame());
  SetKey(0, true, false, false);  // held without a push asks for nothing
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty());
  HoldKey(0, false);
  PushKey(0);
  const int pushFrame = frame;
  RunUntilRequest(5);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].frame, pushFrame + 1) << "the request follows the frame that saw enter";
  EXPECT_EQ(requests[0].id, SCENE_TITLE);
  ASSERT_EQ(CountSounds("SE_ENTER"), 1);
  EXPECT_EQ(Sounds("SE_ENTER")[0].frame, pushFrame);
}

TEST_F(MenuSceneTest, FirstAndLastScenes) {
  ASSERT_TRUE(Start(SCENE_INIT));
  NBitFlagCtrl* gallery = WPGM006::GetCommParam()->gallery->GetFlags();
  gallery->SetAll(1);
  ASSERT_TRUE(Frame());
  for (int bit = 0; bit < 24; ++bit) EXPECT_FALSE(gallery->Get(bit)) << bit;
  EXPECT_LE(RunUntilRequest(100), 40);
  EXPECT_EQ(LastRequest(), SCENE_TITLE);

  ASSERT_TRUE(Start(SCENE_END));
  EXPECT_LE(RunUntilRequest(100), 40);
  EXPECT_EQ(LastRequest(), SCENE_EXIT);
  EXPECT_LE(RunToEnd(100), 40) << "the exit ends the game";
}

TEST_F(MenuSceneTest, AMissingPictureEndsTheGame) {
  ASSERT_TRUE(Start(SCENE_GAMEOVER));
  TempFolder empty;
  GameDataDir = empty.Dir();
  EXPECT_FALSE(Frame());
  EXPECT_EQ(DirectXPac->GetTextureCtrl()->FindByName("GO_BACK"), nullptr);
}

}  // namespace
