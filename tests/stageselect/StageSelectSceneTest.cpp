// The stage select on the sample data: the map's markers and refusals, the stage menu and a chosen stage,
// the pause window, the camera's flight to the fifth world, the change animation after a played stage and
// the save and ending after the last one; the picture of the map between the bars.
#include <filesystem>
#include <functional>

#include "A_Menu_CursorCtrl.h"
#include "A_Window_HelpFriendNum.h"
#include "A_Window_YesNoMenu.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameDataTestUtil.h"
#include "GraphicsBench.h"
#include "KeptPictures.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SCSSP_MenuCtrl.h"
#include "SCSSP_WorldMarks.h"
#include "SC_StageSelect.h"
#include "SaveGame.h"
#include "StageInfo.h"
#include "WidgetBench.h"

namespace {

enum { KEY_ENTER = 0, KEY_CANCEL = 1, KEY_UP = 2, KEY_DOWN = 3, KEY_LEFT = 4, KEY_RIGHT = 5, KEY_PAUSE = 16 };

void ClearStage(CommParamType& record, int32_t position) {
  record.stages[GetStageIndexOfMapPos(position)].lists[kListExit][0].flag = 1;
}

class StageSelectTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  StageSelectTest() { render = false; }
  // Starts the scene on a new game's record, changed by setup before the scene's first frame.
  void StartOn(SceneEnum id, const std::function<void(CommParamType&)>& setup = nullptr) {
    ASSERT_TRUE(Start(id));
    record = WPGM006::GetCommParam();
    ASSERT_TRUE(LoadStageInfo(*record, GameDataDir.c_str()));
    if (setup) setup(*record);
    UseBenchKeys();
  }
  SC_StageSelect* Scene() { return dynamic_cast<SC_StageSelect*>(WPGM006::GetCurrentScene()); }
  // Frames until the check holds, at most limit; whether it held.
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (!Frame()) return false;
    }
    return done();
  }
  bool RunUntilMapTakesKeys() {
    return RunUntil([&] { return game.GetState() == BenchGame::STATE_RUN && Scene() && Scene()->mc_state == 20; }, 200);
  }
  static float WorldScaleX(int32_t id) {
    float s[2] = {-1, -1};
    DirectXPac->GetLSpriteCtrl()->GetScaleVec(s, id);
    return s[0];
  }
  static void WorldPos(float out[2], int32_t id) { DirectXPac->GetLSpriteCtrl()->GetPositionVec(out, id); }
  // The point the camera's view is centred on, from the device's view transform.
  static void CameraEye(float out[2]) {
    D3DMATRIX view;
    DirectXPac->GetGraphics()->GetDevice()->GetTransform(D3DTS_VIEW, &view);
    out[0] = -view._41;
    out[1] = -view._42;
  }
  // The scene drawn over black, camera included.
  bool Picture(GraphicsBench& pixels) {
    NdxGraphics* graphics = DirectXPac->GetGraphics();
    if (graphics->BeginScene(true, 0, 0, 0, 1.0f) != 0) return false;
    Scene()->Render();
    graphics->EndScene();
    return pixels.ReadBack(graphics->GetDevice());
  }
  // Presses a key on the map and runs the frames of the marker's move.
  void MoveMarker(int key) {
    PushKey(key);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(RunUntil([&] { return Scene()->mc_state == 20; }, 10));
  }

  CommParamType* record = nullptr;
};

