// The tile sweep: where a moving hit box stops against floors, walls and ceilings, and the rounding of the
// move that follows.
#include <gtest/gtest.h>

#include "StageMapFixture.h"
#include "TileMove.h"

namespace {
// Floor row 4 (y 128-160), a ceiling over columns 2-3 in row 1 (y 32-64), a wall in column 6 and an
// enemy-only wall in column 9 of row 3 (y 96-128).
const std::vector<std::string> kRoom = {
    "............",  //
    "..##........",  //
    "............",  //
    "......#..2..",  //
    "############",  //
    "............",
};
const TileBody kPlayer{20, 24, true};
const TileBody kEnemy{20, 24, false};

class TileMoveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadGrid(grid, MakeStageMap(kRoom))); }
  // One frame of the usual pair: sweep, then move with the contacts as snaps.
  void Step(float pos[2], float vel[2], const TileBody& body, bool anyNonZero = false) {
    MoveWithTileCollision(blocked, vel, &grid, pos, body, anyNonZero, false);
    ApplyMove(pos, vel, blocked);
  }
  StageMapGrid grid;
  uint8_t blocked[2] = {9, 9};
};
}  // namespace

TEST_F(TileMoveTest, AFallLandsWithTheBottomExactlyOnTheFloor) {
  float pos[2] = {48.0f, 109.5f};  // bottom edge 125.5, the floor starts at 128
  float vel[2] = {0.0f, 7.0f};
  MoveWithTileCollision(blocked, vel, &grid, pos, kPlayer, false, false);
  EXPECT_FLOAT_EQ(vel[1], 2.5f);
  EXPECT_EQ(blocked[1], 1);
  EXPECT_EQ(blocked[0], 0);
  ApplyMove(pos, vel, blocked);
  EXPECT_FLOAT_EQ(pos[1] + 16.0f, 128.0f);

  // Standing on it: no way down, and the contact is reported again.
  vel[1] = 3.0f;
  MoveWithTileCollision(blocked, vel, &grid, pos, kPlayer, false, false);
  EXPECT_EQ(vel[1], 0.0f);
  EXPECT_EQ(blocked[1], 1);
}

TEST_F(TileMoveTest, RightwardStopsOnTheWallBoundaryThroughEveryColumnCrossed) {
  struct Case {
    float x, vx;
    float movedBy;
    uint8_t blocked;
  } cases[] = {
      {170.0f, 20.0f, 12.0f, 1},  // right edge 180, the wall starts at 192
      {90.0f, 100.0f, 92.0f, 1},  // crosses columns 4 and 5 before the wall in 6
      {90.0f, 60.0f, 60.0f, 0},   // stops short of it
      {170.5f, 40.0f, 11.5f, 1},  // a fraction: the snap puts the edge on 192
  };
  for (const Case& c : cases) {
    float pos[2] = {c.x, 112.0f};
    float vel[2] = {c.vx, 0.0f};
    Step(pos, vel, kPlayer);
    EXPECT_FLOAT_EQ(vel[0], c.movedBy) << c.x << " " << c.vx;
    EXPECT_EQ(blocked[0], c.blocked) << c.x << " " << c.vx;
    if (c.blocked) {
      EXPECT_FLOAT_EQ(pos[0] + 10.0f, 192.0f) << c.x << " " << c.vx;
    }
  }
}

TEST_F(TileMoveTest, LeftwardAndUpwardStopOnTheirOwnChipAndReportNothing) {
  // Left edge 228.5 inside column 7 (224-256); column 6 is the wall.
  float pos[2] = {238.5f, 112.0f};
  float vel[2] = {-3.0f, 0.0f};
  MoveWithTileCollision(blocked, vel, &grid, pos, kPlayer, false, false);
  EXPECT_FLOAT_EQ(vel[0], -3.0f) << "less than the distance to its own chip's edge: nothing probed";
  vel[0] = -10.0f;
  Step(pos, vel, kPlayer);
  EXPECT_FLOAT_EQ(vel[0], -4.0f);
  EXPECT_FLOAT_EQ(pos[0] - 10.0f, 224.5f) << "its own chip's first pixel plus the fraction";
  EXPECT_EQ(blocked[0], 0);

  // A jump under the ceiling of columns 2-3 (y 32-64): the top stops at 64 plus its fraction.
  for (float y : {112.0f, 112.25f}) {
    float p[2] = {80.0f, y};
    float v[2] = {0.0f, -50.0f};
    Step(p, v, kPlayer);
    EXPECT_FLOAT_EQ(v[1], -40.0f) << y;
    EXPECT_FLOAT_EQ(p[1] + 16.0f - 24.0f, 64.0f + (y - 112.0f)) << y;
    EXPECT_EQ(blocked[1], 0) << y;
  }
}

