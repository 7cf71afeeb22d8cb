/*
 * Keeps three unclamped channels moving in step with a phase, clamping only on reading so that
 * their offsets survive.
 */
#include "FocusEditColor.h"

#include <algorithm>

void FocusEditColor::Init(bool isPad) {
  R = 127;
  G = isPad ? 127 : 255;
  B = isPad ? 255 : 127;
  phase = 127;
  step = -8;
}

void FocusEditColor::Step() {
  R += step;
  G += step;
  B += step;
  phase += step;
  // Starting at 127, the phase turns at -1, then at 135.
  if (phase > 127 || phase < 0) step = -step;
}

uint32_t FocusEditColor::GetColor() const {
  auto channel = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return channel(R) | (channel(G) << 8) | (channel(B) << 16);
}
