/*
 * Runs the title scene as a state machine: prvBuild makes the menus and fills the shared game
 * record, then Move handles one state per call. From the main menu, prvDecide branches by row to
 * the options, the new-game path or a direct scene change. Continue and new game join at the
 * jingle, but only the new-game path reloads the stage information first. Each exit requests its
 * scene and ends in STATE_LEFT, where no case matches, so the request goes out once.
 */
#include "SC_Title.h"

#include <new>
#include <vector>

#include "A_Window_YesNoMenu.h"
#include "Base/NException.h"
#include "DirectX/Input/NdxiButtons.h"
#include "GameSound.h"
#include "MenuPicture.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SCTIP_MenuCtrl.h"
#include "SCTIP_OptionMenuCtrl.h"
#include "SaveGame.h"
#include "StageInfo.h"
#include "WPGM006.h"

namespace {

enum { KEY_ENTER = 0, KEY_ACTION_LEFT = 6, KEY_ACTION_RIGHT = 7, KEY_ACTION_UP = 8, KEY_ACTION_DOWN = 9,
       KEY_ATTACK = 10, KEY_JUMP = 12 };

const int32_t kDemoCount = 3;

// Takes the pointer by reference and nulls it, so a second Release finds nothing left to free.
template <class T>
void ReleaseAndDelete(T*& part) {
  if (part) part->Release();
  delete part;
  part = nullptr;
}

template <class T>
T* MakeOrThrow() {
  T* made = new (std::nothrow) T;
  if (!made) NThrow(false);
  return made;
}

NdxSoundStream* Music() { return DirectXPac ? DirectXPac->GetSoundStream() : nullptr; }
NdxSoundMemory* Effects() { return DirectXPac ? DirectXPac->GetSoundMemory() : nullptr; }

}  // namespace

const int32_t kHiddenCommandKeys[kHiddenCommandLength] = {
    KEY_ACTION_UP,    KEY_ACTION_UP,    KEY_ACTION_DOWN, KEY_ACTION_DOWN, KEY_ACTION_LEFT, KEY_ACTION_RIGHT,
    KEY_ACTION_LEFT, KEY_ACTION_RIGHT, KEY_JUMP,        KEY_ATTACK,      KEY_JUMP,        KEY_ATTACK};

bool SC_Title::Init(uint32_t) {
  return SetUpOrRelease([this] {
    // Clears whatever an earlier Init built, since prvBuild overwrites the pointers without
    // freeing them.
    Release();
    prvBuild();
  });
}

void SC_Title::prvBuild() {
  CommParamType* record = WPGM006::GetCommParam();
  if (!record) NThrow(false);
  record->hiddenCommand = 0;
  mc_state = STATE_MENU;
  mc_waitCounter = mc_idleCounter = 0;
  mc_warningStaysOpen = 0;
  if (!LoadGameDataBank(mc_group, "tit.nbn", kTitleTable, 6, "タイトル")) NThrow(false);
  mc_saveExists = SaveFileExists(ModuleDir.c_str()) ? 1 : 0;

  mc_keyCommand = MakeOrThrow<NQV_KeyCmdCtrl<int32_t>>();
  const std::vector<int32_t> command(std::begin(kHiddenCommandKeys), std::end(kHiddenCommandKeys));
  mc_keyCommand->SetCommand(DirectXPac->GetInput(), command);

  NdxgS2Type picture;
  if (!FullPictureRecord(picture, mc_group, "TI_BACK") || !CreateFullPicture(&mc_background, picture))
    NThrow(false);

  mc_menu = MakeOrThrow<SCTIP_MenuCtrl>();
  if (!mc_menu->Setup(mc_group, 400.0f, mc_saveExists != 0)) NThrow(false);
  mc_optionMenu = MakeOrThrow<SCTIP_OptionMenuCtrl>();
  if (!mc_optionMenu->Setup(WPGM006::GetSaveStateIni(), Music(), mc_group, 350.0f)) NThrow(false);
  mc_warningWindow = MakeOrThrow<A_Window_YesNoMenu>();
  WindowSpriteNameSet names;
  names.group = mc_group;
  names.layoutRow = 0;
  names.depth = 300.0f;
  names.windowImage = "TI_WARNING_WINDOW";
  names.cursorImage = "TI_CURSOR";
  if (!mc_warningWindow->Setup(names)) NThrow(false);

  // A damaged save leaves the new game that the stage information gives.
  LoadStageInfo(*record, GameDataDir.c_str());
  // The save goes over the stage information just loaded; ROW_CONTINUE later starts from this
  // record without loading again.
  if (mc_saveExists) LoadGame(*record, ModuleDir.c_str());
  PlayStream(Music(), "BGM_TITLE", true);
}

void SC_Title::Release() {
  DeleteFullPicture(&mc_background);
  ReleaseAndDelete(mc_menu);
  ReleaseAndDelete(mc_optionMenu);
  ReleaseAndDelete(mc_warningWindow);
  if (mc_keyCommand) mc_keyCommand->Reset();
  delete mc_keyCommand;
  mc_keyCommand = nullptr;
  // Comes after the sprites and menus that were set up from this table's pictures; the count
  // matches the one given to LoadGameDataBank.
  if (DirectXPac) DirectXPac->RemoveResources(kTitleTable, 6);
}

void SC_Title::Update(uint32_t frameState) {
  // The chosen row keeps blinking until the scene changes.
  if (mc_menu) mc_menu->UpdateCursorBlink();
  WPGM006_SceneBase::Update(frameState);
}

