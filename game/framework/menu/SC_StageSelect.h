#pragma once
// The world map between stages (scene 7 from the game start, scene 8 back from a stage): five world
// markers, the stage menu of the chosen world, the pause window, the coin and life counters, and a camera
// that flies to the second map picture for the fifth world.
#include <cstdint>

#include "CommParam.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "StageSelectMap.h"
#include "WPGM006_SceneBase.h"

class SCSSP_MenuCtrl;
class SCSSP_WorldPoint;
class SCSSP_WoldLinkLine;
class A_Window_YesNoMenu;
class A_GmS_Coin;
class A_GmS_Heart;
struct NdxgCOStateType;
struct IDirect3DDevice9;

class SC_StageSelect : public WPGM006_SceneBase {
 public:
  enum {
    STATE_RETURN_OPEN = 0,
    STATE_RETURN_MENU = 1,
    STATE_RETURN_DECIDE = 10,
    STATE_MAP = 20,
    STATE_MARKER_MOVE = 21,
    STATE_MENU = 30,
    STATE_PAUSE = 40,
    STATE_PAUSE_CLOSED = 41
  };

  explicit SC_StageSelect(SceneEnum id) : WPGM006_SceneBase(id) {}
  ~SC_StageSelect() override { SC_StageSelect::Release(); }

  bool Init(uint32_t arg) override;
  void Release() override;
  bool Move(ChangeParam* request, int now) override;
  void Update(uint32_t frameState) override;
  const char* GetCameraName() override { return "SC_StageSelect"; }

  SCSSP_MenuCtrl* mc_menu = nullptr;
  A_Window_YesNoMenu* mc_pauseWindow = nullptr;
  A_GmS_Coin* mc_coinPanel = nullptr;
  A_GmS_Heart* mc_lifePanel = nullptr;
  SCSSP_WorldPoint* mc_worldPoints = nullptr;    // kStageSelectWorlds
  SCSSP_WoldLinkLine* mc_linkLines = nullptr;    // kStageSelectWorlds - 1
  int32_t mc_cameraCounter = 0;
  uint8_t mc_stageChosen = 0;
  StageMenuRecord* mc_menuRecords = nullptr;     // one per map position
  NLSPRITEID mc_background0;
  NLSPRITEID mc_background1;
  NLSPRITEID mc_marker;
  NLSPRITEID mc_worldInfo[kStageSelectWorlds];
  NTLSPRITEID mc_titleBar;
  NTLSPRITEID mc_bar[2];
  int32_t mc_state = STATE_MAP;
  int32_t mc_counter = 0;
  int32_t mc_currentWorld = 0;
  int32_t mc_targetWorld = 0;
  int32_t mc_reachedPosition = 0;
  uint8_t mc_menuWithoutInput = 0;
  uint8_t mc_quitting = 0;
  uint8_t mc_musicStarted = 0;

 private:
  void prvBuild(CommParamType* record);
  void prvCreateScreenParts();
  void prvCreateMap();
  // Opens the stage menu of the current world; with oldRecord, as it comes back from the stage at row
  // playedRow.
  void prvOpenMenu(int32_t startRow, const StageMenuRecord* oldRecord, int32_t playedRow);
  // The map's input and the marker's move between worlds.
  void prvMoveMap(CommParamType* record);
  void prvRunMenu(ChangeParam* request, CommParamType* record);
  void prvSetMarker(const float pos[2]);
  void prvStartMusic();
  void prvFadeInfoPanels();
  static void stprvCameraPath(IDirect3DDevice9* device, NdxgCOStateType* state, void* user);
};
