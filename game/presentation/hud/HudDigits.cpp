/*
 * Splits, limits and centres numbers for display, without any state.
 */
#include "HudDigits.h"

#include <algorithm>

int32_t DecimalDigits(int32_t value, uint8_t out[kMaxDecimalDigits]) {
  uint32_t rest = value < 0 ? 0u : static_cast<uint32_t>(value);
  int32_t count = 0;
  // The loop body runs once even for 0, giving one digit; 305 gives 5, 0, 3.
  do {
    out[count++] = static_cast<uint8_t>(rest % 10);
    rest /= 10;
  } while (rest && count < kMaxDecimalDigits);
  return count;
}

int32_t ClampToCells(int32_t value, int32_t cells) {
  int32_t largest = 0;
  // Three cells give 999; stopping at nine digits keeps largest within int32_t.
  for (int32_t i = 0; i < std::clamp<int32_t>(cells, 1, 9); ++i) largest = largest * 10 + 9;
  return std::clamp<int32_t>(value, 0, largest);
}

int32_t CentreShift(int32_t digits, int32_t length, int32_t advance) {
  return std::max<int32_t>(0, digits - length) * (advance / 2);
}
