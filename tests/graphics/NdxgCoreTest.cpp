// The graphics arithmetic that needs no device: colours, the automatic filter, screenshot files and hit quads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DirectX/Graphics/NdxgColor.h"
#include "DirectX/Graphics/NdxgHitQuad.h"
#include "DirectX/Graphics/NdxgScreenShotImage.h"

namespace {
// Reads four bytes in little-endian order whatever the host's own order: 36 10 0E 00 (hex) gives
// 921654. The top byte is cast before its shift because a byte promotes to signed int, where 0x80
// or more would reach the sign bit. There is no bounds check, so callers assert the file size
// first.
uint32_t U32(const std::vector<uint8_t>& f, size_t at) {
  return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}
}  // namespace

TEST(NdxgColor, ComponentsBecomeBytes) {
  const struct {
    float v;
    uint8_t byte;
  } cases[] = {{1.2f, 255}, {1.0f, 255}, {0.5f, 128}, {-0.1f, 0}, {-0.2f, 0}, {1.5f, 255}, {0.0f, 0}, {NAN, 0},
               {0.999f, 255}, {0.002f, 1}};
  // Fractions round to the nearest byte: 0.002 * 255 is 0.51 and gives 1, and 0.5 * 255 is 127.5
  // and gives 128. Values outside 0 to 1 clamp, and NaN must come out as 0.
  for (const auto& c : cases) EXPECT_EQ(NdxgColorToByte(c.v), c.byte) << c.v;
  // Arguments run red, green, blue, alpha, but alpha lands in the top byte: 0.25 * 255 is 63.75,
  // which rounds to 0x40.
  EXPECT_EQ(NdxgPackColor(1.0f, 0.5f, 0.0f, 0.25f), 0x40FF8000u);
}

TEST(NdxgColor, AutomaticFilterIsPointOnlyForUnscaledRightAngles) {
  const struct {
    float sx, sy, angle;
    bool point;
  } cases[] = {
      {1, 1, 0, true},
      {1, 1.0001f, 0, false},
      {-1, 1, 0, false},
      {1, 1, 1.5707964f, false},  // 8999 hundredths in single precision
      {1, 1, 3.14159274f * 2.0f, false},
      {1, 1, -0.0f, true},
      {1, 1, 1e30f, false},  // far outside 32 bits
  };
  // Scales must equal 1 exactly, so both 1.0001 and the mirroring -1 give up point filtering. The
  // 1e30 case guards the conversion to an integer angle, which C++ leaves undefined once the value
  // does not fit.
  for (const auto& c : cases) EXPECT_EQ(NdxgAutoFilterIsPoint(c.sx, c.sy, c.angle), c.point) << c.angle;
}

