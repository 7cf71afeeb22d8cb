/*
 * Runs a two-row question window from opening to answer. Setup builds the parts, Open starts them,
 * and UpdateSelect, called once a frame, waits for every part to finish opening, stretches the
 * cursor in, reads the keys and turns the choice into 0 or 1. prvDecide then either closes the
 * whole window or leaves it standing with a blinking cursor. mc_state carries the sequence between
 * calls, and without Open the window waits in its opening state because the frame stays idle.
 */
#include "A_Window_YesNoMenu.h"

#include <new>

#include "A_Menu_CursorCtrl.h"
#include "A_Menu_FrameCtrl.h"
#include "A_Window_HelpFriendNum.h"
#include "DirectX/Input/NdxiButtons.h"
#include "GameSound.h"

namespace {

struct WindowLayout {
  int32_t frameX, frameY, originX, originY, width, height;
  float cursorX, cursorY, cursorWidth;
  int32_t rowPitch;
};
// Rows 1 and 2 share their geometry; they differ in how a yes is answered.
const WindowLayout kLayouts[A_Window_YesNoMenu::kLayoutRows] = {
    {320, 240, 128, 64, 256, 128, 320, 252, 100, 32},
    {320, 304, 128, 64, 256, 128, 320, 308, 100, 30},
    {320, 304, 128, 64, 256, 128, 320, 308, 100, 30},
    {320, 240, 128, 98, 256, 196, 320, 280, 100, 30},
};
// Compared with mc_layoutRow, not with the cursor row: only this layout closes itself after a yes.
const int32_t kCloseOnYesRow = 2;

enum { KEY_ENTER = 0, KEY_CANCEL = 1, KEY_UP = 2, KEY_DOWN = 3, KEY_PAUSE = 16 };

bool Pushed(NdxiVirtualButtonType* const* keys, int id) { return keys && keys[id] && keys[id]->pushed; }
bool Repeat(NdxiVirtualButtonType* const* keys, int id) { return keys && keys[id] && keys[id]->repeat; }

// Idle counts as done because pages the player does not own are never opened; a missing page holds
// nothing up either.
bool IsDone(const A_Menu_FrameCtrl* page) {
  return !page || page->mc_state == A_Menu_FrameCtrl::STATE_IDLE ||
         page->mc_state == A_Menu_FrameCtrl::STATE_FINISHED;
}

// Takes the pointer by reference and clears it, so Release can run repeatedly, as it does in Setup
// and again in the destructor.
template <class T>
void ReleaseAndDelete(T*& part) {
  if (part) part->Release();
  delete part;
  part = nullptr;
}

}  // namespace

bool A_Window_YesNoMenu::Setup(const WindowSpriteNameSet& names) {
  Release();
  mc_layoutRow = names.layoutRow;
  mc_cursorRow = 0;
  Init();
  // prvBuild may stop halfway and leaves its parts behind; Release here clears them.
  if (!prvBuild(names)) {
    Release();
    return false;
  }
  return true;
}

bool A_Window_YesNoMenu::prvBuild(const WindowSpriteNameSet& s) {
  if (mc_layoutRow < 0 || mc_layoutRow >= kLayoutRows) return false;
  const WindowLayout& row = kLayouts[mc_layoutRow];
  if (!CreateFrame(s.group, row.frameX, row.frameY, row.originX, row.originY, s.windowImage.c_str(), row.width,
                   row.height, s.depth, A_Menu_FrameCtrl::STYLE_STRETCH_Y)) {
    return false;
  }
  mc_cursor = new (std::nothrow) A_Menu_CursorCtrl;
  const float centre[2] = {row.cursorX, row.cursorY};
  if (!mc_cursor ||
      !mc_cursor->Create(s.group, s.cursorImage.c_str(), 0xFF000000u, s.depth - 1.0f, centre, row.cursorWidth,
                         row.rowPitch)) {
    return false;
  }
  mc_cursor->SetRow(0);
  if (!s.helpFriendsImage.empty()) {
    mc_helpFriends = new (std::nothrow) A_Window_HelpFriendNum;
    if (!mc_helpFriends || !mc_helpFriends->Create(s.group, s.helpFriendsImage.c_str(), s.depth)) return false;
  }
  // Half of the 256 by 24 page, so positions name its centre. Page k sits at y 120 + 32k: 120,
  // 152, 184 and so on.
  const float origin[2] = {128.0f, 12.0f};
  auto makePage = [&](A_Menu_FrameCtrl*& page, const std::string& image, float x, int32_t k) {
    // No image is not an error: the page stays null and the other methods pass over it.
    if (image.empty()) return true;
    page = new (std::nothrow) A_Menu_FrameCtrl;
    const float pos[2] = {x, 120.0f + 32.0f * k};
    return page && page->Create(s.group, pos, origin, image.c_str(), 256, 24, s.depth,
                                A_Menu_FrameCtrl::STYLE_STRETCH_Y);
  };
  for (int32_t k = 0; k < kSpecialCount; ++k)
    if (!makePage(mc_specialPage[k], s.specialPageImage[k], 172.0f, k)) return false;
  for (int32_t k = 0; k < kAbilityCount; ++k)
    if (!makePage(mc_abilityPage[k], s.abilityPageImage[k], 468.0f, k)) return false;
  return true;
}

