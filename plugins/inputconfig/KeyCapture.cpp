/*
 * Turns live input into binding codes by scanning in a fixed order and returning the first hit.
 */
#include "KeyCapture.h"

#include "KeyNameTable.h"

int32_t FindHeldKeyCode(bool (*isHeld)(int32_t virtualKey)) {
  const int32_t* codes = KeyNameTableCodes();
  for (int32_t i = 0; i < kKeyNameKeyboardCount; ++i) {
    if (isHeld(codes[i])) return codes[i];
  }
  return 0;
}

int32_t FindPadCode(const NdxiJoyStateType* const* pads, int32_t padCount) {
  const int32_t kThreshold = 300;
  // Eight pads at most: pad 7 shifted by 28 still fits a positive int32_t.
  for (int32_t pad = 0; pad < padCount && pad < 8; ++pad) {
    const NdxiJoyStateType* state = pads[pad];
    if (!state) continue;
    const int32_t base = pad << 28;
    for (int32_t button = 0; button < 32; ++button) {
      // Buttons count from 1, so pad 0's first button gives 0x10000, distinct from 0 for nothing.
      if (state->rgbButtons[button]) return base | ((button + 1) << 16);
    }
    int32_t direction = 0;
    if (state->lY < -kThreshold) direction = 1;
    else if (state->lY > kThreshold) direction = 2;
    else if (state->lX < -kThreshold) direction = 3;
    else if (state->lX > kThreshold) direction = 4;
    // Pad 1 pushed down gives 0x12000000.
    if (direction) return base | (direction << 24);
  }
  return 0;
}
