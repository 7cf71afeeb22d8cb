#include "DirectX/Graphics/NdxgHitQuad.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {
// Rectangles are left, top, right, bottom with the bounds included.
bool OverlapAxis(int32_t* lo, int32_t* hi, int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
  auto in = [](int32_t v, int32_t a, int32_t b) { return v >= a && v <= b; };
  if (!(in(lo1, lo2, hi2) || in(hi1, lo2, hi2) || in(lo2, lo1, hi1) || in(hi2, lo1, hi1))) return false;
  *lo = in(lo2, lo1, hi1) ? lo2 : lo1;
  *hi = in(hi2, lo1, hi1) ? hi2 : hi1;
  return true;
}

bool IntersectIntRects(int32_t centre[2], const int32_t r1[4], const int32_t r2[4]) {
  int32_t l, r, t, b;
  if (!OverlapAxis(&l, &r, r1[0], r1[2], r2[0], r2[2]) || !OverlapAxis(&t, &b, r1[1], r1[3], r2[1], r2[3]))
    return false;
  // Halves taken with an arithmetic shift, towards minus infinity, on a 64-bit span that cannot overflow.
  centre[0] = static_cast<int32_t>(l + ((static_cast<int64_t>(r) - l) >> 1));
  centre[1] = static_cast<int32_t>(t + ((static_cast<int64_t>(b) - t) >> 1));
  return true;
}

int32_t Truncate(float v) {
  if (!(v > -2147483648.0f)) return INT32_MIN;  // also not a number
  if (!(v < 2147483648.0f)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// The quad's rectangle when its truncated corners stand upright; false for a turned quad.
bool UprightRect(int32_t rect[4], const HitQuad& q) {
  int32_t c[4][2];
  for (int i = 0; i < 4; ++i) {
    c[i][0] = Truncate(q.pos[i][0]);
    c[i][1] = Truncate(q.pos[i][1]);
  }
  if (c[0][0] != c[1][0] || c[2][0] != c[3][0] || c[0][1] != c[2][1] || c[1][1] != c[3][1]) return false;
  rect[0] = c[0][0];
  rect[1] = c[1][1];
  rect[2] = c[2][0];
  rect[3] = c[0][1];
  if (rect[0] > rect[2]) std::swap(rect[0], rect[2]);
  if (rect[1] > rect[3]) std::swap(rect[1], rect[3]);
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
  if (!(std::fabs(den) >= 0.001f)) return false;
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
  int32_t ra[4], rb[4];
  if (UprightRect(ra, a) && UprightRect(rb, b)) {
    int32_t centre[2];
    if (!IntersectIntRects(centre, ra, rb)) return false;
    if (hit) {
      hit[0] = static_cast<float>(centre[0]);
      hit[1] = static_cast<float>(centre[1]);
    }
    return true;
  }
  return IntersectPolygons(hit, a.pos, 4, b.pos, 4);
}
