/*
 * Runs the world map on which a stage is picked: a marker steps between worlds, enter opens the
 * current world's stage menu, and the chosen row is written to the game record before the game
 * scene is requested. Init builds the parts through prvBuild, where a failed Check abandons the
 * set-up. Move runs one state per call (map, marker move, menu, pause, or the steps after coming
 * back from a stage), while Update animates the counters and info panels in whatever state. The
 * camera follows mc_cameraCounter, which Move changes and a registered callback reads.
 */
#include "SC_StageSelect.h"

#include <algorithm>
#include <new>

#include "A_GmS_Coin.h"
#include "A_GmS_Heart.h"
#include "A_Window_YesNoMenu.h"
#include "Base/NEasing.h"
#include "Base/NException.h"
#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "GameSound.h"
#include "MenuKeys.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SCSSP_MenuCtrl.h"
#include "SCSSP_WorldMarks.h"
#include "SaveGame.h"
#include "ScreenSprite.h"
#include "WPGM006.h"

namespace {

struct WorldPlace {
  float marker[2];
  float menuOffsetX;  // the stage menu's x relative to the marker
};
// Indexed by world number. A positive offset puts the menu to the right of the marker, a negative
// one to the left: the third world's menu opens at x 444 - 288 = 156.
const WorldPlace kWorlds[kStageSelectWorlds] = {
    {{114, 120}, 32},
    {{256, 256}, 32},
    {{444, 72}, -288},
    {{516, 220}, -288},
    {{static_cast<float>(kStageSelectMapPoint[0]), static_cast<float>(kStageSelectMapPoint[1])}, kStageSelectMapOffset},
};
// Both map pictures are created at set-up and stay in place; the camera travels when the last
// world becomes current or is left.
const float kFirstMapOrigin[2] = {0.0f, 0.0f};
const float kSecondMapOrigin[2] = {3072.0f, 4096.0f};
const float kMenuY = 80.0f;
const int32_t kMarkerMoveFrames = 6;
const char kCameraName[] = "SC_StageSelect";
const char kMusic[] = "BGM_STAGE_SELECT";

// Turns a failed step into the exception that ends the set-up, so the building code needs no error
// returns.
void Check(bool ok) {
  if (!ok) NThrow(false);
}

// Takes the pointer by reference to clear it, which lets Release run again on the same scene
// without harm.
template <class T>
void ReleaseAndDelete(T*& part) {
  if (part) part->Release();
  delete part;
  part = nullptr;
}

}  // namespace

bool SC_StageSelect::Init(uint32_t) {
  return SetUpOrRelease([this] {
    // Clears what an earlier Init left behind; the counters and flags below are reset for the same
    // reason, among them the one that lets the music start again.
    Release();
    mc_state = STATE_MAP;
    mc_counter = mc_currentWorld = mc_targetWorld = 0;
    mc_menuWithoutInput = mc_quitting = mc_musicStarted = mc_stageChosen = 0;
    CommParamType* record = WPGM006::GetCommParam();
    Check(record && DirectXPac);
    prvBuild(record);
  });
}

