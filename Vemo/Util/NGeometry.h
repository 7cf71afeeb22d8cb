#pragma once
// 2D helpers of the gameplay: centres of rectangles and point sets, thrown-object arcs and rectangle
// overlaps. A point is a pair of floats x, y.
#include <cstdint>

template <class T>
struct NT_RectType {
  NT_RectType() : left(), top(), right(), bottom() {}
  NT_RectType(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}
  virtual ~NT_RectType() {}

  T left, top, right, bottom;
};

void GetRectCenter(float out[2], const NT_RectType<float>* rect);
// The mean of count points, summed in order; false for a null array or count below 1.
bool GetCentroid(float out[2], const float points[][2], int32_t count);
// a, b, c of y = a x^2 + b x + c through the three points. out is zeroed first; false when the points
// give no parabola (two equal x values), in which case a may already have been written.
bool SolveParabola(float out[3], const float p1[2], const float p2[2], const float p3[2]);
// Whether the rectangles overlap or touch (bounds included); with a centre given, the centre of the
// overlap, each half rounded toward minus infinity.
bool IntersectRects(int32_t outCenter[2], const NT_RectType<int32_t>& r1, const NT_RectType<int32_t>& r2);

struct NResolutionType {
  int32_t width;
  int32_t height;
};
// The display resolutions a game can run in: 0 640 x 480, 1 800 x 600, 2 1024 x 768; null for any other
// index.
const NResolutionType* GetResolutionEntry(int32_t index);