bool SC_Title::Move(ChangeParam* request, int) {
  CommParamType* record = WPGM006::GetCommParam();
  if (!record || !mc_menu || !mc_optionMenu || !mc_warningWindow) return true;
  // A warning answered yes stays up with its cursor blinking.
  if (mc_warningStaysOpen) mc_warningWindow->UpdateSelect(KeyStateTable, Effects());
  switch (mc_state) {
    case STATE_MENU:
      prvMoveMenu();
      break;
    case STATE_DECISION:
      prvDecide(request);
      break;
    case STATE_NEW_GAME:
      if (mc_saveExists) {
        mc_warningWindow->Open(0, true, nullptr);
        mc_state = STATE_WARNING;
      } else {
        FadeOutStream(Music(), "BGM_TITLE", 1000);
        mc_menu->Decide();
        mc_state = STATE_RESET_GAME;
      }
      break;
    case STATE_WARNING:
      switch (mc_warningWindow->UpdateSelect(KeyStateTable, Effects())) {
        case 0:
          FadeOutStream(Music(), "BGM_TITLE", 1000);
          // From the next call on, the window is updated at the top of Move and its answer
          // ignored. Leaving STATE_WARNING at the same time keeps it to one update per call.
          mc_warningStaysOpen = 1;
          mc_state = STATE_RESET_GAME;
          break;
        case 1:
          mc_state = STATE_MENU;
          break;
        default:
          break;
      }
      break;
    case STATE_RESET_GAME:
      // Replaces what prvBuild may have loaded from the save, so the new game does not begin with
      // the saved progress.
      LoadStageInfo(*record, GameDataDir.c_str());
      mc_state = STATE_JINGLE;
      break;
    case STATE_JINGLE:
      PlayStream(Music(), "JIN_GAMESTART", false);
      mc_waitCounter = 0;
      mc_state = STATE_JINGLE_WAIT;
      break;
    case STATE_JINGLE_WAIT:
      // Counts before comparing, so 110 calls wait and the 111th moves on.
      if (++mc_waitCounter > kJingleFrames) mc_state = STATE_START;
      break;
    case STATE_START:
      RequestSceneChange(request, SCENE_GAMESTART, false);
      mc_state = STATE_LEFT;
      break;
    case STATE_DEMO:
      record->hiddenCommand = 0;
      LoadStageInfo(*record, GameDataDir.c_str());
      RequestSceneChange(request, SCENE_GAMEMAIN, false);
      mc_state = STATE_LEFT;
      break;
    case STATE_OPTIONS:
      mc_optionMenu->Open();
      mc_state = STATE_OPTIONS_RUN;
      break;
    case STATE_OPTIONS_RUN:
      if (!mc_optionMenu->Update(KeyStateTable)) mc_state = STATE_MENU;
      break;
    default:
      break;
  }
  return true;
}

void SC_Title::prvMoveMenu() {
  CommParamType* record = WPGM006::GetCommParam();
  // Only calls in STATE_MENU count, so time spent in the options or the warning does not bring the
  // demonstration nearer. With a limit of 1200, the 1201st call without a reset starts it.
  if (++mc_idleCounter > kIdleFrames) {
    record->demoNumber = record->nextDemo;
    // The numbers run 1, 2, 3, 1: with nextDemo at 3, demonstration 3 plays now, and 3 + 1 exceeds
    // kDemoCount, so 1 comes next.
    record->nextDemo = record->nextDemo + 1 > kDemoCount ? 1 : record->nextDemo + 1;
    FadeOutStream(Music(), "BGM_TITLE", 1000);
    mc_state = STATE_DEMO;
    return;
  }
  if (KeyStateTable && KeyStateTable[KEY_ENTER] && KeyStateTable[KEY_ENTER]->pushed) {
    // A press while the menu is busy is dropped. Either way the menu and the hidden command are
    // not updated in this call.
    if (!mc_menu->mc_busy) mc_state = STATE_DECISION;
    return;
  }
  if (mc_menu->Update(KeyStateTable, Effects())) mc_idleCounter = 0;
  // Once the flag is set, the short circuit no longer asks the detector, so the sound plays once
  // per visit to the title.
  if (!record->hiddenCommand && mc_keyCommand->Check()) {
    record->hiddenCommand = 1;
    PlaySe(Effects(), "SE_MARU", 1.0f);
    mc_idleCounter = 0;
  }
}

void SC_Title::prvDecide(ChangeParam* request) {
  CommParamType* record = WPGM006::GetCommParam();
  const int32_t row = mc_menu->mc_row;
  if (row == SCTIP_MenuCtrl::ROW_LOCKED) {
    PlaySe(Effects(), "SE_CANNOT_SELECT", 1.0f);
    mc_state = STATE_MENU;
    return;
  }
  switch (row) {
    case SCTIP_MenuCtrl::ROW_CONTINUE:
      record->demoNumber = 0;
      FadeOutStream(Music(), "BGM_TITLE", 1000);
      mc_menu->Decide();
      mc_state = STATE_JINGLE;
      break;
    case SCTIP_MenuCtrl::ROW_NEW_GAME:
      record->demoNumber = 0;
      // No fade and no Decide yet, because the warning may still be answered no and lead back to
      // the menu.
      mc_state = STATE_NEW_GAME;
      break;
    case SCTIP_MenuCtrl::ROW_TUTORIAL:
    case SCTIP_MenuCtrl::ROW_QUIT:
      RequestSceneChange(request, row == SCTIP_MenuCtrl::ROW_TUTORIAL ? SCENE_TUTORIAL : SCENE_END, false);
      FadeOutStream(Music(), "BGM_TITLE", 1000);
      mc_menu->Decide();
      mc_state = STATE_LEFT;
      break;
    default:
      mc_state = STATE_OPTIONS;
      break;
  }
  PlaySe(Effects(), "SE_ENTER", 1.0f);
}