// The order matters: the banks come before the sprites that use them, and the marker and the menu
// must exist before the return branch below moves and opens them.
void SC_StageSelect::prvBuild(CommParamType* record) {
  Check(LoadGameDataBank(mc_group, "stgsel.nbn", kStageSelectTable, 24, "ステージセレクト"));
  Check(DirectXPac->AddBankEntry(mc_group, GameDataDir.c_str(), "frd.nbn", &kFriendFaceEntry, kFriendFaceIndex,
                                 TextureFormat, "友達：顔"));
  // Found once per set-up; the menu records, the lock on worlds and the ending check all rely on
  // this value.
  mc_reachedPosition = FindFirstUnclearedMapPos(record);
  mc_menuRecords = new (std::nothrow) StageMenuRecord[kMapPositionCount];
  Check(mc_menuRecords != nullptr);
  BuildStageMenuRecords(mc_menuRecords, *record, mc_reachedPosition);

  prvCreateScreenParts();
  prvCreateMap();

  mc_menu = new (std::nothrow) SCSSP_MenuCtrl;
  Check(mc_menu && mc_menu->Init(mc_group, 250.0f));

  WindowSpriteNameSet names;
  names.group = mc_group;
  names.layoutRow = 1;
  names.depth = -500.0f;
  names.windowImage = "SS_PAUSE_WINDOW";
  names.cursorImage = "SS_CURSOR";
  names.helpFriendsImage = "SS_PAUSE_HELP_FRIENDS_WIN";
  names.specialPageImage[0] = "SS_PAUSE_SP_MIRETH_WIN";
  names.abilityPageImage[0] = "SS_PAUSE_ABILITY_HOVERING";
  names.abilityPageImage[1] = "SS_PAUSE_ABILITY_DASH";
  names.abilityPageImage[2] = "SS_PAUSE_ABILITY_SEJUMP";
  mc_pauseWindow = new (std::nothrow) A_Window_YesNoMenu;
  Check(mc_pauseWindow && mc_pauseWindow->Setup(names));

  float coinDepth = 200.0f, lifeDepth = 200.0f;
  mc_coinPanel = new (std::nothrow) A_GmS_Coin;
  Check(mc_coinPanel && mc_coinPanel->Create(mc_group, true, &coinDepth));
  mc_coinPanel->SetValue(static_cast<int32_t>(record->coins));
  mc_lifePanel = new (std::nothrow) A_GmS_Heart;
  Check(mc_lifePanel && mc_lifePanel->Create(mc_group, &lifeDepth));
  mc_lifePanel->SetValue(static_cast<int32_t>(record->lives));

  mc_worldPoints = new (std::nothrow) SCSSP_WorldPoint[kStageSelectWorlds];
  mc_linkLines = new (std::nothrow) SCSSP_WoldLinkLine[kStageSelectWorlds - 1];
  Check(mc_worldPoints && mc_linkLines);
  const int64_t opened = record->openedWorlds;
  for (int32_t w = 0; w < kStageSelectWorlds; ++w)
    Check(mc_worldPoints[w].Create(mc_group, kWorlds[w].marker, 580.0f, w <= opened));
  for (int32_t w = 0; w + 1 < kStageSelectWorlds; ++w)
    Check(mc_linkLines[w].Create(mc_group, kWorlds[w].marker, kWorlds[w + 1].marker, 590.0f, w < opened));

  // Coming back from a stage, the scene starts with the menu open on the row just played. The
  // saved position is limited first because it yields the index into kWorlds.
  if (mc_id == SCENE_STAGESELECT_BACK) {
    const int32_t position = static_cast<int32_t>(std::min<uint32_t>(record->mapPosition, kMaxMapPosition));
    mc_currentWorld = mc_targetWorld = position / kStagesPerWorld;
    prvSetMarker(kWorlds[mc_currentWorld].marker);
    const int32_t row = position % kStagesPerWorld;
    // chosenStage was copied in prvRunMenu when the row was picked, while mc_menuRecords has just
    // been rebuilt, so the menu receives the played row both as it was and as it is now.
    prvOpenMenu(row, &record->chosenStage, row);
    // Makes Update drive the menu without keys until the first Move clears the flag.
    mc_menuWithoutInput = 1;
    mc_state = STATE_RETURN_OPEN;
  }

  // Starts at the end of the path that fits the current world, so a return to the last world shows
  // no camera travel.
  mc_cameraCounter = mc_currentWorld == kStageSelectWorlds - 1 ? kStageSelectCameraFrames : 0;
  NdxgCOStateType view = {0.0f, 0.0f, 1.0f, 0.0f};
  GetStageSelectCameraPoint(&view.x, mc_cameraCounter);
  NdxgCamera_Ortho* camera = DirectXPac->GetCamera();
  // The camera keeps the address of mc_cameraCounter, so the state must be removed before this
  // scene goes away; Release does that first.
  Check(camera && camera->AddState(mc_group, kCameraName, view, stprvCameraPath, &mc_cameraCounter));
}

void SC_StageSelect::prvCreateScreenParts() {
  NdxgS2Type band;
  band.Reset(mc_group);
  // The white texture is tinted black for the two bars.
  band.color[0] = band.color[1] = band.color[2] = 0.0f;
  band.scaleX = 22.0f;
  band.scaleY = 3.0f;
  band.priority = 300.0f;
  const float bandY[2] = {-32.0f, 416.0f};
  for (int32_t k = 0; k < 2; ++k) {
    band.x = -32.0f;
    band.y = bandY[k];
    Check(CreateScreenTexture(&mc_bar[k], band, "COMM_WHITE"));
  }
  NdxgS2Type title;
  title.Reset(mc_group);
  title.x = 320.0f;
  title.y = 16.0f;
  title.originX = 135.0f;
  title.priority = 90.0f;
  Check(CreateScreenTexture(&mc_titleBar, title, "SS_TITLE"));
}

