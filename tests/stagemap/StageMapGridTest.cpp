// The stage map's grid: which maps it takes, collision queries, the camera clamp, the chip quads and the
// background placement.
#include <gtest/gtest.h>

#include "StageMapFixture.h"

namespace {
std::vector<std::string> Blank(size_t columns, size_t rows) {
  return std::vector<std::string>(rows, std::string(columns, '.'));
}
}  // namespace

TEST(StageMapGrid, RefusesMapsTheChipArithmeticCannotUse) {
  struct Case {
    const char* what;
    uint8_t chipW, chipH;
    uint32_t sheetW, sheetH;
    size_t layers;
    bool ok;
  } cases[] = {
      {"usable", 32, 32, 256, 64, 5, true},
      {"six layers", 32, 32, 32, 32, 6, true},
      {"chip width 0", 0, 32, 256, 256, 5, false},
      {"chip height 0", 32, 0, 256, 256, 5, false},
      {"16-pixel chips", 16, 16, 256, 256, 5, false},
      {"sheet narrower than a chip", 32, 32, 31, 256, 5, false},
      {"sheet lower than a chip", 32, 32, 256, 0, 5, false},
      {"four layers", 32, 32, 256, 256, 4, false},
  };
  for (const Case& c : cases) {
    NmpcImage map = MakeStageMap(Blank(20, 15), c.sheetW, c.sheetH);
    map.chipWidth = c.chipW;
    map.chipHeight = c.chipH;
    map.layers.resize(c.layers, map.layers[0]);
    StageMapGrid grid;
    EXPECT_EQ(LoadGrid(grid, map), c.ok) << c.what;
    EXPECT_EQ(grid.IsLoaded(), c.ok) << c.what;
    EXPECT_EQ(grid.GetObjectLayer() != nullptr, c.ok) << c.what;
  }
  StageMapGrid grid;
  EXPECT_FALSE(LoadGrid(grid, MakeStageMap(std::vector<std::string>(3, "")))) << "no columns";
  EXPECT_FALSE(LoadGrid(grid, MakeStageMap({}))) << "no rows";
  const std::vector<uint8_t> bytes = EncodeNmpc(MakeStageMap(Blank(20, 15)));
  EXPECT_FALSE(grid.LoadImage(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), false)) << "cut short";
  EXPECT_FALSE(grid.LoadImage(nullptr, 0, false));
}

TEST(StageMapGrid, CollisionTruncatesTowardZeroAndKnowsTheOutside) {
  NmpcImage map = MakeStageMap({"2..#", "....", "#..."});
  for (bool solid : {false, true}) {
    StageMapGrid grid;
    ASSERT_TRUE(LoadGrid(grid, map, solid));
    struct Case {
      float x, y;
      uint16_t inside, outsideSolid;
    } cases[] = {{5, 5, 2, 2},     {100, 10, 1, 1},       {-10, 5, 2, 2},  // -10 reads column 0
                 {-40, 5, 0, 1},   {128, 5, 0, 1},        {5, 70, 1, 1},   // left and right of the grid
                 {5, 96, 0, 1},    {5, -1, 2, 2},         {5, -40, 0, 0},  // below; -1 reads row 0; above
                 {1e30f, 5, 0, 1}, {-1e30f, -1e30f, 0, 1}};                // left of the grid wins over above
    for (const Case& c : cases) {
      const float pos[2] = {c.x, c.y};
      EXPECT_EQ(grid.GetCollisionAt(pos), solid ? c.outsideSolid : c.inside) << c.x << "," << c.y << " " << solid;
    }
  }
}

TEST(StageMapGrid, CameraClampsAtTheMapEdges) {
  struct Case {
    size_t columns, rows;
    float fx, fy;
    float sx, sy;
  } cases[] = {
      {20, 15, 320, 272, 0, 0},        {20, 15, 1000, 1000, 0, 0},    // one screen: x stays 0, y at most 0
      {20, 15, -50, -50, 0, -64},      {40, 30, 700, 500, 380, 228},  // inside a larger map
      {40, 30, 5000, 5000, 640, 480},   // the far corner: columns x 32 - 640, rows x 32 - 480
      {10, 5, 5000, 5000, 4680, 4728},  // smaller than the view: no upper limit
  };
  for (const Case& c : cases) {
    StageMapGrid grid;
    ASSERT_TRUE(LoadGrid(grid, MakeStageMap(Blank(c.columns, c.rows))));
    const float focus[2] = {c.fx, c.fy};
    grid.UpdateCamera(focus);
    EXPECT_FLOAT_EQ(grid.GetScroll()[0], c.sx) << c.columns << "x" << c.rows << " " << c.fx;
    EXPECT_FLOAT_EQ(grid.GetScroll()[1], c.sy) << c.columns << "x" << c.rows << " " << c.fy;
  }
}

