/*
 * Drives the dance panel as a state machine stepped by FrameMove: closed, opening, input, judging,
 * closing, closed. Create builds the window and the marks, and Open starts a run. The cursor is
 * the slot being entered, and the marks below it count as entered; once it equals the number of
 * marks, judging begins. Opening and judging share step and counter, which are set to zero before
 * either starts. GetResult gives the outcome once the panel is closed.
 */
#include "A_DancePartsCtrl.h"

#include <algorithm>
#include <new>

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Input/NdxiButtons.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
enum { SE_OPEN = 0, SE_SET = 1, SE_BACK = 2, SE_ENTER = 3 };
enum { KEY_CANCEL = 1, KEY_UP = 2, KEY_DOWN = 3, KEY_LEFT = 4, KEY_RIGHT = 5 };
const char* const kSeNames[4] = {"SE_OPDI_SSSI", "SE_SET_DANCE_MARK", "SE_CANCEL", "SE_ENTER_DANCE_MARK"};
// Directions in the order they win when pushed together, with their mark codes.
const int32_t kDirectionKeys[4][2] = {{KEY_LEFT, 11}, {KEY_RIGHT, 9}, {KEY_UP, 8}, {KEY_DOWN, 10}};
// Slot centres of the ring, from the top right clockwise.
const float kRing[A_DancePartsCtrl::kMaxMarks][2] = {{336, 224}, {361, 250}, {336, 274},
                                                      {298, 274}, {275, 250}, {298, 224}};
const int32_t kUnfoldFrames = 8;
const int32_t kSlotPause = 5;
const int32_t kFlashSpacing = 6;
const int32_t kStillFrames = 30;

// A null key array or a null entry counts as not pushed.
bool Pushed(NdxiVirtualButtonType* const* keys, int key) { return keys && keys[key] && keys[key]->pushed; }
}  // namespace

A_DancePartsCtrl::~A_DancePartsCtrl() { A_DancePartsCtrl::Release(); }

void A_DancePartsCtrl::Release() {
  DeleteScreenSprite(&panelSprite);
  for (A_DanceParts* mark : marks) delete mark;
  marks.clear();
  A_Core::Release();
}

bool A_DancePartsCtrl::Create(int32_t group, const int32_t* expectedMarks, int32_t count, float depth) {
  Release();
  CreateSeSlots(4);
  // The limit keeps the index into kRing in range: 9 becomes 6 and -1 becomes 0.
  markCount = std::min(std::max(count, 0), int32_t(kMaxMarks));
  expected = expectedMarks;
  state = STATE_CLOSED;
  step = counter = 0;

  NdxgS2Type record;
  record.Reset(group);
  record.x = 320.0f;
  record.y = 240.0f;
  record.originX = 256.0f;
  record.originY = 128.0f;
  record.scaleX = 1.0f;
  record.scaleY = 0.0f;
  record.color[0] = record.color[1] = record.color[2] = 1.0f;
  record.color[3] = 0.8f;
  record.sourceRect = RECT{0, 0, 512, 256};
  record.priority = depth;
  record.visible = 0;
  if (!CreateScreenTexture(&panelSprite, record, "GM_DANCE_WINDOW")) {
    Release();
    return false;
  }
  for (int32_t i = 0; i < markCount; ++i) {
    A_DanceParts* mark = new (std::nothrow) A_DanceParts();
    if (!mark) {
      Release();
      return false;
    }
    // A slot without its image still keeps and judges its mark.
    mark->Create(group, kRing[i], depth - 1.0f);
    marks.push_back(mark);
  }
  for (int32_t slot = 0; slot < 4; ++slot) LoadSe(slot, kSeNames[slot]);
  SetSePosByTLSprite(panelSprite);
  return true;
}

void A_DancePartsCtrl::Open() {
  state = STATE_OPENING;
  result = RESULT_NONE;
  cursor = -1;
  step = counter = 0;
  prvSetPanelScale(0.0f);
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetVisible(panelSprite, true);
  PlaySe(SE_OPEN, 1.5f);
}

// The result is set before prvClose runs; holding it back until then means the caller sees it only
// after the window has been told to hide.
int32_t A_DancePartsCtrl::GetResult() const { return state == STATE_CLOSED ? result : RESULT_NONE; }

