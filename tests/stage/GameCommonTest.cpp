// The stage's shared helpers: the world map, progress over the game-wide record, gauges, coordinates.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>

#include "CommParam.h"
#include "GameCommon.h"

namespace {

// Pins the stage helpers with tables of inputs and expected results, so nothing needs setting up
// beyond a record in memory. Two numberings run through the map and progress tests. Records hold
// the ordinary stages at 0-39 and the bosses at 40-44, while map positions put each boss straight
// after the eight stages of its world. The progress tests fill exit or friend lists by hand and
// read them back through those numberings. The gauge and coordinate tests work on plain numbers,
// and most coordinate tests share a vertical flip of 464 minus the screen row.
TEST(WorldMap, EveryNinthPositionIsTheBossOfItsWorld) {
  for (int32_t position = 0; position < kMapPositionCount; ++position) {
    // Position 10 is world 1, step 1, so stage 1 * 8 + 1 = 9 and no boss; position 17 is world 1,
    // step 8, so stage 41 and boss 1.
    const int32_t world = position / 9, step = position % 9;
    SCOPED_TRACE(position);
    if (step == 8) {
      EXPECT_EQ(GetStageIndexOfMapPos(position), 40 + world);
      EXPECT_EQ(GetBossIndexOfMapPos(position), world);
    } else {
      EXPECT_EQ(GetStageIndexOfMapPos(position), world * 8 + step);
      EXPECT_EQ(GetBossIndexOfMapPos(position), -1);
    }
  }
  // Off the map there is neither a stage nor a boss, even where the position would fall on a boss step.
  for (int32_t position : {-1, -10, 45, 53, INT32_MIN, INT32_MAX}) {
    // 53 is 5 * 9 + 8, a boss step by arithmetic alone, so the range has to be tested as well as
    // the remainder.
    EXPECT_EQ(GetStageIndexOfMapPos(position), -1) << position;
    EXPECT_EQ(GetBossIndexOfMapPos(position), -1) << position;
  }
}

TEST(WorldMap, SpecialSlotsRescuePointsAndGates) {
  const struct {
    int32_t stage, slot;
  } slots[] = {{3, 0}, {11, 1}, {19, 2}, {27, 3}, {4, -1}, {0, -1}, {40, -1}, {-1, -1}};
  // The four special stages lie eight apart, slot * 8 + 3; neither a boss record such as 40 nor a
  // negative index has a slot.
  for (const auto& c : slots) EXPECT_EQ(GetSpecialStageSlot(c.stage), c.slot) << c.stage;

  const struct {
    uint32_t id;
    int32_t points;
  } points[] = {{0, 25}, {14, 25}, {15, 12}, {17, 15}, {20, 14}, {28, 8}, {37, 16}, {39, 16},
                {40, 25}, {43, 22}, {48, 22}, {49, 25}, {50, 0}, {1000, 0}, {uint32_t(-1), 0}};
  // Ids are unsigned, so -1 arrives as a huge number and has to fall past the end of the table,
  // worth 0 points.
  for (const auto& c : points) EXPECT_EQ(GetFriendRescuePoints(c.id), c.points) << c.id;
  int32_t total = 0;
  for (uint32_t id = 0; id < kFriendCount; ++id) total += GetFriendRescuePoints(id);
  // The sum covers the ids that the table above leaves out.
  EXPECT_EQ(total, 900);

  const struct {
    int32_t gate, friends;
  } gates[] = {{0, 5}, {7, 40}, {8, 45}, {9, 48}, {10, 49}, {11, 50}, {12, 0}, {-1, 0}, {INT32_MAX, 0}};
  // The listed counts fit (gate + 1) * 5 up to gate 8 and then go 48, 49, 50; a gate outside 0-11
  // asks for no friends.
  for (const auto& c : gates) EXPECT_EQ(GetRequiredFriendCount(c.gate), c.friends) << c.gate;
}

// A record whose every stage has its exit entry, cleared or not.
std::unique_ptr<CommParamType> Record(bool allCleared) {
  auto comm = std::make_unique<CommParamType>();
  for (StageRecord& stage : comm->stages) {
    StageItem exit;
    exit.flag = allCleared ? 1 : 0;
    // Exactly one entry per stage, which is what lets the tests below index [0] directly.
    stage.lists[kListExit].push_back(exit);
  }
  return comm;
}

TEST(Progress, FirstUnclearedPositionFollowsMapOrder) {
  auto comm = Record(false);
  EXPECT_EQ(FindFirstUnclearedMapPos(comm.get()), 0);
  comm->stages[0].lists[kListExit][0].flag = 1;
  EXPECT_EQ(FindFirstUnclearedMapPos(comm.get()), 1);
  // Only the first entry of the exit list counts.
  StageItem later;
  later.flag = 1;
  comm->stages[1].lists[kListExit].push_back(later);
  // Stage 1 now holds the flags 0 and 1, and the 1 in second place does not clear it.
  EXPECT_EQ(FindFirstUnclearedMapPos(comm.get()), 1);

  const struct {
    int32_t unclearedRecord, position;
  } cases[] = {{-1, 44}, {44, 44}, {40, 8}, {8, 9}, {41, 17}, {39, 43}, {20, 22}};
  // Record 20 is world 2, step 4, so position 2 * 9 + 4 = 22; boss record 41 is position 1 * 9 + 8
  // = 17. With everything cleared (-1) the answer stays on the last position, 44, the same as when
  // only the last boss is left.
  for (const auto& c : cases) {
    auto all = Record(true);
    if (c.unclearedRecord >= 0) all->stages[c.unclearedRecord].lists[kListExit][0].flag = 0;
    EXPECT_EQ(FindFirstUnclearedMapPos(all.get()), c.position) << c.unclearedRecord;
  }

  // A stage without any exit entry (its information never read) has not been cleared.
  auto missing = Record(true);
  missing->stages[42].lists[kListExit].clear();
  // Record 42 is the boss of world 2, at position 2 * 9 + 8 = 26. Its list is empty, so the search
  // must not read a first entry unchecked.
  EXPECT_EQ(FindFirstUnclearedMapPos(missing.get()), 26);
  CommParamType empty;
  EXPECT_EQ(FindFirstUnclearedMapPos(&empty), 0);
}

TEST(Progress, RescuedFriendsAreCountedOverEveryStage) {
  CommParamType comm;
  EXPECT_EQ(CountRescuedFriends(&comm), 0);
  auto add = [&](int32_t stage, int32_t list, uint8_t flag) {
    StageItem item;
    item.flag = flag;
    comm.stages[stage].lists[list].push_back(item);
  };
  add(0, kListFriends, 1);
  add(0, kListFriends, 0);
  add(0, kListFriends, 2);  // any non-zero flag is rescued
  add(17, kListFriends, 1);
  add(44, kListFriends, 1);
  add(44, kListFriends, 0);
  // Taken items of other lists are not friends.
  add(5, kListPictures, 1);
  add(5, kListHpUp, 1);
  add(5, kListExit, 1);
  // Four: the flags 1 and 2 in stage 0, and one each in stages 17 and 44.
  EXPECT_EQ(CountRescuedFriends(&comm), 4);
}

TEST(Gauge, ScaleIsTheClampedRatioOfAThirtyTwoPixelBar) {
  const struct {
    int32_t value, max, length;
    float ratio, scale;
  } cases[] = {
      {50, 100, 64, 0.5f, 1.0f},      {0, 0, 64, 1.0f, 2.0f},        {7, -3, 32, 1.0f, 1.0f},
      {0, 100, 32, 0.0f, 0.0f},       {-5, 100, 32, 0.0f, 0.0f},     {100, 100, 32, 1.0f, 1.0f},
      {150, 100, 174, 1.0f, 5.4375f}, {1, 4, 56, 0.25f, 0.4375f},    {250, 1000, 77, 0.25f, 0.6015625f},
  };
  // The scale is ratio * length / 32: 1 of 4 on a length of 56 gives 0.25 * 56 / 32 = 0.4375. The
  // ratio is held to 0-1, so 150 of 100 counts as 1, and a maximum of zero or less gives a full
  // bar instead of a division.
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a ratio left unwritten shows up.
    float ratio = -1.0f;
    EXPECT_FLOAT_EQ(CalcGaugeScale(&ratio, c.value, c.max, c.length), c.scale) << c.value << "/" << c.max;
    EXPECT_FLOAT_EQ(ratio, c.ratio) << c.value << "/" << c.max;
    // The ratio output is optional; the scale must not depend on it.
    EXPECT_FLOAT_EQ(CalcGaugeScale(nullptr, c.value, c.max, c.length), c.scale);
  }
}