// Depths order the map from back to front: pictures at 610 and 600, link lines at 590, world
// points at 580, the marker at 570 and the info panels at 260.
void SC_StageSelect::prvCreateMap() {
  const float corner[2] = {0.0f, 0.0f};
  Check(CreateMapSprite(&mc_background0, mc_group, "SS_BACK0", 0, kFirstMapOrigin, corner, 600.0f));
  Check(CreateMapSprite(&mc_background1, mc_group, "SS_BACK1", 0, kSecondMapOrigin, corner, 610.0f));
  const float markerOrigin[2] = {32.0f, 32.0f};
  Check(CreateMapSprite(&mc_marker, mc_group, "SS_MARK", 0, kWorlds[mc_currentWorld].marker, markerOrigin, 570.0f));
  const float infoOrigin[2] = {128.0f, 0.0f};
  for (int32_t w = 0; w < kStageSelectWorlds; ++w) {
    Check(CreateMapSprite(&mc_worldInfo[w], mc_group, "SS_WORLD_INFO", w, kWorlds[w].marker, infoOrigin, 260.0f));
    // The panels start invisible; prvFadeInfoPanels brings in the current world's.
    GetWorldSpriteCtrl()->SetAlpha(mc_worldInfo[w], 0.0f);
  }
}

void SC_StageSelect::stprvCameraPath(IDirect3DDevice9*, NdxgCOStateType* state, void* user) {
  GetStageSelectCameraPoint(&state->x, *static_cast<const int32_t*>(user));
}

void SC_StageSelect::prvOpenMenu(int32_t startRow, const StageMenuRecord* oldRecord, int32_t playedRow) {
  const int32_t first = kStagesPerWorld * mc_currentWorld;
  const WorldPlace& place = kWorlds[mc_currentWorld];
  const float pos[2] = {place.marker[0] + place.menuOffsetX, kMenuY};
  // The reached position is passed relative to this world's first stage, so for a world already
  // passed it is kStagesPerWorld or more.
  mc_menu->Open(mc_menuRecords + first, pos, mc_currentWorld, mc_reachedPosition - first, startRow, oldRecord,
                playedRow);
}

void SC_StageSelect::prvSetMarker(const float pos[2]) {
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->SetPositionVec(mc_marker, pos);
}

void SC_StageSelect::prvStartMusic() {
  // Called on every map and menu step; the flag keeps the music from being restarted each time.
  if (mc_musicStarted) return;
  PlayStream(DirectXPac->GetSoundStream(), kMusic, true);
  mc_musicStarted = 1;
}