TEST(NdxgScreenShotImage, HeaderAndSizeOfAFullScreen) {
  std::vector<uint8_t> pixels(640 * 480 * 4, 0);
  const std::vector<uint8_t> f = NdxgBuildScreenShotBmp(pixels.data(), 640 * 4, 640, 480, NdxgShotPixel::kBgrx32);
  // 640 * 3 = 1920 bytes per row is already a multiple of 4, so the size is 1920 * 480 = 921600
  // plus 54 bytes of headers (14 + 40). This must be an ASSERT, since the reads below index into
  // the vector.
  ASSERT_EQ(f.size(), 921654u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(U32(f, 2), 921654u);
  EXPECT_EQ(U32(f, 10), 54u);
  EXPECT_EQ(U32(f, 14), 40u);
  EXPECT_EQ(U32(f, 18), 640u);
  EXPECT_EQ(U32(f, 22), 480u);
  EXPECT_EQ(f[26] | f[27] << 8, 1);
  EXPECT_EQ(f[28] | f[29] << 8, 24);
  EXPECT_EQ(U32(f, 30), 0u);
  EXPECT_EQ(U32(f, 34), 921600u);
}

// Rows of an odd width are filled to 4 bytes: a reader that expects the fill finds every pixel in place.
TEST(NdxgScreenShotImage, OddWidthRowsArePaddedAndBottomRowComesFirst) {
  const int32_t w = 3, h = 2;
  const uint32_t pitch = 16;  // wider than the row, as locked surfaces often are
  uint8_t src[2 * 16] = {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = src + y * pitch + x * 4;
      // Blue encodes the position, so swapped rows or columns show up: pixel (2, 1) holds 12.
      p[0] = static_cast<uint8_t>(10 * y + x);  // blue
      p[1] = 100;                               // green
      p[2] = 200;                               // red
      p[3] = 7;                                 // dropped
    }
  const std::vector<uint8_t> f = NdxgBuildScreenShotBmp(src, pitch, w, h, NdxgShotPixel::kBgrx32);
  const uint32_t row = 12;  // 9 bytes filled to 12
  ASSERT_EQ(f.size(), 54u + row * h);
  EXPECT_EQ(U32(f, 2), f.size());
  EXPECT_EQ(U32(f, 34), row * h);
  for (int y = 0; y < h; ++y) {
    // Source row 0 is the last in the file: with h = 2 it starts at 54 + 12 = 66.
    const uint8_t* out = f.data() + 54 + (h - 1 - y) * row;
    for (int x = 0; x < w; ++x) {
      EXPECT_EQ(out[x * 3], 10 * y + x);
      EXPECT_EQ(out[x * 3 + 1], 100);
      EXPECT_EQ(out[x * 3 + 2], 200);
    }
    for (uint32_t pad = 9; pad < row; ++pad) EXPECT_EQ(out[pad], 0);
  }
}

// Each channel moves up to the top of its byte and the low bits stay 0, so white becomes F8 FC F8
// rather than FF FF FF. 0x0841 holds red 1, green 2, blue 1: 1 << 3, 2 << 2 and 1 << 3 all give 8.
// The two pixels take 6 bytes, filled to 8.
TEST(NdxgScreenShotImage, Rgb565KeepsTheHighBits) {
  const uint16_t px[2] = {0xFFFF, 0x0841};
  uint8_t src[4];
  std::memcpy(src, px, 4);
  const std::vector<uint8_t> f = NdxgBuildScreenShotBmp(src, 4, 2, 1, NdxgShotPixel::kRgb565);
  ASSERT_EQ(f.size(), 54u + 8);
  const uint8_t expect[6] = {0xF8, 0xFC, 0xF8, 0x08, 0x08, 0x08};
  EXPECT_EQ(std::memcmp(f.data() + 54, expect, 6), 0);
  EXPECT_TRUE(NdxgBuildScreenShotBmp(src, 4, 0, 1, NdxgShotPixel::kRgb565).empty());
}

namespace {
// The pivot is 16 pixels in from the left edge, at the middle of the 32-pixel width; originY stays
// 0 from the value initialisation.
NdxgHitPlacement WorldSprite() {
  NdxgHitPlacement p{};
  p.x = 100;
  p.y = 50;
  p.originX = 16;
  p.scaleX = p.scaleY = 1;
  p.yUp = true;
  p.halfHeight = 16;  // a 32 x 32 source rectangle
  return p;
}

void ExpectCorners(const HitQuad& q, const float (&want)[4][2], const char* what) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q.pos[i][0], want[i][0], 1e-3f) << what << " c" << i;
    EXPECT_NEAR(q.pos[i][1], want[i][1], 1e-3f) << what << " c" << i;
  }
  EXPECT_EQ(q.owner, nullptr);
}

// Corners go left top, left bottom, right top, right bottom, the order ExpectCorners compares in.
// This is not a walk around the outline: corners 1 and 2 are opposite each other.
HitQuad Rect(float l, float t, float r, float b) {
  HitQuad q{};
  const float c[4][2] = {{l, t}, {l, b}, {r, t}, {r, b}};
  std::memcpy(q.pos, c, sizeof c);
  return q;
}
}  // namespace

TEST(NdxgHitQuad, CellRectanglesArePlacedLikeTheSprite) {
  NdxgHitPlacement plain = WorldSprite();
  NdxgHitPlacement flipped = plain;
  flipped.flipX = true;
  NdxgHitPlacement turned = plain;
  turned.angle = 1.5707964f;  // a quarter turn about the pivot
  NdxgHitPlacement screen = plain;
  screen.yUp = false;
  screen.scaleX = 2;
  const struct {
    const char* what;
    NdxgHitPlacement place;
    float want[4][2];
  } cases[] = {
      {"world: y turned upward about the cell height", plain, {{84, 82}, {84, 74}, {116, 82}, {116, 74}}},
      {"world, mirrored about the pivot", flipped, {{116, 82}, {116, 74}, {84, 82}, {84, 74}}},
      {"world, turned a quarter", turned, {{68, 34}, {76, 34}, {68, 66}, {76, 66}}},
      {"screen: y stays down, scaled along x", screen, {{68, 50}, {68, 58}, {132, 50}, {132, 58}}},
  };
  // For the plain case, x runs from 100 - 16 = 84 to 116, and y = 0 turns into 50 + 32 = 82. The
  // quarter turn takes that corner's offset (-16, 32) to (-32, -16), giving (68, 34).
  for (const auto& c : cases) ExpectCorners(NdxgPlaceHitRect(0, 0, 32, 8, c.place), c.want, c.what);
}

