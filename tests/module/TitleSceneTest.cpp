// The title on the scene bench: the main menu with and without a save, its decisions, the warning before a
// new game over a save, the idle timer, the option menu and the hidden command.
#include <string>

#include "A_Menu_CursorCtrl.h"
#include "A_Menu_FrameCtrl.h"
#include "A_Window_YesNoMenu.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "GameDataTestUtil.h"
#include "GameServices.h"
#include "KeyInput.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SCTIP_MenuCtrl.h"
#include "SCTIP_OptionMenuCtrl.h"
#include "SC_Title.h"
#include "SaveGame.h"
#include "SceneBench.h"
#include "SceneChecks.h"
#include "StageInfo.h"

namespace {

enum { KEY_ENTER = 0, KEY_CANCEL = 1, KEY_UP = 2, KEY_DOWN = 3, KEY_LEFT = 4, KEY_RIGHT = 5 };

class TitleSceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  TitleSceneTest() { render = false; }
  static SC_Title* Title() { return dynamic_cast<SC_Title*>(WPGM006::GetCurrentScene()); }
  static CommParamType* Record() { return WPGM006::GetCommParam(); }

  // Starts the title with the module folder in a fresh folder, holding a save of a game with 7 lives
  // when withSave, and runs it until its menu takes input.
  void StartTitle(bool withSave) {
    ASSERT_TRUE(Start(SCENE_TITLE));
    ModuleDir = mc_folder.Dir();
    if (withSave) {
      CommParamType saved;
      ASSERT_TRUE(saved.Init());
      ASSERT_TRUE(LoadStageInfo(saved, DistGameData().c_str()));
      saved.lives = 7;
      ASSERT_TRUE(SaveGame(saved, ModuleDir.c_str()));
    }
    UseBenchKeys();
    for (int i = 0; i < 100 && !(Title() && Title()->mc_menu->mc_state == SCTIP_MenuCtrl::STATE_INPUT); ++i)
      ASSERT_TRUE(Frame());
    ASSERT_NE(Title(), nullptr);
    ASSERT_EQ(Title()->mc_menu->mc_state, SCTIP_MenuCtrl::STATE_INPUT);
  }

  // One push of a key and the frame that sees it.
  void Press(int key) {
    PushKey(key);
    ASSERT_TRUE(Frame());
  }

  // Moves the main menu's cursor to row with down pushes.
  void MoveTo(int row) {
    for (int i = 0; i < SCTIP_MenuCtrl::kRowCount && Title()->mc_menu->mc_row != row; ++i) Press(KEY_DOWN);
    ASSERT_EQ(Title()->mc_menu->mc_row, row);
  }

  static float CursorY(const A_Menu_CursorCtrl* cursor) {
    float pos[2] = {0, 0};
    GetScreenSpriteCtrl()->GetPositionVec(pos, cursor->mc_leftSprite);
    return pos[1];
  }

  // Opens the option menu from the main menu and runs it until it takes input.
  SCTIP_OptionMenuCtrl* OpenOptions() {
    SCTIP_OptionMenuCtrl* options = Title()->mc_optionMenu;
    MoveTo(SCTIP_MenuCtrl::ROW_OPTIONS);
    PushKey(KEY_ENTER);
    for (int i = 0; i < 40 && options->mc_state != 2; ++i) Frame();
    EXPECT_EQ(options->mc_state, 2);
    return options;
  }

  // Frames until the title asks for a scene, at most limit; the request.
  SceneRequest RunToRequest(int limit) {
    RunUntilRequest(limit);
    return requests.empty() ? SceneRequest{-1, SCENE_NONE} : requests.back();
  }

  TempFolder mc_folder;
};

