#pragma once
// Digit arithmetic of the HUD's number displays. Windows-free.
#include <cstdint>

enum { kMaxDecimalDigits = 10 };

// The decimal digits of value, units first, into out; a negative value counts as 0. Returns their count
// (at least 1).
int32_t DecimalDigits(int32_t value, uint8_t out[kMaxDecimalDigits]);
// value kept to 0 .. the largest number of `cells` digits (cells 1 to 9).
int32_t ClampToCells(int32_t value, int32_t cells);
// How far a centred number of `length` digits stands left of its right-aligned place in a field of
// `digits` places `advance` pixels apart; 0 when the number fills or overflows the field.
int32_t CentreShift(int32_t digits, int32_t length, int32_t advance);