TEST_F(StageSelectTest, NewGameChoosesTheFirstStageOfTheFirstWorld) {
  // Stage 0 not yet cleared, but with every friend rescued and every block taken: it ranks 2.
  StartOn(SCENE_STAGESELECT, [](CommParamType& r) {
    for (int32_t list : {kListFriends, kListHpUp, kListSpUp})
      for (StageItem& item : r.stages[GetStageIndexOfMapPos(0)].lists[list]) item.flag = 1;
  });
  ASSERT_TRUE(RunUntilMapTakesKeys());
  ASSERT_TRUE(Frame());
  SC_StageSelect* scene = Scene();
  for (int32_t w = 0; w < 5; ++w) EXPECT_EQ(WorldScaleX(scene->mc_worldPoints[w].mc_sprite), w == 0 ? 1.0f : 0.0f) << w;
  for (int32_t w = 0; w < 4; ++w) EXPECT_EQ(WorldScaleX(scene->mc_linkLines[w].mc_sprite), 0.0f) << w;
  EXPECT_EQ(CountSounds("BGM_STAGE_SELECT"), 1);

  // Only world 0 is open: left and right do nothing.
  for (int key : {KEY_RIGHT, KEY_LEFT}) {
    PushKey(key);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
  }
  EXPECT_EQ(scene->mc_state, 20);
  EXPECT_EQ(scene->mc_currentWorld, 0);
  EXPECT_EQ(CountSounds("SE_SELECT"), 0);
  float marker[2];
  WorldPos(marker, scene->mc_marker);
  EXPECT_EQ(marker[0], 114.0f);
  EXPECT_EQ(marker[1], 120.0f);
  // The idle map shows the current world's panel, faded in over 20 frames.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Frame());
  float panel = 0;
  DirectXPac->GetLSpriteCtrl()->GetAlpha(&panel, scene->mc_worldInfo[0]);
  EXPECT_FLOAT_EQ(panel, 1.0f);

  PushKey(KEY_ENTER);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(scene->mc_state, 30);
  EXPECT_EQ(CountSounds("SE_ENTER"), 1);
  SCSSP_MenuCtrl* menu = scene->mc_menu;
  EXPECT_EQ(menu->mc_rowCount, 1);
  EXPECT_TRUE(WidgetBench::Visible(menu->mc_plate[0]));
  EXPECT_FALSE(WidgetBench::Visible(menu->mc_plate[1]));
  EXPECT_EQ(WidgetBench::X(menu->mc_title), 146.0f);
  ASSERT_TRUE(RunUntil([&] { return menu->mc_state == 20; }, 40));
  EXPECT_FLOAT_EQ(WidgetBench::Alpha(menu->mc_plate[0]), 1.0f);
  // Up and down have one row to move over.
  PushKey(KEY_DOWN);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(menu->mc_cursorRow, 0);
  EXPECT_EQ(CountSounds("SE_SELECT"), 0);

  PushKey(KEY_ENTER);
  ASSERT_LE(RunUntilRequest(10), 5);
  EXPECT_EQ(LastRequest(), SCENE_GAMEMAIN);
  EXPECT_EQ(record->mapPosition, 0u);
  // The chosen record says what the save says of stage 0: its friends from list 3, its rank by the rule.
  const StageMenuRecord& chosen = record->chosenStage;
  EXPECT_EQ(chosen.rank, 2);
  const std::vector<StageItem>& friends = record->stages[GetStageIndexOfMapPos(0)].lists[kListFriends];
  ASSERT_FALSE(friends.empty()) << "stage 0 of the sample data holds a friend";
  for (size_t k = 0; k < 3; ++k) {
    const bool present = k < friends.size();
    EXPECT_EQ(chosen.friends[k].id, present ? int16_t(int8_t(friends[k].value)) : -1) << k;
    EXPECT_EQ(chosen.friends[k].rescued, present ? 1 : 0) << k;
    EXPECT_EQ(chosen.friends[k].present, present ? 1 : 0) << k;
  }
  EXPECT_EQ(chosen.allHpUpTaken, 1);
  EXPECT_EQ(chosen.allSpUpTaken, 1);
  const auto music = Sounds("BGM_STAGE_SELECT");
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[1].kind, GameSoundRequest::MUSIC_FADE);
  EXPECT_EQ(scene->mc_stageChosen, 1);
}

// The game's own path from the game start: the start scene leads to the map, enter opens the menu and enter
// chooses the first stage, whose scene then starts. Screenshots of the map
// and the open menu are left in "stageselect_shots/ScreenShot/" beside the test program.
TEST_F(StageSelectTest, FromTheGameStartToTheFirstStage) {
  render = true;  // the screenshots are taken as frames are drawn
  const std::filesystem::path shots = ArtefactFolder("stageselect_shots");
  std::filesystem::remove_all(shots);
  std::filesystem::create_directories(shots);
  game.followRequests = true;
  StartOn(SCENE_GAMESTART);
  ModuleDir = shots.generic_string() + "/";
  ASSERT_TRUE(RunUntil([&] { return CurrentScene() == SCENE_STAGESELECT && Scene() && Scene()->mc_state == 20 &&
                                    game.GetState() == BenchGame::STATE_RUN; }, 300));
  game.ScreenShot();
  ASSERT_TRUE(Frame());
  PushKey(KEY_ENTER);
  ASSERT_TRUE(RunUntil([&] { return Scene()->mc_menu->mc_state == 20; }, 40));
  game.ScreenShot();
  ASSERT_TRUE(Frame());
  PushKey(KEY_ENTER);
  EXPECT_TRUE(RunUntil([&] { return CurrentScene() == SCENE_GAMEMAIN; }, 200));
  EXPECT_EQ(LastRequest(), SCENE_GAMEMAIN);
  EXPECT_EQ(game.created, (std::vector<SceneEnum>{SCENE_GAMESTART, SCENE_STAGESELECT, SCENE_GAMEMAIN}));
  for (const char* name : {"SS_00000.bmp", "SS_00001.bmp"})
    EXPECT_TRUE(std::filesystem::exists(shots / "ScreenShot" / name)) << name;
}