bool SC_StageSelect::Move(ChangeParam* request, int) {
  CommParamType* record = WPGM006::GetCommParam();
  if (!record || !mc_menu) return true;
  mc_menuWithoutInput = 0;
  // The counter moves one step per Move towards its goal, so a change of world in mid-travel turns
  // the camera back from where it is. mc_currentWorld changes only when the marker arrives, so the
  // camera sets off after that.
  const int32_t cameraGoal = mc_currentWorld == kStageSelectWorlds - 1 ? kStageSelectCameraFrames : 0;
  if (mc_cameraCounter < cameraGoal) ++mc_cameraCounter;
  if (mc_cameraCounter > cameraGoal) --mc_cameraCounter;

  switch (mc_state) {
    case STATE_RETURN_OPEN:
      mc_menu->mc_waitingForScene = 0;
      mc_state = STATE_RETURN_MENU;
      break;
    case STATE_RETURN_MENU:
      // No keys are passed until the menu has reached its state 20, so no row can be chosen before
      // the ending has been decided on.
      mc_menu->Update(nullptr);
      if (mc_menu->mc_state >= 20) {
        mc_counter = 0;
        mc_state = STATE_RETURN_DECIDE;
      }
      break;
    // Passed through once after a return. The quotient is above 0 only when the first uncleared
    // position lies beyond the first world's stages.
    case STATE_RETURN_DECIDE:
      // The first world's boss beaten with its world cleared ends the game; no further world opens by play.
      if (mc_reachedPosition / kStagesPerWorld > 0 && record->mapPosition >= 8) {
        SaveGame(*record, ModuleDir.c_str());
        FadeOutStream(DirectXPac->GetSoundStream(), kMusic, 30);
        RequestSceneChange(request, SCENE_ENDING, false);
      }
      mc_state = STATE_MENU;
      break;
    case STATE_MAP:
    case STATE_MARKER_MOVE:
      prvMoveMap(record);
      break;
    case STATE_MENU:
      prvRunMenu(request, record);
      break;
    case STATE_PAUSE: {
      const int32_t answer = mc_pauseWindow->UpdateSelect(KeyStateTable, DirectXPac->GetSoundMemory());
      if (answer == 1) {
        mc_state = STATE_PAUSE_CLOSED;
      } else if (answer == 0 && !mc_quitting) {
        // The state stays STATE_PAUSE after this answer; the flag keeps a repeated answer from
        // requesting the title twice.
        mc_quitting = 1;
        FadeOutStream(DirectXPac->GetSoundStream(), kMusic, 30);
        RequestSceneChange(request, SCENE_TITLE, false);
      }
      break;
    }
    // Spends one Move between the closing answer and the map, which reads keys again in the Move
    // after this one.
    case STATE_PAUSE_CLOSED:
      mc_state = STATE_MAP;
      break;
    default:
      break;
  }
  return true;
}

void SC_StageSelect::prvMoveMap(CommParamType* record) {
  NdxSoundMemory* se = DirectXPac->GetSoundMemory();
  if (mc_state == STATE_MARKER_MOVE) {
    const float* from = kWorlds[mc_currentWorld].marker;
    const float* to = kWorlds[mc_targetWorld].marker;
    // Calls 1 to 5 place the marker at t = 1/6 to 5/6 along the eased path; the sixth puts it
    // exactly on the target and makes that world current. Keys are not read meanwhile.
    if (++mc_counter < kMarkerMoveFrames) {
      const float t = static_cast<float>(mc_counter) / kMarkerMoveFrames;
      const float pos[2] = {Interpolate(from[0], to[0], t, 5), Interpolate(from[1], to[1], t, 5)};
      prvSetMarker(pos);
    } else {
      mc_currentWorld = mc_targetWorld;
      prvSetMarker(to);
      mc_counter = 0;
      mc_state = STATE_MAP;
    }
    return;
  }
  prvStartMusic();
  NdxiVirtualButtonType* const* keys = KeyStateTable;
  if (KeyPushed(keys, MENU_KEY_ENTER)) {
    // A world can be entered when its first stage is at or before the reached position; otherwise
    // only the refusal sound plays and the map stays active.
    if (kStagesPerWorld * mc_currentWorld > mc_reachedPosition) {
      PlaySe(se, "SE_BATSU", 1.0f);
    } else {
      prvOpenMenu(0, nullptr, 0);
      PlaySe(se, "SE_ENTER", 1.0f);
      mc_state = STATE_MENU;
    }
  } else if (KeyPushed(keys, MENU_KEY_CANCEL) || KeyPushed(keys, MENU_KEY_PAUSE)) {
    PlaySe(se, "SE_PAUSE", 1.0f);
    mc_pauseWindow->Open(CountRescuedFriends(record), true, &record->progress);
    mc_state = STATE_PAUSE;
  } else if (record->openedWorlds > 0) {
    // A save may hold more opened worlds than the map has; the marker stops at the last.
    const int32_t last = static_cast<int32_t>(std::min<uint32_t>(record->openedWorlds, kStageSelectWorlds - 1));
    // Left is tried first, so it wins when both keys repeat, except on world 0, where right still
    // works.
    if (KeyRepeat(keys, MENU_KEY_LEFT) && mc_currentWorld > 0) {
      mc_targetWorld = mc_currentWorld - 1;
    } else if (KeyRepeat(keys, MENU_KEY_RIGHT) && mc_currentWorld < last) {
      mc_targetWorld = mc_currentWorld + 1;
    } else {
      // No move is possible or asked for, so neither the sound nor the state change below may
      // happen.
      return;
    }
    PlaySe(se, "SE_SELECT", 1.0f);
    mc_counter = 0;
    mc_state = STATE_MARKER_MOVE;
  }
}

