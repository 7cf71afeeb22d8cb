/*
 * Turns a running tick count into the cell to draw. Initialize looks up the bank and rests on its
 * first cell, Play picks an animation and direction, and each Step moves the tick by one and finds
 * the frame covering it. The cell pointer points into the bank's own list, so the bank must
 * outlive its use.
 */
#include "DirectX/Graphics/NAniPlayerCtrl.h"

NAniPlayerCtrl::NAniPlayerCtrl()
    : mc_bank(nullptr), mc_cell(nullptr), mc_group(-1), mc_animation(0), mc_frame(0), mc_tick(0), mc_state(kNotSet) {}

NAniPlayerCtrl::~NAniPlayerCtrl() { Reset(); }

void NAniPlayerCtrl::Reset() {
  mc_bankName.clear();
  mc_bank = nullptr;
  mc_cell = nullptr;
  mc_animation = mc_frame = mc_tick = 0;
  mc_state = kNotSet;
}

bool NAniPlayerCtrl::Initialize(int32_t group, NAniCtrl* banks, const char* bankName) {
  Reset();
  if (!banks || !bankName) return false;
  mc_group = group;
  mc_bankName = bankName;
  mc_bank = banks->Find(bankName);
  if (!mc_bank || mc_bank->AnimationCount() < 1) return false;
  Stop();
  return true;
}

const NAniEntryType* NAniPlayerCtrl::prvCell(int32_t index) const {
  if (!mc_bank || index < 0 || index >= mc_bank->CellCount()) return nullptr;
  return &mc_bank->cells[static_cast<size_t>(index)];
}

void NAniPlayerCtrl::Stop() {
  mc_animation = mc_frame = mc_tick = 0;
  mc_cell = nullptr;
  if (mc_bank && mc_bank->AnimationCount() > 0) {
    const NAniBankType& first = mc_bank->animations[0];
    if (!first.frames.empty()) mc_cell = prvCell(first.frames[0].cellIndex);
  }
  mc_state = kFinished;
}

bool NAniPlayerCtrl::Play(int32_t animation, bool restart, bool reverse) {
  mc_animation = animation;
  if (!mc_bank || animation < 0 || animation >= mc_bank->AnimationCount() ||
      mc_bank->animations[static_cast<size_t>(animation)].totalTicks <= 0) {
    Stop();
    return false;
  }
  const int32_t total = mc_bank->animations[static_cast<size_t>(animation)].totalTicks;
  if (restart) {
    // Without restart the tick carries over, so a change of direction keeps its place unless the
    // tick lies outside the new animation.
    mc_tick = reverse ? total - 1 : 0;
  } else if (mc_tick >= total || mc_tick < 0) {
    mc_tick = 0;
  }
  // Under kHold, Step looks up the frame without moving the tick, so the starting tick is shown
  // before the first advance.
  mc_state = kHold;
  Step();
  mc_state = reverse ? kReverse : kForward;
  return true;
}

int32_t NAniPlayerCtrl::Step() {
  if (!mc_bank) return -1;
  if (mc_state != kHold && mc_state != kForward && mc_state != kReverse) {
    if (mc_state == kStopRequest) Stop();
    return mc_state;
  }
  if (mc_animation < 0 || mc_animation >= mc_bank->AnimationCount()) return mc_state;
  const NAniBankType& a = mc_bank->animations[static_cast<size_t>(mc_animation)];
  if (mc_state == kForward) {
    if (++mc_tick >= a.totalTicks) {
      if (a.loop) {
        mc_tick = 0;
      } else {
        // A one-shot animation of 10 ticks ends on tick 9, which keeps its last frame on show.
        mc_tick = a.totalTicks - 1;
        mc_state = kFinished;
      }
    }
  } else if (mc_state == kReverse) {
    if (--mc_tick < 0) {
      if (a.loop) {
        mc_tick = a.totalTicks - 1;
      } else {
        mc_tick = 0;
        mc_state = kFinished;
      }
    }
  }
  prvFindFrame(a);
  return mc_state;
}

void NAniPlayerCtrl::prvFindFrame(const NAniBankType& a) {
  // With frames of 3 and 2 ticks, ticks 0 to 2 give frame 0 and ticks 3 and 4 give frame 1.
  int64_t sum = 0;
  for (size_t i = 0; i < a.frames.size(); ++i) {
    sum += a.frames[i].ticks;
    if (sum > mc_tick) {
      mc_frame = static_cast<int32_t>(i);
      mc_cell = prvCell(a.frames[i].cellIndex);
      return;
    }
  }
}