TEST(Gauge, ColoursByRowAndNoneOutsideTheTable) {
  const float expected[3][4] = {
      {32 / 255.0f, 0.8f, 32 / 255.0f, 1.0f}, {1.0f, 1.0f, 32 / 255.0f, 1.0f}, {128 / 255.0f, 0.0f, 0.0f, 1.0f}};
  for (int32_t row = 0; row < 3; ++row) {
    float colour[4] = {-1, -1, -1, -1};
    GetGaugeColor(colour, row);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(colour[i], expected[row][i]) << row << "," << i;
  }
  for (int32_t row : {-1, 3, INT32_MAX}) {
    float colour[4] = {0.25f, 0.5f, 0.75f, 0.125f};
    // A row outside the table leaves the caller's colour as it was.
    GetGaugeColor(colour, row);
    EXPECT_EQ(colour[0], 0.25f);
    EXPECT_EQ(colour[3], 0.125f);
  }
}

TEST(Coordinates, TilesAndSpriteSpace) {
  float out[2];
  const struct {
    int32_t column, row;
    float x, y;
  } tiles[] = {{0, 0, 16, 16}, {2, 3, 80, 112}, {-1, 0, -16, 16}};
  for (const auto& t : tiles) {
    // Gives the centre of a 32-pixel tile: column 2 is 2 * 32 + 16 = 80, and column -1 is -16.
    TileToWorld(out, t.column, t.row);
    EXPECT_EQ(out[0], t.x);
    EXPECT_EQ(out[1], t.y);
  }

  // The bottom of the view (screen row 464, the centre of its last tile row) is sprite row 0.
  const float bottom[2] = {100, 464};
  ScreenToSpritePos(out, bottom);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[1], 0);

  const float world[2] = {1000, 300}, scroll[2] = {900, 64};
  WorldToSpritePos(out, world, scroll);
  EXPECT_EQ(out[0], 100);
  // The scroll comes off first, 300 - 64 = 236, and then the row is flipped: 480 - 236 - 16 = 228.
  EXPECT_EQ(out[1], 480 - 236 - 16);
}