TEST_F(TitleSceneTest, MenuRowsAndWrapWithAndWithoutASave) {
  struct Case {
    bool save;
    int firstRow;
    float firstRowY;  // the cursor's centre on row 0
  };
  for (const Case c : {Case{false, 1, 214.0f}, Case{true, 0, 215.0f}}) {
    StartTitle(c.save);
    SCTIP_MenuCtrl* menu = Title()->mc_menu;
    EXPECT_EQ(Title()->mc_saveExists, c.save ? 1 : 0);
    EXPECT_EQ(Record()->lives, c.save ? 7u : 3u) << "the save is read over a new game";
    EXPECT_NE(DirectXPac->GetTextureCtrl()->FindByName(c.save ? "TI_MENU2" : "TI_MENU1"), nullptr);
    EXPECT_EQ(menu->mc_row, c.firstRow) << c.save;
    // Up from the first row wraps to quit, down from quit back to the first row; every move sounds.
    Press(KEY_UP);
    EXPECT_EQ(menu->mc_row, 5) << c.save;
    EXPECT_FLOAT_EQ(CursorY(menu->mc_cursor), c.firstRowY + 30.0f * 5);
    Press(KEY_DOWN);
    EXPECT_EQ(menu->mc_row, c.firstRow) << c.save;
    int moves = 2;
    for (int row = c.firstRow + 1; row <= 5; ++row, ++moves) {
      Press(KEY_DOWN);
      EXPECT_EQ(menu->mc_row, row) << c.save;
      EXPECT_FLOAT_EQ(CursorY(menu->mc_cursor), c.firstRowY + 30.0f * row);
    }
    EXPECT_EQ(CountSounds("SE_SELECT"), moves) << c.save;
    EXPECT_TRUE(requests.empty());
  }
}

TEST_F(TitleSceneTest, TheLockedRowRefusesAndAsksForNothing) {
  StartTitle(false);
  MoveTo(SCTIP_MenuCtrl::ROW_LOCKED);
  Press(KEY_ENTER);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(CountSounds("SE_CANNOT_SELECT"), 1);
  EXPECT_EQ(CountSounds("SE_ENTER"), 0);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Title()->mc_state, SC_Title::STATE_MENU);
  Press(KEY_DOWN);
  EXPECT_EQ(Title()->mc_menu->mc_row, SCTIP_MenuCtrl::ROW_TUTORIAL) << "the menu goes on as it was";
}

TEST_F(TitleSceneTest, TutorialAndQuitAskForTheirScenesAndOptionsOpenTheOptionMenu) {
  for (const auto& c : {std::make_pair(int(SCTIP_MenuCtrl::ROW_TUTORIAL), SCENE_TUTORIAL),
                       std::make_pair(int(SCTIP_MenuCtrl::ROW_QUIT), SCENE_END)}) {
    StartTitle(false);
    MoveTo(c.first);
    Press(KEY_ENTER);
    const SceneRequest request = RunToRequest(5);
    EXPECT_EQ(request.id, c.second);
    EXPECT_EQ(request.frame, frame - 1) << "asked in the frame after enter";
    EXPECT_EQ(CountSounds("SE_ENTER"), 1);
    ASSERT_EQ(CountSounds("BGM_TITLE"), 2);
    EXPECT_EQ(Sounds("BGM_TITLE")[1].kind, GameSoundRequest::MUSIC_FADE);
    EXPECT_EQ(Title()->mc_menu->mc_cursor->mc_state, A_Menu_CursorCtrl::STATE_BLINKING);
  }

  StartTitle(false);
  MoveTo(SCTIP_MenuCtrl::ROW_OPTIONS);
  Press(KEY_ENTER);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(Title()->mc_state, SC_Title::STATE_OPTIONS_RUN);
  EXPECT_EQ(Title()->mc_optionMenu->mc_frame->mc_state, A_Menu_FrameCtrl::STATE_OPENING);
  EXPECT_TRUE(requests.empty());
}

// After the start jingle begins the scene counts 111 frames and asks for the game start in the one after.
const int kJingleToRequest = 112;

TEST_F(TitleSceneTest, NewGameWithoutASaveStartsAfterTheJingle) {
  StartTitle(false);
  Record()->lives = 9;
  Press(KEY_ENTER);
  const SceneRequest request = RunToRequest(200);
  EXPECT_EQ(request.id, SCENE_GAMESTART);
  ASSERT_EQ(CountSounds("JIN_GAMESTART"), 1);
  EXPECT_EQ(request.frame - Sounds("JIN_GAMESTART")[0].frame, kJingleToRequest);
  EXPECT_EQ(Record()->lives, 3u) << "a new game";
  EXPECT_EQ(Record()->demoNumber, 0);
}