TEST(StageMapGrid, ChipQuadsSitOnTheirScreenCellsWithTheirSheetCoordinates) {
  NmpcImage map = MakeStageMap(Blank(30, 20), 128, 64);  // four chips per row, two rows
  SetCell(map, kStageLayerBack, 0, 0, 5);                // sheet column 1, row 1
  SetCell(map, kStageLayerFront, 2, 1, 3);
  StageMapGrid grid;
  ASSERT_TRUE(LoadGrid(grid, map));
  std::vector<StageMapVertex> v(kStageMapVertices);
  InitStageMapVertices(v.data(), kStageMapVertices);

  // Scroll (0, -64): one row above the map and one column left of it are drawn first, all empty.
  grid.SetScroll(0.0f, -64.0f);
  ASSERT_EQ(grid.BuildChipLayer(v.data(), kStageLayerBack, true), kStageMapQuads) << "chip 0 drawn on the back";
  EXPECT_FLOAT_EQ(v[0].x, -32.0f);
  EXPECT_FLOAT_EQ(v[0].y, 416.0f);
  // Cell (0, 0) is quad 1 of row 1: left edge 0, bottom 416 - 32 = 384 (screen rows 64-96 under the HUD).
  const StageMapVertex* q = &v[(kStageViewColumns + 1) * 4];
  EXPECT_FLOAT_EQ(q[0].x, 0.0f);
  EXPECT_FLOAT_EQ(q[0].y, 384.0f);
  EXPECT_FLOAT_EQ(q[3].x, 32.0f);
  EXPECT_FLOAT_EQ(q[3].y, 416.0f);
  EXPECT_FLOAT_EQ(q[0].u, 0.25f + 0.001f);
  EXPECT_FLOAT_EQ(q[0].v, 1.0f - 0.001f);
  EXPECT_FLOAT_EQ(q[3].u, 0.5f - 0.001f);
  EXPECT_FLOAT_EQ(q[3].v, 0.5f + 0.001f);
  EXPECT_EQ(q[0].diffuse, 0xFFFFFFFFu);
  EXPECT_EQ(q[0].specular, 0u);
  EXPECT_FLOAT_EQ(q[0].z, 0.0f);

  // The front layer skips chip 0; a scroll of (37.5, 10) shifts by its whole pixels.
  grid.SetScroll(37.5f, 10.0f);
  ASSERT_EQ(grid.BuildChipLayer(v.data(), kStageLayerFront, false), 1);
  EXPECT_FLOAT_EQ(v[0].x, 64.0f - 37.0f);
  EXPECT_FLOAT_EQ(v[0].y, 480.0f - (64.0f - 10.0f));
  EXPECT_FLOAT_EQ(v[0].u, 0.75f + 0.001f);
  EXPECT_EQ(grid.BuildChipLayer(v.data(), 7, true), 0) << "no such layer";
}

TEST(StageMapGrid, BackgroundMovesOverTheWholeScrollRange) {
  struct Case {
    int32_t columns, rows;
    float sx, sy;
    float bx, by;
  } cases[] = {
      {20, 15, 0, -64, 192, 608},       // small map: centred, the bottom at the view's bottom
      {32, 32, 0, 0, 0, 608},           // exactly 1024 pixels each way
      {100, 50, 0, -64, 0, 0},          // larger: the scroll's start shows the picture's top-left
      {100, 50, 2560, 1120, 384, 608},  // and its end moves it 384 and 608 pixels
  };
  // The device is given each corner half a pixel up and left, so that every pixel samples a texel's centre.
  for (const Case& c : cases) {
    StageBackgroundVertex v[4];
    const float scroll[2] = {c.sx, c.sy};
    BuildStageBackground(v, c.columns, c.rows, scroll);
    EXPECT_FLOAT_EQ(v[0].x, -c.bx - 0.5f) << c.columns;
    EXPECT_FLOAT_EQ(v[0].y, 1088.0f - c.by - 0.5f) << c.columns;
    EXPECT_FLOAT_EQ(v[3].x, 1024.0f - c.bx - 0.5f) << c.columns;
    EXPECT_FLOAT_EQ(v[3].y, 64.0f - c.by - 0.5f) << c.columns;
  }
  StageBackgroundVertex v[4];
  const float scroll[2] = {0, 0};
  BuildStageBackground(v, 20, 15, scroll);
  EXPECT_FLOAT_EQ(v[1].u, 0.0f);
  EXPECT_FLOAT_EQ(v[1].v, 0.0f);
  EXPECT_FLOAT_EQ(v[2].u, 1.0f);
  EXPECT_FLOAT_EQ(v[2].v, 1.0f);
  EXPECT_FLOAT_EQ(v[0].rhw, 1.0f);
}
