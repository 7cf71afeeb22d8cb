#include "Base/NCrtRand.h"

#include <cstdint>

namespace {
uint32_t g_crtRandState = 1;  // the C library's state before any srand
}

void NCrtSrand(unsigned int seed) { g_crtRandState = seed; }

int NCrtRand() {
  g_crtRandState = g_crtRandState * 214013u + 2531011u;
  return static_cast<int>((g_crtRandState >> 16) & 0x7FFF);
}
