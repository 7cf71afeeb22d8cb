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

bool NAniPlayerCtrl::Initialize(int32_t group, const char* bankName, NAniBankCtrlType* bank) {
  Reset();
  if (!bankName) return false;
  mc_group = group;
  mc_bankName = bankName;
  mc_bank = bank;
  if (!mc_bank || mc_bank->animationCount < 1 || !mc_bank->animations) return false;
  Stop();
  return true;
}

const NAniEntryType* NAniPlayerCtrl::prvCell(int32_t index) const {
  if (!mc_bank || !mc_bank->cells || index < 0 || index >= mc_bank->cellCount) return nullptr;
  return &mc_bank->cells[index];
}

void NAniPlayerCtrl::Stop() {
  mc_animation = mc_frame = mc_tick = 0;
  mc_cell = nullptr;
  if (mc_bank && mc_bank->animationCount > 0 && mc_bank->animations) {
    const NAniBankType& first = mc_bank->animations[0];
    if (first.frameCount > 0 && first.frames) mc_cell = prvCell(first.frames[0].cellIndex);
  }
  mc_state = kFinished;
}

bool NAniPlayerCtrl::Play(int32_t animation, bool restart, bool reverse) {
  mc_animation = animation;
  if (!mc_bank || animation < 0 || animation >= mc_bank->animationCount || !mc_bank->animations ||
      mc_bank->animations[animation].totalTicks <= 0) {
    Stop();
    return false;
  }
  const int32_t total = mc_bank->animations[animation].totalTicks;
  if (restart) {
    mc_tick = reverse ? total - 1 : 0;
  } else if (mc_tick >= total || mc_tick < 0) {
    mc_tick = 0;
  }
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
  if (mc_animation < 0 || mc_animation >= mc_bank->animationCount || !mc_bank->animations) return mc_state;
  const NAniBankType& a = mc_bank->animations[mc_animation];
  if (mc_state == kForward) {
    if (++mc_tick >= a.totalTicks) {
      if (a.loop) {
        mc_tick = 0;
      } else {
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
  if (a.frameCount < 1 || !a.frames) return;
  int64_t sum = 0;
  for (int32_t i = 0; i < a.frameCount; ++i) {
    sum += a.frames[i].ticks;
    if (sum > mc_tick) {
      mc_frame = i;
      mc_cell = prvCell(a.frames[i].cellIndex);
      return;
    }
  }
}