TEST(Coordinates, SpritePositionWithTheScrollAsOffsetGivesTheWorldPositionBack) {
  const float points[][2] = {{0, 0}, {16, 464}, {1234.5f, 77.25f}, {-40, 900}};
  const float scrolls[][2] = {{0, 0}, {640, 32}, {3000.5f, 1024}};
  for (const auto& p : points) {
    for (const auto& s : scrolls) {
      float sprite[2], back[2];
      WorldToSpritePos(sprite, p, s);
      // The flip undoes itself once the scroll is added back: row 77.25 with scroll 32 becomes 464
      // - 45.25 = 418.75, and 464 - 418.75 + 32 is 77.25 again.
      ScreenToSpritePosOffset(back, sprite, s);
      EXPECT_FLOAT_EQ(back[0], p[0]);
      EXPECT_FLOAT_EQ(back[1], p[1]);
    }
  }
}

TEST(Coordinates, ReachCountsATileBeyondTheRadiusInclusively) {
  const struct {
    float a[2], b[2], r;
    bool within;
  } cases[] = {
      {{0, 0}, {40, 0}, 8, true},        {{0, 0}, {40.01f, 0}, 8, false},   {{10, 10}, {34, 42}, 8, true},
      {{10, 10}, {34, 42.1f}, 8, false}, {{5, 5}, {5, 37}, 0, true},        {{5, 5}, {5, 5}, -32, true},
      {{-100, 50}, {-100, 10}, 8, true},
  };
  // The limit is r + 32, measured in a straight line: (10, 10) to (34, 42) is 24 across and 32
  // down, exactly 40, and still within a radius of 8. A radius of -32 leaves a limit of 0, which
  // the same point meets.
  for (const auto& c : cases) {
    EXPECT_EQ(IsWithinReach(c.a, c.b, c.r), c.within) << c.b[0] << "," << c.b[1] << " r " << c.r;
  }
}

// Corners go left side first, then right, each top before bottom, so they do not run round the
// outline. Rows grow upwards in sprite space, so callers pass a top larger than the bottom.
HitQuad Quad(float left, float top, float right, float bottom) {
  return HitQuad{{{left, top}, {left, bottom}, {right, top}, {right, bottom}}, nullptr};
}

TEST(Coordinates, CentreOfHitQuadsInWorldSpace) {
  const float scroll[2] = {200, 40};
  float out[2];
  const std::vector<HitQuad> one = {Quad(10, 400, 30, 380)};
  EXPECT_EQ(HitQuadCount(one), 1);
  HitQuadsCentreToSprite(out, one, scroll);
  EXPECT_FLOAT_EQ(out[0], 220);
  // The quad's centre row is 390, so 480 - 390 - 16 + 40 = 114 in the world.
  EXPECT_FLOAT_EQ(out[1], 480 - 390 - 16 + 40);

  // The mean of the centres, not of the bounding box: a small quad weighs as much as a large one.
  const std::vector<HitQuad> two = {Quad(0, 100, 100, 0), Quad(200, 210, 210, 200)};
  EXPECT_EQ(HitQuadCount(two), 2);
  HitQuadsCentreToSprite(out, two, scroll);
  // The centres are (50, 50) and (205, 205), with a mean of 127.5; the box around both would give
  // 105.
  EXPECT_FLOAT_EQ(out[0], 127.5f + 200);
  EXPECT_FLOAT_EQ(out[1], 480 - 127.5f - 16 + 40);
  EXPECT_EQ(HitQuadCount({}), 0);
}

TEST(Names, FriendImages) {
  std::string name = "old";
  // The text is replaced, not appended to, and the same pointer comes back so that the call can be
  // nested.
  EXPECT_EQ(MakeFriendImageName(&name, 7, true), &name);
  EXPECT_EQ(name, "__FRIEND_IMAGE_ST_07__");
  MakeFriendImageName(&name, 42, false);
  EXPECT_EQ(name, "__FRIEND_IMAGE_F_42__");
  MakeFriendImageName(&name, 0, false);
  EXPECT_EQ(name, "__FRIEND_IMAGE_F_00__");
}

}  // namespace
