/*
 * Places the hit rectangles of cells in the sprite's frame and tests the resulting quads against
 * each other. Two upright quads are compared as integer rectangles; as soon as one is turned, the
 * edges of both are crossed pair by pair.
 */
#include "DirectX/Graphics/NdxgHitQuad.h"

#include "Util/NGeometry.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {
// Clamps before converting, since casting a float outside the range of int32_t is undefined
// behaviour.
int32_t Truncate(float v) {
  if (!(v > -2147483648.0f)) return INT32_MIN;  // also not a number
  if (!(v < 2147483648.0f)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// The quad's rectangle when its truncated corners stand upright; false for a turned quad.
bool UprightRect(NT_RectType<int32_t>* rect, const HitQuad& q) {
  int32_t c[4][2];
  for (int i = 0; i < 4; ++i) {
    c[i][0] = Truncate(q.pos[i][0]);
    c[i][1] = Truncate(q.pos[i][1]);
  }
  // The corners keep their placing order, so a half turn or a mirrored quad still passes, while a
  // quad with area turned by 90 degrees fails and goes to the edge test.
  if (c[0][0] != c[1][0] || c[2][0] != c[3][0] || c[0][1] != c[2][1] || c[1][1] != c[3][1]) return false;
  rect->left = c[0][0];
  rect->top = c[1][1];
  rect->right = c[2][0];
  rect->bottom = c[0][1];
  // Mirroring or a y-up frame can reverse the edges; the swaps restore left <= right and top <=
  // bottom.
  if (rect->left > rect->right) std::swap(rect->left, rect->right);
  if (rect->top > rect->bottom) std::swap(rect->top, rect->bottom);
  return true;
}
}  // namespace

HitQuad NdxgPlaceHitRect(int32_t left, int32_t top, int32_t right, int32_t bottom, const NdxgHitPlacement& p) {
  const float corners[4][2] = {{static_cast<float>(left), static_cast<float>(top)},
                               {static_cast<float>(left), static_cast<float>(bottom)},
                               {static_cast<float>(right), static_cast<float>(top)},
                               {static_cast<float>(right), static_cast<float>(bottom)}};
  const float sx = p.flipX ? -p.scaleX : p.scaleX;
  const float sy = p.flipY ? -p.scaleY : p.scaleY;
  const float c = std::cos(p.angle), s = std::sin(p.angle);
  HitQuad q{};
  for (int i = 0; i < 4; ++i) {
    float x = corners[i][0];
    // Flipped before the pivot is subtracted, so originY counts in the y-up frame: with halfHeight
    // 16, y = 0 becomes 32 and y = 32 becomes 0.
    float y = p.yUp ? 2.0f * p.halfHeight - corners[i][1] : corners[i][1];
    x = (x - p.originX) * sx;
    y = (y - p.originY) * sy;
    q.pos[i][0] = x * c - y * s + p.x;
    q.pos[i][1] = x * s + y * c + p.y;
  }
  q.owner = nullptr;
  return q;
}

bool IntersectSegments(float* hit, const float p1[2], const float p2[2], bool boundFirst, const float p3[2],
                       const float p4[2], bool boundSecond) {
  const float d1x = p2[0] - p1[0], d1y = p2[1] - p1[1];
  const float d2x = p4[0] - p3[0], d2y = p4[1] - p3[1];
  const float den = d1x * d2y - d1y * d2x;
  // The limit applies to the cross product, not the angle, so very short segments are refused too;
  // the negated test also rejects a NaN.
  if (!(std::fabs(den) >= 0.001f)) return false;
  // s and t are the crossing's positions along each segment: (0,0)-(10,0) and (4,-5)-(4,5) give
  // den 100, s 0.4, t 0.5 and the hit (4, 0).
  const float s = ((p3[0] - p1[0]) * d2y + (p1[1] - p3[1]) * d2x) / den;
  const float t = ((p1[0] - p3[0]) * d1y + (p3[1] - p1[1]) * d1x) / -den;
  if (boundFirst && !(s >= 0.0f && s <= 1.0f)) return false;
  if (boundSecond && !(t >= 0.0f && t <= 1.0f)) return false;
  if (hit) {
    hit[0] = p1[0] + d1x * s;
    hit[1] = p1[1] + s * d1y;
  }
  return true;
}

bool IntersectPolygons(float* hit, const float (*a)[2], int32_t na, const float (*b)[2], int32_t nb) {
  if (!a || !b || na < 1 || nb < 1) return false;
  int32_t count = 0;
  float sum[2] = {0.0f, 0.0f};
  for (int32_t j = 0; j < nb; ++j) {
    for (int32_t i = 0; i < na; ++i) {
      float p[2];
      if (!IntersectSegments(p, a[i], a[(i + 1) % na], true, b[j], b[(j + 1) % nb], true)) continue;
      if (!hit) return true;
      // Segment ends count, so a crossing at a corner can be found on both edges that share it and
      // then weighs twice in the mean.
      ++count;
      sum[0] += p[0];
      sum[1] += p[1];
    }
  }
  if (count > 0 && hit) {
    const float k = 1.0f / static_cast<float>(count);
    hit[0] = sum[0] * k;
    hit[1] = sum[1] * k;
  }
  return count > 0;
}

bool IntersectHitQuads(float* hit, const HitQuad& a, const HitQuad& b) {
  NT_RectType<int32_t> ra, rb;
  if (UprightRect(&ra, a) && UprightRect(&rb, b)) {
    int32_t centre[2];
    if (!IntersectRects(centre, ra, rb)) return false;
    if (hit) {
      hit[0] = static_cast<float>(centre[0]);
      hit[1] = static_cast<float>(centre[1]);
    }
    return true;
  }
  return IntersectPolygons(hit, a.pos, 4, b.pos, 4);
}