TEST_F(TitleSceneTest, NewGameOverASaveAsksFirst) {
  StartTitle(true);
  MoveTo(SCTIP_MenuCtrl::ROW_NEW_GAME);
  A_Window_YesNoMenu* warning = Title()->mc_warningWindow;
  auto waitForAnswerRows = [&] {
    for (int i = 0; i < 30 && warning->mc_state != A_Window_YesNoMenu::STATE_INPUT; ++i) ASSERT_TRUE(Frame());
    ASSERT_EQ(warning->mc_state, A_Window_YesNoMenu::STATE_INPUT);
  };
  // No returns to the menu, still on new game.
  Press(KEY_ENTER);
  waitForAnswerRows();
  EXPECT_EQ(Title()->mc_state, SC_Title::STATE_WARNING);
  EXPECT_EQ(warning->mc_cursorRow, 1) << "the cursor starts on no";
  Press(KEY_DOWN);  // the menu below takes no input
  EXPECT_EQ(Title()->mc_menu->mc_row, SCTIP_MenuCtrl::ROW_NEW_GAME);
  Press(KEY_UP);
  Press(KEY_ENTER);
  for (int i = 0; i < 30 && Title()->mc_state != SC_Title::STATE_MENU; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(Title()->mc_state, SC_Title::STATE_MENU);
  EXPECT_EQ(Title()->mc_menu->mc_row, SCTIP_MenuCtrl::ROW_NEW_GAME);
  EXPECT_EQ(Record()->lives, 7u);

  // Yes: a new game after the jingle, with the warning left on screen.
  Press(KEY_ENTER);
  waitForAnswerRows();
  Press(KEY_UP);
  EXPECT_EQ(warning->mc_cursorRow, 0);
  Press(KEY_ENTER);
  const SceneRequest request = RunToRequest(200);
  EXPECT_EQ(request.id, SCENE_GAMESTART);
  ASSERT_EQ(CountSounds("JIN_GAMESTART"), 1);
  EXPECT_EQ(request.frame - Sounds("JIN_GAMESTART")[0].frame, kJingleToRequest);
  EXPECT_EQ(Record()->lives, 3u) << "the stage information was read anew";
  EXPECT_EQ(Title()->mc_warningStaysOpen, 1);
  EXPECT_TRUE(GetScreenSpriteCtrl()->IsVisible(warning->mc_frame->mc_sprite));
  EXPECT_EQ(warning->mc_cursor->mc_state, A_Menu_CursorCtrl::STATE_BLINKING);
}

TEST_F(TitleSceneTest, ContinueStartsTheSavedGame) {
  StartTitle(true);
  Press(KEY_ENTER);
  EXPECT_EQ(RunToRequest(200).id, SCENE_GAMESTART);
  EXPECT_EQ(Record()->lives, 7u);
  EXPECT_EQ(CountSounds("JIN_GAMESTART"), 1);
}

TEST_F(TitleSceneTest, IdleTimeStartsTheDemonstrationsInTurn) {
  StartTitle(false);
  SC_Title* title = Title();
  // A move restarts the count; a key that moves nothing does not.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(Frame());
  Press(KEY_DOWN);
  EXPECT_EQ(title->mc_idleCounter, 0);
  Press(KEY_LEFT);
  EXPECT_EQ(title->mc_idleCounter, 1);
  Record()->hiddenCommand = 1;
  while (title->mc_idleCounter < SC_Title::kIdleFrames) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Record()->demoNumber, 0);
  ASSERT_TRUE(Frame());  // the 1201st idle frame
  EXPECT_EQ(Record()->demoNumber, 1);
  EXPECT_EQ(Record()->nextDemo, 2);
  ASSERT_EQ(CountSounds("BGM_TITLE"), 2);
  EXPECT_EQ(Sounds("BGM_TITLE")[1].kind, GameSoundRequest::MUSIC_FADE);
  const SceneRequest request = RunToRequest(1);
  EXPECT_EQ(request.id, SCENE_GAMEMAIN);
  EXPECT_EQ(Record()->hiddenCommand, 0);

  // The demonstrations go round 1, 2, 3.
  for (const auto& c : {std::make_pair(2, 3), std::make_pair(3, 1)}) {
    StartTitle(false);
    Record()->nextDemo = c.first;
    Title()->mc_idleCounter = SC_Title::kIdleFrames;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Record()->demoNumber, c.first);
    EXPECT_EQ(Record()->nextDemo, c.second);
  }
}