void SC_StageSelect::prvRunMenu(ChangeParam* request, CommParamType* record) {
  const int32_t row = mc_menu->Update(KeyStateTable);
  prvStartMusic();
  // The state remains STATE_MENU after a choice, so the flag is what keeps a second row from being
  // taken while the scene change is pending.
  if (row >= 0 && !mc_stageChosen) {
    mc_stageChosen = 1;
    const int32_t position = kStagesPerWorld * mc_currentWorld + row;
    record->mapPosition = static_cast<uint32_t>(position);
    // Copied by value, since Release deletes mc_menuRecords; the next return to this scene uses
    // the copy as the old record.
    record->chosenStage = mc_menuRecords[position];
    FadeOutStream(DirectXPac->GetSoundStream(), kMusic, 30);
    RequestSceneChange(request, SCENE_GAMEMAIN, false);
  } else if (row == SCSSP_MenuCtrl::RESULT_CLOSED) {
    mc_counter = 0;
    mc_state = STATE_MAP;
  }
}

void SC_StageSelect::Update(uint32_t frameState) {
  if (mc_menu) {
    if (mc_menuWithoutInput) mc_menu->Update(nullptr);
    mc_menu->UpdateBlink();
  }
  // After the quit answer the window is still advanced, without keys, so it can give no new answer
  // from the player.
  if (mc_quitting && mc_pauseWindow) mc_pauseWindow->UpdateSelect(nullptr, DirectXPac->GetSoundMemory());
  if (mc_coinPanel) mc_coinPanel->FrameMove();
  if (mc_lifePanel) mc_lifePanel->FrameMove();
  prvFadeInfoPanels();
  WPGM006_SceneBase::Update(frameState);
}

void SC_StageSelect::prvFadeInfoPanels() {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  if (!sprites) return;
  for (int32_t w = 0; w < kStageSelectWorlds; ++w) {
    float a = 0.0f;
    if (!sprites->GetAlpha(&a, mc_worldInfo[w])) continue;
    // Only the current world's panel is shown, and only in STATE_MAP, so it fades out when the
    // marker leaves or when the menu or the pause window opens. The sprite's own alpha is the only
    // fade state: at 0.05 per update a full fade takes about 20 updates.
    const bool shown = mc_state == STATE_MAP && w == mc_currentWorld;
    sprites->SetAlpha(mc_worldInfo[w], shown ? std::min(a + 0.05f, 1.0f) : std::max(a - 0.05f, 0.0f));
  }
}

// Also runs at the start of Init and after a failed set-up, so any part may be missing here.
// Sprites and windows go first, and the banks they draw from last.
void SC_StageSelect::Release() {
  if (DirectXPac && DirectXPac->GetCamera()) DirectXPac->GetCamera()->RemoveState(kCameraName);
  delete[] mc_worldPoints;
  mc_worldPoints = nullptr;
  delete[] mc_linkLines;
  mc_linkLines = nullptr;
  delete[] mc_menuRecords;
  mc_menuRecords = nullptr;
  ReleaseAndDelete(mc_pauseWindow);
  ReleaseAndDelete(mc_menu);
  if (mc_coinPanel) mc_coinPanel->ReleaseParts();
  delete mc_coinPanel;
  mc_coinPanel = nullptr;
  if (mc_lifePanel) mc_lifePanel->ReleaseParts();
  delete mc_lifePanel;
  mc_lifePanel = nullptr;
  for (NLSPRITEID& id : mc_worldInfo) DeleteMapSprite(&id);
  DeleteMapSprite(&mc_background0);
  DeleteMapSprite(&mc_background1);
  DeleteMapSprite(&mc_marker);
  for (NTLSPRITEID& id : mc_bar) DeleteScreenSprite(&id);
  DeleteScreenSprite(&mc_titleBar);
  if (DirectXPac) {
    DirectXPac->RemoveResource(&kFriendFaceEntry);
    // The count must match the one given to LoadGameDataBank in prvBuild.
    DirectXPac->RemoveResources(kStageSelectTable, 24);
  }
}