TEST_F(StageSelectTest, CancelClosesTheMenuBackToTheMap) {
  StartOn(SCENE_STAGESELECT);
  ASSERT_TRUE(RunUntilMapTakesKeys());
  SC_StageSelect* scene = Scene();
  PushKey(KEY_ENTER);
  ASSERT_TRUE(RunUntil([&] { return scene->mc_menu->mc_state == 20; }, 40));
  PushKey(KEY_CANCEL);
  ASSERT_TRUE(RunUntil([&] { return scene->mc_state == 20; }, 40));
  EXPECT_EQ(CountSounds("SE_CANCEL"), 1);
  EXPECT_EQ(scene->mc_menu->mc_state, 43);
  EXPECT_EQ(WidgetBench::Alpha(scene->mc_menu->mc_plate[0]), 0.0f);
  EXPECT_TRUE(requests.empty());
}

TEST_F(StageSelectTest, PauseShowsTheRescuedFriendsAndQuitsToTheTitle) {
  StartOn(SCENE_STAGESELECT, [](CommParamType& r) {
    r.stages[0].lists[kListFriends][0].flag = 1;
    r.stages[5].lists[kListFriends][0].flag = 1;
  });
  ASSERT_TRUE(RunUntilMapTakesKeys());
  SC_StageSelect* scene = Scene();
  PushKey(KEY_PAUSE);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(scene->mc_state, 40);
  EXPECT_EQ(CountSounds("SE_PAUSE"), 1);
  A_Window_YesNoMenu* window = scene->mc_pauseWindow;
  EXPECT_EQ(WidgetBench::FrameOf(window->mc_helpFriends->mc_digit[1]), 2);
  EXPECT_EQ(window->mc_cursorRow, 1) << "the window opens on its second row";
  ASSERT_TRUE(RunUntil([&] { return window->mc_state == A_Window_YesNoMenu::STATE_INPUT; }, 60));

  // No: back to the map.
  PushKey(KEY_ENTER);
  ASSERT_TRUE(RunUntil([&] { return scene->mc_state == 20; }, 60));
  EXPECT_TRUE(requests.empty());

  PushKey(KEY_CANCEL);
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(RunUntil([&] { return window->mc_state == A_Window_YesNoMenu::STATE_INPUT; }, 60));
  PushKey(KEY_UP);
  ASSERT_TRUE(Frame());
  PushKey(KEY_ENTER);
  ASSERT_LE(RunUntilRequest(10), 5);
  EXPECT_EQ(LastRequest(), SCENE_TITLE);
  EXPECT_EQ(scene->mc_quitting, 1);
  EXPECT_EQ(Sounds("BGM_STAGE_SELECT").back().kind, GameSoundRequest::MUSIC_FADE);
  // The window stays up with its cursor blinking through the fade.
  ASSERT_TRUE(Frame());
  EXPECT_EQ(window->mc_cursor->mc_state, A_Menu_CursorCtrl::STATE_BLINKING);
}

TEST_F(StageSelectTest, AWorldNotReachedIsRefused) {
  StartOn(SCENE_STAGESELECT, [](CommParamType& r) { r.openedWorlds = 1; });
  ASSERT_TRUE(RunUntilMapTakesKeys());
  MoveMarker(KEY_RIGHT);
  EXPECT_EQ(Scene()->mc_currentWorld, 1);
  EXPECT_EQ(CountSounds("SE_SELECT"), 1);
  PushKey(KEY_ENTER);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(CountSounds("SE_BATSU"), 1);
  EXPECT_EQ(Scene()->mc_state, 20);
  EXPECT_EQ(Scene()->mc_menu->mc_state, 0);
}

