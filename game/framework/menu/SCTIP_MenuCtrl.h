#pragma once
// The title's main menu: six rows (continue, new game, a row that cannot be chosen, tutorial, options,
// quit); without a save the continue row is left out and the cursor wraps over rows 1-5.
#include <cstdint>

#include "A_WindowBase.h"

class A_Menu_CursorCtrl;
class NdxSoundMemory;
struct NdxiVirtualButtonType;

class SCTIP_MenuCtrl : public A_WindowBase {
 public:
  enum { STATE_OPENING = 0, STATE_CURSOR = 1, STATE_INPUT = 2, STATE_DECIDED = -1 };
  enum { ROW_CONTINUE = 0, ROW_NEW_GAME = 1, ROW_LOCKED = 2, ROW_TUTORIAL = 3, ROW_OPTIONS = 4, ROW_QUIT = 5 };
  enum { kRowCount = 6 };

  ~SCTIP_MenuCtrl() override { SCTIP_MenuCtrl::Release(); }

  // Builds and opens the menu; false, with everything released, when an image set is missing.
  bool Setup(int32_t group, float depth, bool saveExists);
  // One frame with the 17 key states; true in the frame the cursor moved.
  bool Update(NdxiVirtualButtonType* const* keys, NdxSoundMemory* se);
  // The chosen row blinks; the menu takes no more input.
  void Decide();
  void UpdateCursorBlink();
  void Release() override;

  A_Menu_CursorCtrl* mc_cursor = nullptr;
  int32_t mc_row = 0;
  int32_t mc_firstRow = 0;
  uint8_t mc_busy = 1;  // until the cursor has fully appeared

 private:
  bool prvBuild(int32_t group, float depth, bool saveExists);
};