// The hit point is the centre of the overlap, cut to whole numbers: the first case overlaps in x
// 10 to 10 and y 5 to 10, so 7.5 becomes 7. In the slanted case 100.2 and 100.9 both cut to 100,
// which lets the quad still count as a rectangle.
TEST(NdxgHitQuad, UprightQuadsMeetByRectangles) {
  const struct {
    const char* what;
    HitQuad a, b;
    bool meet;
    float hit[2];
  } cases[] = {
      {"shared edge meets at its integer centre", Rect(0, 0, 10, 10), Rect(10, 5, 20, 15), true, {10, 7}},
      {"one pixel apart", Rect(0, 0, 10, 10), Rect(11, 0, 20, 10), false, {0, 0}},
      {"one inside the other", Rect(0, 0, 100, 100), Rect(40, 40, 50, 50), true, {45, 45}},
      {"y-up corners are ordered", Rect(0, 10, 10, 0), Rect(5, 15, 15, 5), true, {7, 7}},
      {"truncation keeps a slightly slanted side upright", HitQuad{{{100.2f, 0}, {100.9f, 10}, {110, 0}, {110, 10}}, nullptr},
       Rect(90, 10, 101, 20), true, {100, 10}},
      {"negative coordinates", Rect(-5, -5, 0, 0), Rect(-2, -2, 3, 3), true, {-1, -1}},
  };
  for (const auto& c : cases) {
    // The -999 marks show that a miss leaves the caller's hit point unwritten.
    float hit[2] = {-999, -999};
    EXPECT_EQ(IntersectHitQuads(hit, c.a, c.b), c.meet) << c.what;
    if (c.meet) {
      EXPECT_EQ(hit[0], c.hit[0]) << c.what;
      EXPECT_EQ(hit[1], c.hit[1]) << c.what;
    } else {
      EXPECT_EQ(hit[0], -999) << c.what;
    }
    // The hit point is optional, and passing null must not change the answer.
    EXPECT_EQ(IntersectHitQuads(nullptr, c.a, c.b), c.meet) << c.what;
  }
}

TEST(NdxgHitQuad, TurnedQuadsMeetOnlyWhereEdgesCross) {
  NdxgHitPlacement p{};
  p.scaleX = p.scaleY = 1;
  p.angle = 0.785398f;  // 45 degrees
  p.x = 20;  // clear of the large quad's sides and of its diagonals, which are edges too
  p.y = 50;
  // Turned by 45 degrees, the corners lie 5 * sqrt(2), about 7.07, from the centre, so the quad
  // spans about x 13 to 27 and y 43 to 57. At x = 20 the large quad's diagonals pass through y =
  // 20 and y = 80, well away.
  const HitQuad small = NdxgPlaceHitRect(-5, -5, 5, 5, p);
  // Wholly inside a large upright quad: no edge crosses.
  EXPECT_FALSE(IntersectHitQuads(nullptr, small, Rect(0, 0, 100, 100)));
  // Across the large quad's left side.
  p.x = 0;
  const HitQuad across = NdxgPlaceHitRect(-5, -5, 5, 5, p);
  float hit[2] = {};
  ASSERT_TRUE(IntersectHitQuads(hit, across, Rect(0, 0, 100, 100)));
  // Only x is checked, because the small quad meets the line x = 0 at more than one height.
  EXPECT_NEAR(hit[0], 0.0f, 1e-3f);
}

TEST(NdxgHitQuad, Segments) {
  const float a[2] = {0, 0}, b[2] = {10, 0}, c[2] = {5, -5}, d[2] = {5, 5}, e[2] = {5, 1}, f[2] = {5, 9};
  float hit[2] = {};
  EXPECT_TRUE(IntersectSegments(hit, a, b, true, c, d, true));
  EXPECT_FLOAT_EQ(hit[0], 5);
  EXPECT_FLOAT_EQ(hit[1], 0);
  EXPECT_FALSE(IntersectSegments(nullptr, a, b, true, e, f, true));  // the line would meet beyond e
  // The last flag limits c-d style segments to their ends; when false, the second pair stands for
  // an endless line, which reaches y = 0 below e.
  EXPECT_TRUE(IntersectSegments(nullptr, a, b, true, e, f, false));
  // Even a segment laid exactly on itself counts as parallel and reports no meeting.
  EXPECT_FALSE(IntersectSegments(nullptr, a, b, true, a, b, true));  // parallel
  const float end[2] = {10, -3}, end2[2] = {10, 3};
  EXPECT_TRUE(IntersectSegments(nullptr, a, b, true, end, end2, true));  // ends count
}
