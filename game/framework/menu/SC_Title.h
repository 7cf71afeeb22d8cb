#pragma once
// The title: the title picture with the main menu, the option menu, the warning before a new game over a
// saved one, the idle timer that starts a demonstration and the hidden key command.
#include <cstdint>

#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "NQV_KeyCmdCtrl.h"
#include "WPGM006_SceneBase.h"

class A_Window_YesNoMenu;
class SCTIP_MenuCtrl;
class SCTIP_OptionMenuCtrl;

// The hidden command, as virtual-button ids of the action keys: up, up, down, down, left, right, left,
// right, jump, attack, jump, attack. Enter is handled before the detector, so it can never be part of it.
enum { kHiddenCommandLength = 12 };
extern const int32_t kHiddenCommandKeys[kHiddenCommandLength];

class SC_Title : public WPGM006_SceneBase {
 public:
  enum {
    STATE_MENU = 0,
    STATE_DECISION = 1,
    STATE_NEW_GAME = 10,
    STATE_WARNING = 11,
    STATE_RESET_GAME = 15,
    STATE_JINGLE = 20,
    STATE_JINGLE_WAIT = 21,
    STATE_START = 30,
    STATE_DEMO = 40,
    STATE_OPTIONS = 100,
    STATE_OPTIONS_RUN = 101,
    STATE_LEFT = -1
  };
  // Idle frames in the main menu before a demonstration starts; frames of the start jingle before the game.
  enum { kIdleFrames = 1200, kJingleFrames = 110 };

  SC_Title() : WPGM006_SceneBase(SCENE_TITLE) {}
  ~SC_Title() override { SC_Title::Release(); }

  bool Init(uint32_t arg) override;
  void Release() override;
  bool Move(ChangeParam* request, int now) override;
  void Update(uint32_t frameState) override;

  NLSPRITEID mc_background;
  SCTIP_MenuCtrl* mc_menu = nullptr;
  SCTIP_OptionMenuCtrl* mc_optionMenu = nullptr;
  A_Window_YesNoMenu* mc_warningWindow = nullptr;
  NQV_KeyCmdCtrl<int32_t>* mc_keyCommand = nullptr;
  int32_t mc_state = STATE_MENU;
  int32_t mc_waitCounter = 0;
  int32_t mc_idleCounter = 0;
  uint8_t mc_saveExists = 0;
  uint8_t mc_warningStaysOpen = 0;

 private:
  void prvBuild();
  void prvMoveMenu();
  void prvDecide(ChangeParam* request);
};