TEST_F(StageSelectTest, TheCameraFliesToTheFifthWorldAndBack) {
  StartOn(SCENE_STAGESELECT, [](CommParamType& r) { r.openedWorlds = 4; });
  ASSERT_TRUE(RunUntilMapTakesKeys());
  SC_StageSelect* scene = Scene();
  for (int32_t w = 0; w < 4; ++w) EXPECT_EQ(WorldScaleX(scene->mc_linkLines[w].mc_sprite) > 0, true) << w;
  float eye[2];
  CameraEye(eye);
  EXPECT_EQ(eye[0], 320.0f);
  EXPECT_EQ(eye[1], 176.0f);
  for (int move = 0; move < 3; ++move) MoveMarker(KEY_RIGHT);
  EXPECT_EQ(scene->mc_cameraCounter, 0);
  MoveMarker(KEY_RIGHT);
  ASSERT_EQ(scene->mc_currentWorld, 4);
  float marker[2];
  WorldPos(marker, scene->mc_marker);
  EXPECT_EQ(marker[0], 3846.0f);
  EXPECT_EQ(marker[1], 4368.0f);
  for (int i = 0; i < 17; ++i) ASSERT_TRUE(Frame());
  CameraEye(eye);
  EXPECT_LT(eye[0], 3776.0f) << "still on the way one frame before the end";
  ASSERT_TRUE(Frame());
  CameraEye(eye);
  EXPECT_NEAR(eye[0], 3776.0f, 0.01f);
  EXPECT_NEAR(eye[1], 4432.0f, 0.01f);
  // Right goes no further than the fifth world.
  PushKey(KEY_RIGHT);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(scene->mc_state, 20);

  MoveMarker(KEY_LEFT);
  ASSERT_EQ(scene->mc_currentWorld, 3);
  for (int i = 0; i < 18; ++i) ASSERT_TRUE(Frame());
  CameraEye(eye);
  EXPECT_NEAR(eye[0], 320.0f, 0.01f);
  EXPECT_NEAR(eye[1], 176.0f, 0.01f);
}

// Stage 0 of the sample data: one friend, one HP-up and one SP-up block.
StageMenuRecord FirstStageBefore(const CommParamType& r) {
  StageMenuRecord records[kMapPositionCount];
  BuildStageMenuRecords(records, r, FindFirstUnclearedMapPos(&r));
  return records[0];
}

TEST_F(StageSelectTest, BackFromAClearedStageShowsWhatChangedThenTakesKeys) {
  StartOn(SCENE_STAGESELECT_BACK, [](CommParamType& r) {
    r.chosenStage = FirstStageBefore(r);
    ClearStage(r, 0);
    r.stages[0].lists[kListFriends][0].flag = 1;
  });
  ASSERT_TRUE(Frame());
  SC_StageSelect* scene = Scene();
  ASSERT_NE(scene, nullptr);
  SCSSP_MenuCtrl* menu = scene->mc_menu;
  ASSERT_EQ(menu->mc_records[0].rank, 0) << "the played row first shows its state before the stage";
  const int32_t face = menu->mc_face[0][0];
  const int32_t friendId = menu->mc_newRecord.friends[0].id;
  EXPECT_EQ(WidgetBench::FrameOf(face), 2 * friendId + 1);
  EXPECT_EQ(menu->mc_rowCount, 2);

  ASSERT_TRUE(RunUntil([&] { return scene->mc_state == 30; }, 400));
  EXPECT_TRUE(requests.empty());
  const char* const steps[3] = {"SE_OPDI_SSSI", "SE_SU3_SSHR", "SE_SS_APPEAR_NEW_STAGE"};
  int lastFrame = -1;
  for (const char* name : steps) {
    const auto sounds = Sounds(name);
    ASSERT_EQ(sounds.size(), 1u) << name;
    EXPECT_GT(sounds[0].frame, lastFrame) << name;
    lastFrame = sounds[0].frame;
  }
  EXPECT_EQ(menu->mc_newRow, 1);
  EXPECT_EQ(WidgetBench::FrameOf(face), 2 * friendId);
  EXPECT_FLOAT_EQ(WidgetBench::Alpha(face), 1.0f);
  EXPECT_EQ(WidgetBench::FrameOf(menu->mc_rankIcon[0]), 2);
  EXPECT_FLOAT_EQ(WidgetBench::Alpha(menu->mc_plate[1]), 1.0f);

  // The menu now takes keys: down reaches the new row, and a cancel fades the swapped face in full.
  PushKey(KEY_DOWN);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(menu->mc_cursorRow, 1);
  EXPECT_EQ(CountSounds("SE_SELECT"), 1);
  PushKey(KEY_CANCEL);
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  EXPECT_FLOAT_EQ(WidgetBench::Alpha(face), WidgetBench::Alpha(menu->mc_plate[0]));
}

