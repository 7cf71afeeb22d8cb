#pragma once
#include <cstdint>

// A rectangle of 32-bit edges, laid out like the Win32 RECT.
struct NRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
