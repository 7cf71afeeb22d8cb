// Pictures drawn pixel for pixel: a sheet whose every texel tells its own column and row, drawn at whole
// positions through both sprite controllers and read back, shows at each pixel exactly the texel that
// belongs there: no line doubled, none lost, none from outside the sprite's rectangle, no offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SpriteDrawFixture.h"

namespace {
// A rectangle of the sheet with coded neighbours on every side, so that a line taken from outside it shows.
const RECT kSheetRect = {16, 8, 48, 40};

POINT Plain(int32_t i, int32_t j) { return {kSheetRect.left + i, kSheetRect.top + j}; }
POINT MirroredX(int32_t i, int32_t j) { return {kSheetRect.right - 1 - i, kSheetRect.top + j}; }
POINT MirroredY(int32_t i, int32_t j) { return {kSheetRect.left + i, kSheetRect.bottom - 1 - j}; }

class PixelExact : public SpriteDraw {
 protected:
  static NdxgS1Type CodedSprite(float x, float y, RECT source, uint8_t flipX, uint8_t flipY) {
    NdxgS1Type s = Sprite(coded, x, y);
    s.sourceRect = source;
    s.renderState.filter = 2;
    s.flipX = flipX;
    s.flipY = flipY;
    return s;
  }
  // The picture's pixels from (left, top), width x height on screen, each showing texel(i / scale, j / scale)
  // of the pixel i columns and j rows in; two pixels around it show nothing of the sheet.
  static std::string Misdrawn(int32_t left, int32_t top, int32_t width, int32_t height, int32_t scale,
                              POINT (*texel)(int32_t, int32_t)) {
    const RECT area = {std::max(left - 2, 0), std::max(top - 2, 0), std::min(left + width + 1, 639),
                       std::min(top + height + 1, 479)};
    return MisdrawnPixels([](int32_t x, int32_t y) { return bench->Pixel(x, y); }, area, [&](int32_t x, int32_t y) {
      const int32_t i = x - left, j = y - top;
      return i >= 0 && j >= 0 && i < width && j < height ? texel(i / scale, j / scale) : POINT{-1, -1};
    });
  }
};
}  // namespace

TEST_F(PixelExact, ScreenSpritesShowEachTexelOnce) {
  const struct {
    const char* what;
    float x, y;
    RECT source;
    uint8_t flipX, flipY;
    float originX, originY;
    int32_t left, top;  // where the picture's first pixel must stand
    POINT (*texel)(int32_t, int32_t);
  } cases[] = {
      {"at (100, 100)", 100, 100, kSheetRect, 0, 0, 0, 0, 100, 100, Plain},
      {"at (0, 0)", 0, 0, kSheetRect, 0, 0, 0, 0, 0, 0, Plain},
      {"a digit's cell where the clock stands, (624, 2)", 624, 2, {16, 8, 28, 24}, 0, 0, 0, 0, 624, 2, Plain},
      {"from its origin (5, 7)", 300, 200, kSheetRect, 0, 0, 5, 7, 295, 193, Plain},
      {"flipped across: mirrored, a pixel left", 100, 100, kSheetRect, 1, 0, 0, 0, 99, 100, MirroredX},
      {"flipped over: mirrored, a pixel up", 100, 100, kSheetRect, 0, 1, 0, 0, 100, 99, MirroredY},
  };
  for (const auto& c : cases) {
    NdxgS1Type s = CodedSprite(c.x, c.y, c.source, c.flipX, c.flipY);
    s.originX = c.originX;
    s.originY = c.originY;
    DrawAlone(screen, s);
    EXPECT_EQ(Misdrawn(c.left, c.top, c.source.right - c.source.left, c.source.bottom - c.source.top, 1, c.texel), "")
        << c.what;
  }
}

// World y points up: a sprite at world (x, y) shows its top row at screen row 240 - (y + height - camera y)
// and its left column at x - camera x + 320, each texel on a pixel of its own; zoomed in twice, on 2 x 2.
TEST_F(PixelExact, WorldSpritesShowEachTexelOnceThroughTheCamera) {
  const struct {
    const char* what;
    NdxgCOStateType view;  // zoom 0: the default view
    uint8_t flipX, flipY;
    int32_t left, top, scale;
    POINT (*texel)(int32_t, int32_t);
  } cases[] = {
      {"the default view", {0, 0, 0, 0}, 0, 0, 200, 248, 1, Plain},
      {"the camera at the centre", {320, 240, 1, 0}, 0, 0, 200, 248, 1, Plain},
      {"scrolled right and down", {357, 211, 1, 0}, 0, 0, 163, 219, 1, Plain},
      {"scrolled left and up", {301, 263, 1, 0}, 0, 0, 219, 271, 1, Plain},
      {"flipped across", {357, 211, 1, 0}, 1, 0, 162, 219, 1, MirroredX},
      {"flipped over", {357, 211, 1, 0}, 0, 1, 163, 218, 1, MirroredY},
      {"zoomed in twice", {320, 240, 0.5f, 0}, 0, 0, 80, 256, 2, Plain},
  };
  for (const auto& c : cases) {
    if (c.view.zoom == 0) {
      camera.ApplyDefault();
    } else {
      ASSERT_TRUE(camera.AddState(3, "VIEW", c.view, nullptr, nullptr));
      ASSERT_TRUE(camera.SelectState("VIEW"));
    }
    DrawAlone(world, CodedSprite(200, 200, kSheetRect, c.flipX, c.flipY));  // world x 200..232, y 200..232
    EXPECT_EQ(Misdrawn(c.left, c.top, 32 * c.scale, 32 * c.scale, c.scale, c.texel), "") << c.what;
    camera.RemoveGroup(3);
  }
}