// The module test sees OK's levels reach config.ini; the bench keeps no settings file.
TEST_F(TitleSceneTest, OptionLevelsApplyAtOnceAndOkKeepsThem) {
  StartTitle(false);
  ASSERT_TRUE(DirectXPac->HasMusicDevice());
  NdxSoundStream* stream = DirectXPac->GetSoundStream();
  NdxSoundMemory* effects = DirectXPac->GetSoundMemory();
  SCTIP_OptionMenuCtrl* options = OpenOptions();
  EXPECT_EQ(options->mc_row, SCTIP_OptionMenuCtrl::ROW_BUTTONS);
  EXPECT_EQ(options->mc_column, SCTIP_OptionMenuCtrl::COLUMN_OK);
  const int selects = CountSounds("SE_SELECT");
  Press(KEY_UP);  // SE
  Press(KEY_LEFT);
  EXPECT_EQ(options->mc_level[2], 2);
  EXPECT_FLOAT_EQ(effects->GetVolume(), 0.93f);
  Press(KEY_UP);  // jingle
  Press(KEY_RIGHT);
  EXPECT_EQ(options->mc_level[1], 0) << "3 wraps to 0";
  EXPECT_FLOAT_EQ(stream->GetJingleVolume(), 0.0f);
  Press(KEY_UP);  // music
  for (int i = 0; i < 4; ++i) Press(KEY_LEFT);
  EXPECT_EQ(options->mc_level[0], 3) << "0 wraps to 3";
  EXPECT_EQ(CountSounds("SE_SELECT") - selects, 9) << "level changes sound like moves";
  Press(KEY_LEFT);
  EXPECT_FLOAT_EQ(stream->GetBgmVolume(), 0.93f);
  // The mark of a level stands on its cell.
  float mark[2] = {0, 0};
  GetScreenSpriteCtrl()->GetPositionVec(mark, options->mc_mark[2]);
  EXPECT_FLOAT_EQ(mark[0], 320.0f + 68.0f);
  EXPECT_FLOAT_EQ(mark[1], 289.0f);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  ASSERT_EQ(options->mc_row, SCTIP_OptionMenuCtrl::ROW_BUTTONS);
  EXPECT_EQ(options->mc_column, SCTIP_OptionMenuCtrl::COLUMN_OK) << "up and down land on column 1";
  Press(KEY_ENTER);
  const SaveStateIniType* settings = WPGM006::GetSaveStateIni();
  EXPECT_EQ(settings->Bgm, 2u);
  EXPECT_EQ(settings->Jingle, 0u);
  EXPECT_EQ(settings->Se, 2u);
  for (int i = 0; i < 40 && Title()->mc_state != SC_Title::STATE_MENU; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(Title()->mc_state, SC_Title::STATE_MENU);
  EXPECT_FLOAT_EQ(stream->GetBgmVolume(), 0.93f) << "OK keeps the levels in effect";
}

TEST_F(TitleSceneTest, CancelRestoresTheLevelsAndDefaultSetsFull) {
  StartTitle(false);
  ASSERT_TRUE(DirectXPac->HasMusicDevice());
  NdxSoundStream* stream = DirectXPac->GetSoundStream();
  SaveStateIniType* settings = WPGM006::GetSaveStateIni();
  settings->Bgm = 1;
  stream->SetBgmVolume(0.8f);
  // By the cancel key and by the Cancel button.
  for (const bool byButton : {false, true}) {
    SCTIP_OptionMenuCtrl* options = OpenOptions();
    EXPECT_EQ(options->mc_level[0], 1);
    for (int i = 0; i < 3; ++i) Press(KEY_UP);
    Press(KEY_RIGHT);
    EXPECT_FLOAT_EQ(stream->GetBgmVolume(), 0.93f);
    if (byButton) {
      Press(KEY_UP);
      Press(KEY_RIGHT);
      EXPECT_EQ(options->mc_column, SCTIP_OptionMenuCtrl::COLUMN_CANCEL);
      Press(KEY_ENTER);
    } else {
      Press(KEY_CANCEL);
    }
    EXPECT_EQ(options->mc_level[0], 1) << byButton;
    EXPECT_FLOAT_EQ(stream->GetBgmVolume(), 0.8f) << byButton;
    EXPECT_EQ(settings->Bgm, 1u);
    for (int i = 0; i < 40 && Title()->mc_state != SC_Title::STATE_MENU; ++i) ASSERT_TRUE(Frame());
    ASSERT_EQ(Title()->mc_state, SC_Title::STATE_MENU);
  }
  // Default: every level full, the menu stays open and the settings wait for OK.
  SCTIP_OptionMenuCtrl* options = OpenOptions();
  Press(KEY_LEFT);
  EXPECT_EQ(options->mc_column, SCTIP_OptionMenuCtrl::COLUMN_DEFAULT);
  Press(KEY_ENTER);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(Title()->mc_state, SC_Title::STATE_OPTIONS_RUN);
  for (int level : options->mc_level) EXPECT_EQ(level, 3);
  EXPECT_FLOAT_EQ(stream->GetBgmVolume(), 1.0f);
  EXPECT_EQ(settings->Bgm, 1u);
}

// The cursor's halves around each button leave its word clear, as the player sees them: no pixel the cursor
// darkens touches a pixel of the words, read from a picture with the cursor on a level row.
TEST_F(TitleSceneTest, TheOptionCursorLeavesEveryButtonsWordClear) {
  StartTitle(false);
  SCTIP_OptionMenuCtrl* options = OpenOptions();
  const float y = CursorY(options->mc_cursor);
  Press(KEY_UP);
  const Shot words = TakeShot(game);
  ASSERT_GT(words.width, 0);
  Press(KEY_DOWN);
  Press(KEY_LEFT);
  const auto dark = [](uint32_t c) { return (int(c >> 16) + int(c >> 8 & 0xFF) + int(c & 0xFF)) < 3 * 96; };
  const int top = static_cast<int>(y) - 20, bottom = static_cast<int>(y) + 20;
  for (const int column : {SCTIP_OptionMenuCtrl::COLUMN_DEFAULT, SCTIP_OptionMenuCtrl::COLUMN_OK,
                           SCTIP_OptionMenuCtrl::COLUMN_CANCEL}) {
    ASSERT_EQ(options->mc_column, column);
    const Shot cursor = TakeShot(game);
    ASSERT_EQ(cursor.width, words.width);
    int cursorPixels = 0, touching = 0;
    for (int py = top; py <= bottom; ++py) {
      for (int px = 1; px + 1 < words.width; ++px) {
        if (!dark(cursor.At(px, py)) || dark(words.At(px, py))) continue;
        ++cursorPixels;
        bool touches = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) touches = touches || dark(words.At(px + dx, py + dy));
        touching += touches;
      }
    }
    EXPECT_GT(cursorPixels, 0) << "column " << column;
    EXPECT_EQ(touching, 0) << "column " << column;
    Press(KEY_RIGHT);
  }
}