void A_DancePartsCtrl::FrameMove(NdxiVirtualButtonType* const* keys) {
  switch (state) {
    case STATE_OPENING:
      prvOpening();
      break;
    case STATE_INPUT:
      prvInput(keys);
      break;
    case STATE_JUDGING:
      prvJudging();
      break;
    case STATE_CLOSING:
      prvClose();
      break;
    default:
      break;
  }
  // The state is read again after the step, so the frame that enters the last mark still updates
  // the slots, with the cursor equal to the count, and shows that icon before the flash begins.
  if (state != STATE_INPUT && state != STATE_JUDGING) return;
  for (int32_t i = 0; i < int32_t(marks.size()); ++i) marks[size_t(i)]->Update(i == cursor, i < cursor);
}

void A_DancePartsCtrl::prvSetPanelScale(float sy) {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetScale(panelSprite, 1.0f, sy);
}

// The window unfolds, pauses, then shows one more slot frame every second frame.
void A_DancePartsCtrl::prvOpening() {
  if (step == 0) {
    if (++counter >= kUnfoldFrames) {
      counter = 0;
      step = 1;
      prvSetPanelScale(1.0f);
    } else {
      // The factor 0.125 is 1 / kUnfoldFrames, so the two must change together; frame 4 passes 0.5
      // to the easing.
      prvSetPanelScale(Interpolate(0.0f, 1.0f, float(counter) * 0.125f, 5));
    }
  } else if (step == 1) {
    if (++counter >= kSlotPause) {
      step = 2;
      counter = 0;
    }
  } else {
    // Six slots take 12 frames: counter 1 shows none, 2 shows one, 12 shows all six. The local
    // shown is taken before counter is cleared, so the last slot still appears on the frame that
    // starts input.
    const int32_t shown = ++counter / 2;
    const int32_t count = int32_t(marks.size());
    if (shown >= count) {
      step = counter = cursor = 0;
      state = STATE_INPUT;
    }
    for (int32_t i = 0; i < std::min(shown, count); ++i) marks[size_t(i)]->ShowSlot();
  }
}

void A_DancePartsCtrl::prvInput(NdxiVirtualButtonType* const* keys) {
  if (Pushed(keys, KEY_CANCEL)) {
    // From slot 3 the cursor goes back to 2, whose icon the following Update hides; from slot 0 it
    // becomes -1 and the run ends.
    if (--cursor < 0) {
      result = RESULT_CANCELLED;
      state = STATE_CLOSING;
    }
    PlaySe(SE_BACK, 1.0f);
    return;
  }
  int32_t code = -1;
  for (const int32_t* direction : kDirectionKeys) {
    if (Pushed(keys, direction[0])) {
      code = direction[1];
      break;
    }
  }
  // With no slots the cursor 0 already equals the count, so only cancel has an effect.
  if (code < 0 || cursor >= int32_t(marks.size())) return;
  marks[size_t(cursor)]->SetIcon(code);
  ++cursor;
  PlaySe(SE_SET, 1.0f);
  if (cursor >= int32_t(marks.size())) {
    step = counter = 0;
    PlaySe(SE_ENTER, 1.0f);
    state = STATE_JUDGING;
  }
}

bool A_DancePartsCtrl::prvAnyMarkBusy() const {
  for (const A_DanceParts* mark : marks)
    if (mark->mode != A_DanceParts::MODE_NONE) return true;
  return false;
}

// Every mark flashes its colours, the marks 6 frames apart; then all pop together, the panel stands still
// for 31 frames, and the marks are compared in order.
void A_DancePartsCtrl::prvJudging() {
  switch (step) {
    case 0:
      for (size_t i = 0; i < marks.size(); ++i) marks[i]->StartFlash(kFlashSpacing * int32_t(i));
      step = 1;
      counter = 0;
      break;
    case 1:
    case 2:
      // A mark goes idle in its own Update, which FrameMove calls after this, so the end of a run
      // is noticed one frame later. Step 1 waits for the flashes and starts the pops; step 2 only
      // waits for the pops.
      if (prvAnyMarkBusy()) break;
      if (step == 1)
        for (A_DanceParts* mark : marks) mark->StartPop();
      ++step;
      counter = 0;
      break;
    case 3:
      if (++counter > kStillFrames) {
        step = 4;
        counter = 0;
      }
      break;
    default: {
      // Without expected marks the answer is wrong; otherwise it stays right until the first mark
      // that differs.
      result = expected ? RESULT_RIGHT : RESULT_WRONG;
      for (size_t i = 0; i < marks.size() && expected; ++i) {
        if (marks[i]->GetIcon() != expected[i]) {
          result = RESULT_WRONG;
          break;
        }
      }
      state = STATE_CLOSING;
      break;
    }
  }
}

void A_DancePartsCtrl::prvClose() {
  for (A_DanceParts* mark : marks) mark->HideAll();
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetVisible(panelSprite, false);
  state = STATE_CLOSED;
}
