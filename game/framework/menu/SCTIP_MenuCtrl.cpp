/*
 * Runs the title's main menu as a chain of states: the frame opens, the cursor appears, and only
 * then do up and down move the row. Update reports moves but never a choice; the owner calls
 * Decide for that, and from then on UpdateCursorBlink advances the cursor in place of Update.
 */
#include "SCTIP_MenuCtrl.h"

#include <new>

#include "A_Menu_CursorCtrl.h"
#include "A_Menu_FrameCtrl.h"
#include "DirectX/Input/NdxiButtons.h"
#include "GameSound.h"

namespace {
enum { KEY_UP = 2, KEY_DOWN = 3 };
bool Repeat(NdxiVirtualButtonType* const* keys, int id) { return keys && keys[id] && keys[id]->repeat; }
}  // namespace

bool SCTIP_MenuCtrl::Setup(int32_t group, float depth, bool saveExists) {
  Release();
  mc_row = 0;
  mc_busy = 1;
  Init();
  if (!prvBuild(group, depth, saveExists)) {
    Release();
    return false;
  }
  return true;
}

bool SCTIP_MenuCtrl::prvBuild(int32_t group, float depth, bool saveExists) {
  // The picture with the continue row is one row taller; both put the rows where the cursor stands.
  const bool built = saveExists ? CreateFrame(group, 148, 289, 86, 88, "TI_MENU2", 256, 256, depth,
                                              A_Menu_FrameCtrl::STYLE_STRETCH_Y)
                                : CreateFrame(group, 148, 304, 86, 73, "TI_MENU1", 256, 256, depth,
                                              A_Menu_FrameCtrl::STYLE_STRETCH_Y);
  if (!built) return false;
  mc_firstRow = saveExists ? ROW_CONTINUE : ROW_NEW_GAME;
  mc_row = mc_firstRow;
  mc_frame->Open();
  mc_cursor = new (std::nothrow) A_Menu_CursorCtrl;
  // The rows keep their numbers without a save, so the centre barely differs between the two
  // pictures and SetRow is given 1 for the new game row.
  const float centre[2] = {148.0f, saveExists ? 215.0f : 214.0f};
  if (!mc_cursor || !mc_cursor->Create(group, "TI_CURSOR", 0xFFFFFFFFu, depth - 1.0f, centre, 190.0f, 30))
    return false;
  mc_cursor->SetRow(mc_row);
  mc_cursor->Open(true, true);
  return true;
}

bool SCTIP_MenuCtrl::Update(NdxiVirtualButtonType* const* keys, NdxSoundMemory* se) {
  if (!mc_frame || !mc_cursor) return false;
  switch (mc_state) {
    case STATE_OPENING:
      mc_frame->Update();
      if (mc_frame->mc_state == A_Menu_FrameCtrl::STATE_FINISHED) mc_state = STATE_CURSOR;
      return false;
    case STATE_CURSOR:
      mc_cursor->Update();
      if (mc_cursor->mc_state == A_Menu_CursorCtrl::STATE_SHOWN) {
        mc_state = STATE_INPUT;
        mc_busy = 0;
      }
      return false;
    case STATE_INPUT:
      if (Repeat(keys, KEY_UP)) {
        // Up from the first shown row goes to row 5: without a save, 1 becomes 0, which is below
        // mc_firstRow. ROW_LOCKED is not skipped, and Decide does not look at the row, so refusing
        // it is up to the caller.
        if (--mc_row < mc_firstRow) mc_row = kRowCount - 1;
      } else if (Repeat(keys, KEY_DOWN)) {
        if (++mc_row >= kRowCount) mc_row = mc_firstRow;
      } else {
        return false;
      }
      mc_cursor->SetRow(mc_row);
      PlaySe(se, "SE_SELECT", 1.0f);
      return true;
    default:
      return false;
  }
}

void SCTIP_MenuCtrl::Decide() {
  if (mc_cursor) mc_cursor->mc_state = A_Menu_CursorCtrl::STATE_BLINKING;
  mc_state = STATE_DECIDED;
}

void SCTIP_MenuCtrl::UpdateCursorBlink() {
  // STATE_DECIDED is the only negative value of the enum, so this does nothing until Decide has
  // been called.
  if (mc_cursor && mc_state < 0) mc_cursor->Update();
}

void SCTIP_MenuCtrl::Release() {
  // Setup also calls this before building and after a failed build, so the cursor may be null
  // here; clearing the pointer lets a second call pass.
  if (mc_cursor) mc_cursor->Release();
  delete mc_cursor;
  mc_cursor = nullptr;
  A_WindowBase::Release();
}