TEST_F(TileMoveTest, EachSideIsBlockedByItsOwnValues) {
  struct Case {
    const TileBody* body;
    bool anyNonZero;
    float x;
    uint8_t blocked;
  } cases[] = {
      {&kPlayer, false, 270.0f, 0},  // value 2 does not stop the player
      {&kEnemy, false, 270.0f, 1},   // it stops an enemy
      {&kEnemy, false, 170.0f, 0},   // value 1 does not, by default
      {&kEnemy, true, 170.0f, 1},    // unless any non-zero value blocks
  };
  for (const Case& c : cases) {
    float pos[2] = {c.x, 112.0f};
    float vel[2] = {20.0f, 0.0f};
    MoveWithTileCollision(blocked, vel, &grid, pos, *c.body, c.anyNonZero, false);
    EXPECT_EQ(blocked[0], c.blocked) << c.x << " " << c.anyNonZero;
  }
  EXPECT_FALSE(IsWallTile(0, false, true));
  EXPECT_TRUE(IsWallTile(7, false, true));
  EXPECT_FALSE(IsWallTile(7, true, true));
}

TEST_F(TileMoveTest, TheOutsideBlocksOnlyWhenSolid) {
  for (bool solid : {false, true}) {
    ASSERT_TRUE(LoadGrid(grid, MakeStageMap(kRoom), solid));
    float pos[2] = {370.0f, 112.0f};  // right edge 380, the map ends at 384
    float vel[2] = {20.0f, 0.0f};
    MoveWithTileCollision(blocked, vel, &grid, pos, kPlayer, false, false);
    EXPECT_FLOAT_EQ(vel[0], solid ? 4.0f : 20.0f) << solid;
    float below[2] = {48.0f, 170.0f};  // under the floor, falling out of the map
    float fall[2] = {0.0f, 40.0f};
    MoveWithTileCollision(blocked, fall, &grid, below, kPlayer, false, false);
    EXPECT_FLOAT_EQ(fall[1], solid ? 6.0f : 40.0f) << solid;
    float above[2] = {48.0f, -100.0f};
    float rise[2] = {0.0f, -40.0f};
    MoveWithTileCollision(blocked, rise, &grid, above, kPlayer, false, false);
    EXPECT_FLOAT_EQ(rise[1], -40.0f) << solid;
  }
}

TEST_F(TileMoveTest, UpsideDownUsesTheMirroredBox) {
  // Hanging from the ceiling of columns 2-3: the box spans y - 16 .. y - 16 + 24, its top on y 64.
  float pos[2] = {80.0f, 80.0f};
  float vel[2] = {0.0f, -5.0f};
  MoveWithTileCollision(blocked, vel, &grid, pos, kEnemy, true, true);
  EXPECT_EQ(vel[1], 0.0f);
}

TEST(ApplyMove, KeepsThreeDecimalsAndSnapsMarkedAxes) {
  float pos[2] = {10.0f, 20.0f};
  const float vel[2] = {0.12345f, -0.98765f};
  const uint8_t none[2] = {0, 0};
  ApplyMove(pos, vel, none);
  EXPECT_FLOAT_EQ(pos[0], 10.123f);
  EXPECT_FLOAT_EQ(pos[1], 19.012f);
  const uint8_t both[2] = {1, 1};
  ApplyMove(pos, vel, both);
  EXPECT_FLOAT_EQ(pos[0], 10.0f);
  EXPECT_FLOAT_EQ(pos[1], 18.0f);
  float negative[2] = {-1.0f, 0.0f};
  const float back[2] = {-0.5f, 0.0f};
  ApplyMove(negative, back, both);
  EXPECT_FLOAT_EQ(negative[0], -1.0f) << "toward zero";
}