// The hidden command through the real input path, as a player types it.
TEST_F(TitleSceneTest, TheHiddenCommandSetsTheFlagOnce) {
  ASSERT_TRUE(Start(SCENE_TITLE));
  ModuleDir = mc_folder.Dir();
  for (int i = 0; i < 100 && !(Title() && !Title()->mc_menu->mc_busy); ++i) ASSERT_TRUE(Frame());
  ASSERT_NE(Title(), nullptr);
  auto type = [&](int id) {
    // The bench binds letters to the keys past enter.
    ASSERT_TRUE(SendKey(WORD('A' + id), true));
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(SendKey(WORD('A' + id), false));
    ASSERT_TRUE(Frame());
  };
  // A wrong key starts over, even when it is the command's first key.
  type(kHiddenCommandKeys[0]);
  type(kHiddenCommandKeys[1]);
  EXPECT_EQ(Title()->mc_keyCommand->GetProgress(), 2);
  ASSERT_NE(kHiddenCommandKeys[2], kHiddenCommandKeys[0]);
  type(kHiddenCommandKeys[0]);
  EXPECT_EQ(Title()->mc_keyCommand->GetProgress(), 0);
  for (int k = 0; k < kHiddenCommandLength - 1; ++k) type(kHiddenCommandKeys[k]);
  EXPECT_EQ(Record()->hiddenCommand, 0);
  type(kHiddenCommandKeys[kHiddenCommandLength - 1]);
  EXPECT_EQ(Record()->hiddenCommand, 1);
  EXPECT_EQ(CountSounds("SE_MARU"), 1);
  EXPECT_EQ(Title()->mc_idleCounter, 1) << "restarted by the command";
  for (int k = 0; k < kHiddenCommandLength; ++k) type(kHiddenCommandKeys[k]);
  EXPECT_EQ(CountSounds("SE_MARU"), 1) << "only once";
  EXPECT_TRUE(requests.empty());
}

}  // namespace
