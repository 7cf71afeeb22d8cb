// Linear stand-in for the library's easing function while that is not in this tree.
#include "Base/NEasing.h"

float Interpolate(float from, float to, float t, int) {
  if (t < 0.0f) return from;
  if (t > 1.0f) return to;
  return from + (to - from) * t;
}
