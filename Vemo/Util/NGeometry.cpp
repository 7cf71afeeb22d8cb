/*
 * Computes centres, fits a parabola and tests rectangle overlap, writing results through out
 * parameters. The functions share no state. Those that can fail say so in their return value.
 * IntersectRects works one axis at a time and joins the two answers.
 */
#include "Util/NGeometry.h"

#include <cmath>

void GetRectCenter(float out[2], const NT_RectType<float>* rect) {
  out[0] = (rect->left + rect->right) * 0.5f;
  out[1] = (rect->top + rect->bottom) * 0.5f;
}

bool GetCentroid(float out[2], const float points[][2], int32_t count) {
  if (!points || count < 1) return false;
  float sumX = 0.0f, sumY = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    sumX += points[i][0];
    sumY += points[i][1];
  }
  out[0] = sumX / static_cast<float>(count);
  out[1] = sumY / static_cast<float>(count);
  return true;
}

// Subtracting the equations pairwise removes c, then b, which leaves a. For (0,0), (1,1), (2,4):
// den = 2, a = 1, b = 0, c = 0.
bool SolveParabola(float out[3], const float p1[2], const float p2[2], const float p3[2]) {
  out[0] = out[1] = out[2] = 0.0f;
  const float x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1], x3 = p3[0], y3 = p3[1];
  const float d23 = x2 - x3;
  const float s21 = x2 * x2 - x1 * x1;
  const float d12 = x1 - x2;
  const float s32 = x3 * x3 - x2 * x2;
  const float den = d23 * s21 - s32 * d12;
  // den factors into (x2-x3)(x2-x1)(x1-x3), so it also falls under the limit for distinct but very
  // close x values.
  if (std::fabs(den) < 0.001f) return false;
  const float a = (d23 * (y2 - y1) + (y2 - y3) * d12) / den;
  out[0] = a;
  if (std::fabs(d12) < 0.001f) return false;
  const float b = (s21 * a + y1 - y2) / d12;
  out[1] = b;
  out[2] = -a * x1 * x1 - b * x1 + y1;
  return true;
}

namespace {
bool Within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// One axis: whether [lo1, hi1] and [lo2, hi2] meet, and the centre of where they do.
bool OverlapAxis(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2, int32_t* centre) {
  if (!Within(lo1, lo2, hi2) && !Within(hi1, lo2, hi2) && !Within(lo2, lo1, hi1) && !Within(hi2, lo1, hi1)) {
    return false;
  }
  // 64-bit bounds keep high - low from overflowing. [0, 10] and [4, 20] give low 4, high 10,
  // centre 7.
  const int64_t low = Within(lo2, lo1, hi1) ? lo2 : lo1;
  const int64_t high = Within(hi2, lo1, hi1) ? hi2 : hi1;
  *centre = static_cast<int32_t>(low + ((high - low) >> 1));
  return true;
}
}  // namespace

bool IntersectRects(int32_t outCenter[2], const NT_RectType<int32_t>& r1, const NT_RectType<int32_t>& r2) {
  int32_t x, y;
  if (!OverlapAxis(r1.left, r1.right, r2.left, r2.right, &x)) return false;
  if (!OverlapAxis(r1.top, r1.bottom, r2.top, r2.bottom, &y)) return false;
  // Reached only when both axes meet, so a miss leaves outCenter untouched.
  if (outCenter) {
    outCenter[0] = x;
    outCenter[1] = y;
  }
  return true;
}

const NResolutionType* GetResolutionEntry(int32_t index) {
  static const NResolutionType kResolutions[] = {{640, 480}, {800, 600}, {1024, 768}};
  if (index < 0 || index >= static_cast<int32_t>(sizeof(kResolutions) / sizeof(kResolutions[0]))) return nullptr;
  return &kResolutions[index];
}
