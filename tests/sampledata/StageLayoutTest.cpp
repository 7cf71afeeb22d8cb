// The builder's checks of the capsules: the enemies that never leave their column against the capsules'
// switches, and solid cells and other capsules crossing a capsule, on a small stage of one capsule on the
// ground, and on every sample stage; the check that keeps a flier out of solid cells; and the check that
// every enemy a stage places has its images loaded there, which admits Pemsa's helpers on Pemsa's stage only;
// and the check that a swing of the sword from where a player gets meets every HP and SP block.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "Banks.h"
#include "StageLayout.h"

namespace {
const uint32_t kColumns = 20, kRows = 16, kFloorRow = 13;
const uint16_t kCapsuleColumn = 4;
enum : int { kGreenFrog = 0, kStalk = 1, kKeyFrog = 3, kWorm = 7 };

struct PenCase {
  const char* what;
  int kind;
  uint32_t column;
  bool walled;          // enemy-only walls in the columns either side of it
  const char* refusal;  // a part of the check's failure, or null when the stage passes
};

// A stage of solid ground with one dance capsule standing on it at kCapsuleColumn.
struct GroundStage {
  GroundStage() {
    map.width = kColumns;
    map.height = kRows;
    map.layers.assign(5, std::vector<uint16_t>(size_t(kColumns) * kRows, 0));
    for (uint32_t r = kFloorRow; r < kRows; ++r)
      for (uint32_t col = 0; col < kColumns; ++col) At(4, col, r) = 1;
    stage.lists[kListDance].push_back({0, 0, kCapsuleColumn, uint16_t(kFloorRow - 1)});
  }
  uint16_t& At(int layer, uint32_t column, uint32_t row) { return map.layers[size_t(layer)][row * kColumns + column]; }
  void Fill(uint32_t column, uint32_t row, uint32_t width) {
    for (uint32_t c = column; c < column + width; ++c) At(4, c, row) = 1;
  }
  NmpcImage map;
  StageRecord stage;
};

// The check's failure; empty if it passes.
template <typename Check>
std::string Refusal(Check check) {
  try {
    check();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

// The pen check's failure for the ground capsule and the enemy of the case.
std::string Refusal(const PenCase& c) {
  GroundStage g;
  g.At(2, c.column, kFloorRow - 1) = uint16_t(kSampleFirstEnemyCell + c.kind);
  if (c.walled) g.At(4, c.column - 1, kFloorRow - 1) = g.At(4, c.column + 1, kFloorRow - 1) = 2;
  return Refusal([&g] { CheckPensClearOfSwitches(0, g.stage, g.map); });
}

void ExpectRefusal(const std::string& refusal, const char* expected, const char* what) {
  if (expected) {
    EXPECT_NE(refusal.find(expected), std::string::npos) << what << ": " << refusal;
  } else {
    EXPECT_EQ(refusal, "") << what;
  }
}
}  // namespace

TEST(SampleStageLayout, AnEnemyKeptInItsColumnStandsOutOfReachOfASwitchAndWithinTheSwordsFromIt) {
  const PenCase cases[] = {
      {"a frog penned right of the switch", kKeyFrog, kCapsuleColumn + 2, true, "within reach"},
      {"a frog penned beyond a free column", kKeyFrog, kCapsuleColumn + 3, true, nullptr},
      {"a frog penned two columns beyond", kKeyFrog, kCapsuleColumn + 4, true, "out of the sword's reach"},
      {"a frog free to walk, right of the switch", kKeyFrog, kCapsuleColumn + 2, false, nullptr},
      {"a stalk standing on the switch", kStalk, kCapsuleColumn + 1, false, "within reach"},
      {"a stalk standing in the free column after it", kStalk, kCapsuleColumn + 3, false, "within reach"},
      {"a stalk standing a column further", kStalk, kCapsuleColumn + 4, false, nullptr},
      {"a stalk behind the capsule", kStalk, kCapsuleColumn - 2, false, nullptr},
  };
  for (const PenCase& c : cases) ExpectRefusal(Refusal(c), c.refusal, c.what);
}

// The capsule's pod fills its column and the one left of it, its switch the one right of it, from its row
// up three more: a solid cell there, or another capsule's, hides what the player comes for.
TEST(SampleStageLayout, NoSolidCellOrOtherCapsuleCrossesACapsule) {
  const int32_t row = kFloorRow - 1;
  struct CellCase {
    const char* what;
    int32_t column, row;  // a solid cell, relative to the capsule's cell
    const char* refusal;
  };
  const CellCase cells[] = {
      {"a block in the capsule's cell", 0, 0, "crossed by the solid cell"},
      {"a ledge through the pod's dome", -1, -3, "crossed by the solid cell"},
      {"a block on the switch", 1, -1, "crossed by the solid cell"},
      {"a ledge just over the dome", 0, -4, nullptr},
      {"a wall beside the pod's pedestal", -2, 0, nullptr},
      {"a wall right of the switch", 2, 0, nullptr},
  };
  for (const CellCase& c : cells) {
    GroundStage g;
    g.At(4, uint32_t(kCapsuleColumn + c.column), uint32_t(row + c.row)) = 1;
    ExpectRefusal(Refusal([&g] { CheckCapsulesClear(0, g.stage, g.map); }), c.refusal, c.what);
  }
  // Enemy-only walls are not drawn.
  GroundStage pen;
  pen.At(4, kCapsuleColumn + 1, row) = 2;
  EXPECT_EQ(Refusal([&pen] { CheckCapsulesClear(0, pen.stage, pen.map); }), "");

  struct NeighbourCase {
    const char* what;
    int32_t column, row;  // a friend capsule, relative to the capsule
    const char* refusal;
  };
  const NeighbourCase neighbours[] = {
      {"a friend capsule on the switch's column", 2, 0, "stands in another capsule"},
      {"a friend capsule two rows up, in the pod", 0, 2, "stands in another capsule"},
      {"a friend capsule a column beyond the switch", 3, 0, nullptr},
  };
  for (const NeighbourCase& c : neighbours) {
    GroundStage g;
    g.stage.lists[kListFriends].push_back({0, 0, uint16_t(kCapsuleColumn + c.column), uint16_t(row - c.row)});
    ExpectRefusal(Refusal([&g] { CheckCapsulesClear(0, g.stage, g.map); }), c.refusal, c.what);
  }
}

TEST(SampleStageLayout, EverySampleStageKeepsItsCapsulesClearAndWithinReach) {
  for (int i = 0; i < kStageRecordCount; ++i) {
    const StageRecord stage = MakeSampleStage(i);
    const NmpcImage map = MakeSampleMap(i);
    EXPECT_NO_THROW(CheckPensClearOfSwitches(i, stage, map)) << "stage " << i;
    EXPECT_NO_THROW(CheckCapsulesClear(i, stage, map)) << "stage " << i;
    EXPECT_NO_THROW(CheckCapsulesReachable(i, stage, map)) << "stage " << i;
    EXPECT_NO_THROW(CheckDanceKeysPenned(i, stage, map)) << "stage " << i;
    EXPECT_NO_THROW(CheckEnemiesClearOfLowLedges(i, map)) << "stage " << i;
    EXPECT_NO_THROW(CheckPensApart(i, map)) << "stage " << i;
    EXPECT_NO_THROW(CheckFliersClear(i, map)) << "stage " << i;
    EXPECT_NO_THROW(CheckBlocksStruck(i, stage, map)) << "stage " << i;
  }
}

// An HP block hangs where a swing of the sword meets it: from the ground, standing or up a held jump (its
// swing reaches 40 pixels over the feet, the jump lifts them 113), or from a ledge that a jump gets onto.
TEST(SampleStageLayout, ABlockIsRefusedUnlessASwingFromAFootholdAPlayerReachesMeetsIt) {
  struct BlockCase {
    const char* what;
    uint32_t row;       // the block's, over column kBlockColumn
    uint32_t ledgeRow;  // a ledge of three chips under it (0: none)
    bool slab;          // a slab at row 9 from the start on, no jump gets onto it and under it the jump is cut short
    const char* refusal;
  };
  const uint32_t kBlockColumn = 8;
  const BlockCase cases[] = {
      {"a chip over a standing player's head", kFloorRow - 3, 0, false, nullptr},
      {"at the top of a held jump's swing", kFloorRow - 5, 0, false, nullptr},
      {"a chip higher", kFloorRow - 6, 0, false, "no swing"},
      {"where the blocks hung over the ground", 5, 0, false, "no swing"},
      {"over a ledge a jump gets onto", 5, kFloorRow - 3, false, nullptr},
      {"over a ledge no jump gets onto", 5, kFloorRow - 4, false, "no swing"},
      {"over a slab, at the top of a held jump's swing", kFloorRow - 5, 0, true, "no swing"},
  };
  for (const BlockCase& c : cases) {
    GroundStage g;
    g.At(2, 1, kFloorRow - 1) = kSampleStartCell;
    if (c.ledgeRow) g.Fill(kBlockColumn - 1, c.ledgeRow, 3);
    if (c.slab) g.Fill(1, kFloorRow - 4, kColumns - 2);
    g.stage.lists[kListHpUp].push_back({0, 0, uint16_t(kBlockColumn), uint16_t(c.row)});
    ExpectRefusal(Refusal([&g] { CheckBlocksStruck(1, g.stage, g.map); }), c.refusal, c.what);
  }
}

// Keys are lost with a life, so every dance capsule needs a frog that always drops a key penned where the
// player gets to: one free to walk, one that drops anything else, or one on a ledge no jump reaches does
// not count.
TEST(SampleStageLayout, EveryDanceCapsuleHasAPennedKeyFrogWithinReach) {
  struct KeyCase {
    const char* what;
    int kind;
    bool walled;
    uint32_t floorRow;  // the row of the solid cell it stands on
    const char* refusal;
  };
  const KeyCase cases[] = {
      {"a key frog penned on the ground", kKeyFrog, true, kFloorRow, nullptr},
      {"no frog", -1, false, kFloorRow, "0 pens"},
      {"a key frog free to walk", kKeyFrog, false, kFloorRow, "0 pens"},
      {"a green frog penned", kGreenFrog, true, kFloorRow, "0 pens"},
      {"a key frog penned on a ledge a jump reaches", kKeyFrog, true, kFloorRow - 3, nullptr},
      {"a key frog penned on a ledge no jump reaches", kKeyFrog, true, kFloorRow - 4, "0 pens"},
  };
  const uint32_t column = kCapsuleColumn + 6;
  for (const KeyCase& c : cases) {
    GroundStage g;
    g.At(2, 1, kFloorRow - 1) = kSampleStartCell;
    if (c.floorRow != kFloorRow) g.At(4, column, c.floorRow) = 1;
    const uint32_t row = c.floorRow - 1;
    if (c.kind >= 0) g.At(2, column, row) = uint16_t(kSampleFirstEnemyCell + c.kind);
    if (c.walled) g.At(4, column - 1, row) = g.At(4, column + 1, row) = 2;
    ExpectRefusal(Refusal([&g] { CheckDanceKeysPenned(1, g.stage, g.map); }), c.refusal, c.what);
  }
  // Six dance capsules need six pens.
  GroundStage six;
  six.At(2, 1, kFloorRow - 1) = kSampleStartCell;
  for (int k = 1; k < 6; ++k) six.stage.lists[kListDance].push_back({0, 0, uint16_t(kCapsuleColumn), uint16_t(5)});
  for (uint32_t pen = 8; pen < 8 + 2 * 5; pen += 2) {
    six.At(2, pen, kFloorRow - 1) = uint16_t(kSampleFirstEnemyCell + kKeyFrog);
    six.At(4, pen - 1, kFloorRow - 1) = six.At(4, pen + 1, kFloorRow - 1) = 2;
  }
  ExpectRefusal(Refusal([&six] { CheckDanceKeysPenned(1, six.stage, six.map); }), "5 pens",
                "five pens for six dance capsules");
  six.At(2, 18, kFloorRow - 1) = uint16_t(kSampleFirstEnemyCell + kKeyFrog);
  six.At(4, 19, kFloorRow - 1) = 2;
  ExpectRefusal(Refusal([&six] { CheckDanceKeysPenned(1, six.stage, six.map); }), nullptr, "six pens");
}

// Under a ledge a jump does nothing: the room from an enemy's floor up to the ledge must hold the enemy
// (a frog 26 pixels high, a stalk 64) and the player (60) together, in every column the enemy's body
// covers.
TEST(SampleStageLayout, NoEnemyStandsUnderALedgeTooLowToJumpOverIt) {
  struct LedgeCase {
    const char* what;
    int kind;
    int32_t column;  // of the ledge, relative to the enemy
    uint32_t above;  // chips of room between the floor and the ledge
    const char* refusal;
  };
  const LedgeCase cases[] = {
      {"a stalk two chips under a ledge", kStalk, 0, 2, "too low to jump over it (124)"},
      {"a stalk three chips under a ledge", kStalk, 0, 3, "96 pixels over its floor"},
      {"a stalk four chips under a ledge", kStalk, 0, 4, nullptr},
      {"a frog two chips under a ledge", kKeyFrog, 0, 2, "too low to jump over it (86)"},
      {"a frog three chips under a ledge", kKeyFrog, 0, 3, nullptr},
      {"a stalk beside a low ledge", kStalk, 1, 2, nullptr},
  };
  const uint32_t enemy = 10;
  for (const LedgeCase& c : cases) {
    GroundStage g;
    g.At(2, enemy, kFloorRow - 1) = uint16_t(kSampleFirstEnemyCell + c.kind);
    g.At(4, uint32_t(int32_t(enemy) + c.column), kFloorRow - 1 - c.above) = 1;
    ExpectRefusal(Refusal([&g] { CheckEnemiesClearOfLowLedges(1, g.map); }), c.refusal, c.what);
  }
}

// A worm meets only enemy walls and the map's edges: whatever else lies where it can fly, it flies into.
TEST(SampleStageLayout, AFlierIsRefusedUnlessEnemyWallsKeepItOutOfSolidCells) {
  const uint32_t column = 10, row = kFloorRow - 2;
  struct FlierCase {
    const char* what;
    bool penned;           // enemy walls around the two rows over the ground, two columns either side
    int32_t solidColumn;   // a solid cell in row - 1 at this column, relative to the worm (0: none)
    const char* refusal;
  };
  const FlierCase cases[] = {
      {"a worm over open ground", false, 0, "can fly into the solid cell"},
      {"a penned worm", true, 0, nullptr},
      {"a penned worm under a ledge through its pen", true, 1, "can fly into the solid cell (11, 10)"},
      {"a penned worm, a ledge beyond its wall", true, 4, nullptr},
  };
  for (const FlierCase& c : cases) {
    GroundStage g;
    g.At(2, column, row) = uint16_t(kSampleFirstEnemyCell + kWorm);
    if (c.penned) {
      for (uint32_t x = column - 2; x <= column + 2; ++x) g.At(4, x, row - 2) = g.At(4, x, row + 1) = 2;
      for (uint32_t y = row - 1; y <= row; ++y) g.At(4, column - 3, y) = g.At(4, column + 3, y) = 2;
    }
    if (c.solidColumn) g.At(4, uint32_t(int32_t(column) + c.solidColumn), row - 1) = 1;
    ExpectRefusal(Refusal([&g] { CheckFliersClear(0, g.map); }), c.refusal, c.what);
  }
  // Walls up to the map's top without a roof: above the map nothing stops it, and it comes down beyond them.
  GroundStage g;
  g.At(2, column, row) = uint16_t(kSampleFirstEnemyCell + kWorm);
  for (uint32_t x = column - 2; x <= column + 2; ++x) g.At(4, x, row + 1) = 2;
  for (uint32_t y = 0; y <= row; ++y) g.At(4, column - 3, y) = g.At(4, column + 3, y) = 2;
  ExpectRefusal(Refusal([&g] { CheckFliersClear(0, g.map); }), "can fly into the solid cell",
                "walls open at the map's top");
}

TEST(SampleStageLayout, AnEnemyStandsOnlyOnStagesThatLoadItsImagesPemsasHelpersOnPemsasStage) {
  struct ImageCase {
    int stage;
    int kind;
    const char* refusal;
  };
  const ImageCase cases[] = {
      {0, kKeyFrog, nullptr},  {41, kKeyFrog, nullptr},          {41, 36, nullptr},
      {41, 37, nullptr},       {40, 36, "GM_BOSS_PEMSAWING_Z1"}, {0, 37, "GM_BOSS_PEMSAWING_Z2"},
      {42, 37, "no asset table"},
  };
  for (const ImageCase& c : cases) {
    GroundStage g;
    g.At(2, 10, kFloorRow - 1) = uint16_t(kSampleFirstEnemyCell + c.kind);
    const std::string what = "kind " + std::to_string(c.kind) + " on stage " + std::to_string(c.stage);
    ExpectRefusal(Refusal([&] { CheckStageEnemiesHaveImages(c.stage, g.map); }), c.refusal, what.c_str());
  }
}

// Penned frogs a column or two apart are one long trap: jumping one lands on the next.
TEST(SampleStageLayout, EnemiesKeptInTheirColumnsStandApart) {
  struct ApartCase {
    const char* what;
    uint32_t second;  // the column of a second penned frog (the first stands at 8)
    uint32_t row;     // of the second
    const char* refusal;
  };
  const ApartCase cases[] = {
      {"two columns apart", 10, kFloorRow - 1, "(8, 12) and (10, 12) stand fewer than 4 columns apart"},
      {"three columns apart", 11, kFloorRow - 1, "fewer than 4 columns apart"},
      {"four columns apart", 12, kFloorRow - 1, nullptr},
      {"one over the other", 9, kFloorRow - 4, nullptr},
  };
  for (const ApartCase& c : cases) {
    GroundStage g;
    if (c.row != kFloorRow - 1) g.At(4, c.second, c.row + 1) = 1;
    for (const auto& [column, row] : {std::pair<uint32_t, uint32_t>{8, kFloorRow - 1}, {c.second, c.row}}) {
      g.At(2, column, row) = uint16_t(kSampleFirstEnemyCell + kKeyFrog);
      g.At(4, column - 1, row) = g.At(4, column + 1, row) = 2;
    }
    ExpectRefusal(Refusal([&g] { CheckPensApart(1, g.map); }), c.refusal, c.what);
  }
}

// A cloud drawn on the ground, where enemies stand, looks like the smoke an enemy comes in.
TEST(SampleStageLayout, NoCloudHangsWhereEnemiesStand) {
  for (int i = 0; i < kStageRecordCount; ++i) {
    const NmpcImage map = MakeSampleMap(i);
    for (uint32_t r = kFloorRow - 2; r < kFloorRow; ++r)
      for (uint32_t c = 0; c < map.width; ++c)
        EXPECT_NE(map.layers[0][r * map.width + c], kBackCloud) << "stage " << i << " at (" << c << ", " << r << ")";
  }
}