TEST_F(StageSelectTest, AReplayWithoutChangePlaysNoChangeSound) {
  StartOn(SCENE_STAGESELECT_BACK, [](CommParamType& r) {
    ClearStage(r, 0);
    r.chosenStage = FirstStageBefore(r);
  });
  ASSERT_TRUE(Frame());
  SC_StageSelect* scene = Scene();
  ASSERT_TRUE(RunUntil([&] { return scene->mc_state == 30; }, 200));
  EXPECT_LT(frame, 80) << "no animation holds the menu";
  for (const char* name : {"SE_OPDI_SSSI", "SE_SU3_SSHR", "SE_SS_APPEAR_NEW_STAGE"}) EXPECT_EQ(CountSounds(name), 0);
  EXPECT_TRUE(requests.empty());
}

TEST_F(StageSelectTest, TheLastStageOfTheMapSavesAndEndsTheGame) {
  TempFolder module;
  StartOn(SCENE_STAGESELECT_BACK, [](CommParamType& r) {
    for (int32_t p = 0; p < kMapPositionCount; ++p) ClearStage(r, p);
    r.mapPosition = 44;
    r.chosenStage.rank = 0;
  });
  ModuleDir = module.Dir();
  ASSERT_LE(RunUntilRequest(600), 500);
  EXPECT_EQ(LastRequest(), SCENE_ENDING);
  EXPECT_EQ(Scene()->mc_menu->mc_newRow, -1);
  EXPECT_EQ(CountSounds("SE_SU3_SSHR"), 1) << "the boss row shows its clear mark";
  EXPECT_EQ(Sounds("BGM_STAGE_SELECT").back().kind, GameSoundRequest::MUSIC_FADE);

  auto reloaded = std::make_unique<CommParamType>();
  ASSERT_TRUE(reloaded->Init());
  ASSERT_TRUE(LoadStageInfo(*reloaded, GameDataDir.c_str()));
  EXPECT_EQ(FindFirstUnclearedMapPos(reloaded.get()), 0);
  ASSERT_TRUE(LoadGame(*reloaded, module.Dir().c_str()));
  for (int32_t s = 0; s < kStageRecordCount; ++s) EXPECT_EQ(reloaded->stages[s].lists[kListExit][0].flag, 1) << s;
  EXPECT_EQ(reloaded->mapPosition, 44u);
}

TEST_F(StageSelectTest, AReplayInTheClearedFirstWorldOpensTheMenu) {
  TempFolder module;
  StartOn(SCENE_STAGESELECT_BACK, [](CommParamType& r) {
    for (int32_t p = 0; p < 9; ++p) ClearStage(r, p);
    r.mapPosition = 3;
    r.chosenStage = FirstStageBefore(r);
  });
  ModuleDir = module.Dir();
  ASSERT_TRUE(RunUntil([&] { return Scene() && Scene()->mc_state == 30; }, 400));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(SaveFileExists(module.Dir().c_str()));
  EXPECT_EQ(Scene()->mc_menu->mc_cursorRow, 3) << "the cursor starts on the played row";
}

TEST_F(StageSelectTest, TheMapFillsTheBandBetweenTheBars) {
  StartOn(SCENE_STAGESELECT);
  ASSERT_TRUE(RunUntilMapTakesKeys());
  GraphicsBench pixels;
  ASSERT_TRUE(Picture(pixels));
  // Black bars above row 64 and from row 416; the map's opaque picture everywhere between them, away from
  // the markers, panels and counters.
  for (int32_t x : {4, 320, 560}) {
    EXPECT_EQ(pixels.Pixel(x, 60) & 0xFFFFFF, 0u) << x;
    EXPECT_EQ(pixels.Pixel(x, 450) & 0xFFFFFF, 0u) << x;
    for (int32_t y : {66, 240, 413}) EXPECT_NE(pixels.Pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
  }
}

}  // namespace
