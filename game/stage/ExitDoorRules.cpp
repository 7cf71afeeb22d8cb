#include "ExitDoorRules.h"

#include <cstddef>

const DoorSpriteLayout kDoorLayout = {96.0f, 109.0f, {48.0f, 0.0f}, {48.0f, 0.0f}, {32.0f, 16.0f}};

namespace {
const float kTubGravity = 0.3f;
const float kTubReach = 480.0f;
const int32_t kFirstDirectionIcon = 8;
// Icons 8 up, 9 right, 10 down, 11 left.
const int32_t kDirectionMoves[4] = {9, 12, 10, 11};
}  // namespace

const int8_t kDanceStepTable[kDanceSteps] = {7, 0, -1, -2, 8, 7, -3, -4, -5};

void StepWashtub(WashtubMotion* m) {
  if (m->state == TUB_HANGING) {
    if (++m->counter > kTubHangFrames) {
      m->counter = 0;
      m->state = TUB_FALLING;
    }
  } else if (m->state == TUB_FALLING) {
    m->speed += kTubGravity;
    m->offsetY -= m->speed;
  }
}

bool IsWashtubOutOfReach(const WashtubMotion& m) { return m.offsetY < -kTubReach; }

int32_t GetDanceMove(int32_t step, const std::vector<int32_t>& icons) {
  if (step < 0 || step >= kDanceSteps) return -1;
  const int32_t e = kDanceStepTable[step];
  if (e > 0) return e;
  const std::size_t mark = std::size_t(-e);
  if (mark >= icons.size()) return -1;
  // A mark that is not a direction has no move of its own. Its table value would be the body animation 0
  // for the first mark, the looping run, whose end the dance would wait for without end: it is skipped.
  const int32_t direction = icons[mark] - kFirstDirectionIcon;
  return direction >= 0 && direction < 4 ? kDirectionMoves[direction] : -1;
}

