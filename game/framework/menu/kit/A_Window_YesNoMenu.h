#pragma once
// The two-row question window (yes / no), also the pause window: a frame, a cursor, an optional box with
// the number of rescued friends and up to seven information pages for the owned special skills and
// abilities.
#include <cstdint>
#include <string>

#include "A_WindowBase.h"
#include "CommParam.h"

class A_Menu_CursorCtrl;
class A_Window_HelpFriendNum;
class NdxSoundMemory;
struct NdxiVirtualButtonType;

// The set-up record of a yes/no window. An empty help-friends or page image means no such part.
struct WindowSpriteNameSet {
  int32_t group = -1;
  int32_t layoutRow = 4;  // a row of the window layout table, 0-3; the default is none
  float depth = 0.0f;
  std::string windowImage;
  std::string cursorImage;
  std::string helpFriendsImage;
  std::string specialPageImage[kSpecialCount];
  std::string abilityPageImage[kAbilityCount];
};

class A_Window_YesNoMenu : public A_WindowBase {
 public:
  enum {
    STATE_OPENING = 0,
    STATE_CURSOR = 1,
    STATE_INPUT = 2,
    STATE_DECIDED = 10,
    STATE_CLOSING = 11,
    STATE_ANSWERED = 20
  };
  enum { kLayoutRows = 4 };

  A_Window_YesNoMenu() {}
  ~A_Window_YesNoMenu() override { A_Window_YesNoMenu::Release(); }

  // Builds every part; false, with everything released, when a layout row outside the table was given, an
  // image set is missing or memory runs out.
  bool Setup(const WindowSpriteNameSet& names);
  // Starts opening on row 0 or 1, with the friend count in its box and the pages of what progress owns.
  void Open(int32_t helpFriendCount, bool startOnSecondRow, const PlayerProgress* progress);
  // One frame with the 17 key states (null entries count as released): -1 while the window runs, then 0
  // (first row) or 1 (second row or cancelled).
  int32_t UpdateSelect(NdxiVirtualButtonType* const* keys, NdxSoundMemory* se);
  void Release() override;

  A_Menu_CursorCtrl* mc_cursor = nullptr;
  A_Window_HelpFriendNum* mc_helpFriends = nullptr;
  A_Menu_FrameCtrl* mc_specialPage[kSpecialCount] = {};
  A_Menu_FrameCtrl* mc_abilityPage[kAbilityCount] = {};
  int32_t mc_layoutRow = 4;
  int32_t mc_cursorRow = 0;
  int32_t mc_answer = -1;

 private:
  bool prvBuild(const WindowSpriteNameSet& names);
  // Steps every page; true when each is idle or finished.
  bool prvUpdatePages();
  void prvDecide();
};