void A_Window_YesNoMenu::Open(int32_t helpFriendCount, bool startOnSecondRow, const PlayerProgress* progress) {
  mc_state = STATE_OPENING;
  mc_cursorRow = startOnSecondRow ? 1 : 0;
  if (mc_cursor) mc_cursor->SetRow(mc_cursorRow);
  if (mc_frame) mc_frame->Open();
  if (mc_helpFriends) mc_helpFriends->SetNumber(helpFriendCount);
  // Without progress no page opens, but the window itself still does.
  if (!progress) return;
  for (int32_t k = 0; k < kSpecialCount; ++k)
    if (progress->ownedSpecial[k] && mc_specialPage[k]) mc_specialPage[k]->Open();
  for (int32_t k = 0; k < kAbilityCount; ++k)
    if (progress->ability[k] && mc_abilityPage[k]) mc_abilityPage[k]->Open();
}

// Steps each page before testing it, and goes on after an unfinished one so that all move
// together.
bool A_Window_YesNoMenu::prvUpdatePages() {
  bool done = true;
  for (A_Menu_FrameCtrl* page : mc_specialPage) {
    if (page) page->Update();
    done = IsDone(page) && done;
  }
  for (A_Menu_FrameCtrl* page : mc_abilityPage) {
    if (page) page->Update();
    done = IsDone(page) && done;
  }
  return done;
}

int32_t A_Window_YesNoMenu::UpdateSelect(NdxiVirtualButtonType* const* keys, NdxSoundMemory* se) {
  // A window that was never built has nothing to run.
  if (!mc_frame || !mc_cursor) return -1;
  // The state at entry decides the return value, so an answer that becomes ready during this call
  // is reported on the next one.
  const int32_t state = mc_state;
  switch (state) {
    case STATE_OPENING: {
      // Every part steps each frame, so none stalls while another is waited for.
      mc_frame->Update();
      const bool boxMoving = mc_helpFriends && mc_helpFriends->Update();
      const bool pagesDone = prvUpdatePages();
      if (mc_frame->mc_state == A_Menu_FrameCtrl::STATE_FINISHED && !boxMoving && pagesDone) {
        mc_cursor->Open(true, true);
        mc_state = STATE_CURSOR;
      }
      break;
    }
    case STATE_CURSOR:
      mc_cursor->Update();
      if (mc_cursor->mc_state == A_Menu_CursorCtrl::STATE_SHOWN) mc_state = STATE_INPUT;
      break;
    case STATE_INPUT:
      if (Repeat(keys, KEY_UP) || Repeat(keys, KEY_DOWN)) {
        // With two rows, up and down do the same: 0 goes to 1 and 1 to 0. Movement is tested
        // first, so a cancel pushed in the same frame is not read.
        mc_cursorRow = (mc_cursorRow + 1) % 2;
        mc_cursor->SetRow(mc_cursorRow);
        PlaySe(se, "SE_SELECT", 1.0f);
      } else if (Pushed(keys, KEY_PAUSE) || Pushed(keys, KEY_CANCEL)) {
        PlaySe(se, "SE_CANCEL", 1.0f);
        mc_answer = 1;
        mc_state = STATE_DECIDED;
      } else if (Pushed(keys, KEY_ENTER)) {
        PlaySe(se, "SE_ENTER", 1.0f);
        mc_answer = mc_cursorRow == 0 ? 0 : 1;
        mc_state = STATE_DECIDED;
      }
      break;
    case STATE_DECIDED:
      prvDecide();
      break;
    case STATE_CLOSING: {
      mc_frame->Update();
      mc_cursor->Update();
      const bool boxMoving = mc_helpFriends && mc_helpFriends->Update();
      const bool pagesDone = prvUpdatePages();
      if (mc_frame->mc_state == A_Menu_FrameCtrl::STATE_FINISHED &&
          mc_cursor->mc_state == A_Menu_CursorCtrl::STATE_HIDDEN && !boxMoving && pagesDone) {
        mc_state = STATE_ANSWERED;
      }
      break;
    }
    default:
      break;
  }
  // Runs in every state, which keeps the cursor blinking after a yes has been answered.
  mc_cursor->Update();
  return state == STATE_ANSWERED ? mc_answer : -1;
}

void A_Window_YesNoMenu::prvDecide() {
  if (mc_answer == 1 || (mc_answer == 0 && mc_layoutRow == kCloseOnYesRow)) {
    mc_cursor->mc_state = A_Menu_CursorCtrl::STATE_CLOSING;
    mc_frame->Close();
    if (mc_helpFriends) mc_helpFriends->mc_state = A_Window_HelpFriendNum::STATE_CLOSE;
    // Only pages that were opened are closed: closing one that never opened would show it
    // shrinking from full size.
    for (A_Menu_FrameCtrl* page : mc_specialPage)
      if (page && page->mc_shown) page->Close();
    for (A_Menu_FrameCtrl* page : mc_abilityPage)
      if (page && page->mc_shown) page->Close();
    mc_state = STATE_CLOSING;
  } else {
    // A yes on the other rows leaves the window up with the cursor blinking.
    mc_cursor->mc_state = A_Menu_CursorCtrl::STATE_BLINKING;
    // Skips the closing steps, so UpdateSelect returns 0 on its next call and keeps returning it
    // until Open restarts the window.
    mc_state = STATE_ANSWERED;
  }
}

// Leaves mc_state and mc_answer as they are; UpdateSelect returns -1 afterwards because the frame
// and cursor are null.
void A_Window_YesNoMenu::Release() {
  ReleaseAndDelete(mc_cursor);
  ReleaseAndDelete(mc_helpFriends);
  for (A_Menu_FrameCtrl*& page : mc_specialPage) ReleaseAndDelete(page);
  for (A_Menu_FrameCtrl*& page : mc_abilityPage) ReleaseAndDelete(page);
  A_WindowBase::Release();
}
