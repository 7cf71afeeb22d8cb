#include "StageLayout.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "AssetTables.h"
#include "Banks.h"
#include "EnemyTables.h"
#include "GameBalance.h"

namespace {
const uint32_t kNormalColumns = 64, kNormalRows = 16;
const uint32_t kBossColumns = 32, kBossRows = 15;
const uint32_t kFloorRow = 13;  // the top row of the ground; standing objects are in row 12
const uint32_t kCloudRowsAbove = 8;  // clouds only above a ledge's height
// Pits through the ground of normal stages, each two columns wide, guarded by enemy-only walls.
const uint32_t kPits[2] = {22, 35};
const uint32_t kStepColumn = 52;  // a wall two chips high
// A held jump lifts the player's feet 113 pixels: onto a chip three rows higher at most.
const int32_t kJumpRise = 113;
const uint32_t kJumpChips = 3;
// Each world's boss (Tovel, Pemsa, Lurra, Zelko, Ardun) and its tile, all on the first screen, which is
// all their moves use, in sight of the player's start: the fliers in the air, Lurra and Ardun on the floor.
struct BossPlace {
  uint16_t kind, column, row;
};
const BossPlace kBossPlaces[5] = {{34, 16, 8}, {35, 14, 6}, {60, 14, 11}, {61, 14, 7}, {62, 14, 12}};
// Pemsa's two helpers walk the floor of its arena, each on a stretch of its own between walls only enemies
// meet: the small one the middle, where the player fights, clear of the start; the tall one, which no jump
// clears and which is back the moment it is beaten, by the far wall, out of the fight's way.
const int kPemsaWorld = 1;
const BossPlace kPemsaHelpers[2] = {{36, 12, kFloorRow - 1}, {37, 27, kFloorRow - 1}};
const uint32_t kPemsaHelperWalls[2] = {5, 23};

// The enemies of a normal stage, all on the ground (the worms in pens over it, below), by the stage's place
// in its world (0-7). The first stage of each world has one stalk, after the first pit; the frogs that
// always drop a key stand in pens after its capsules (below).
enum : uint16_t { kGreenFrog = 0, kStalk = 1, kRedFrog = 2, kKeyFrog = 3, kWorm = 7 };
struct EnemyPlace {
  uint16_t kind, column;
  int fromStage;   // the first stage of the world (0-7) that places it
  int untilStage;  // the last one
};
const EnemyPlace kFirstStageEnemies[] = {{kStalk, 28, 0, 0}};
// The later stages keep their enemies clear of their low ledges (the platforms under the dance capsules
// of row 9 and the steps): not only is there room over each to jump over it (CheckEnemiesClearOfLowLedges),
// there is over the chip either side too, where the jump rises and comes down. A pen of a frog that always
// drops a key stands on every stretch, six in all, one for each dance capsule, at least three free columns
// apart, so that the player meets one frog at a time and has ground to stand on before the next; the frogs
// come back to their pens for the keys of the HP capsule and the friends. A worm flies over the second pit,
// and as the world goes on walkers join beyond the step, a green frog, then a red one. (The stretches leave
// no room for a stalk: one comes back where it fell, on top of a player striking the pen beside it.)
const EnemyPlace kLaterStageEnemies[] = {
    {kKeyFrog, 14, 1, 7}, {kKeyFrog, 18, 1, 7}, {kKeyFrog, 32, 1, 7},   {kKeyFrog, 46, 1, 7},
    {kKeyFrog, 51, 1, 7}, {kKeyFrog, 59, 1, 7}, {kWorm, 35, 1, 7},      {kGreenFrog, 53, 4, 5},
    {kRedFrog, 53, 6, 7},
};

// A worm flies through every cell but the walls only enemies meet, bouncing off those and the map's edges
// alone: left free it would dive into the ground. So each flier placed on the ground is lifted into the air
// over its place, at a player's head height, and penned there by such walls, which the player walks
// through: a pen two rows high over the ground row and kFlierPenHalf columns either side of the flier.
const uint32_t kFlierPenHalf = 2;
const uint32_t kFlierPenTop = kFloorRow - 3, kFlierPenBottom = kFloorRow - 2;

// The first stage of each world has all its capsules on the ground, where a new player meets them running
// right: three dance capsules on the first stretch, one on the second, two more and the HP capsule on the
// third. Each of the dance and HP capsules is followed by its switch, a free column where the player
// stands and strikes, and the pen of a frog that always drops a key, walled on both sides by walls only
// enemies meet: the frog never leaves its column, so its key lies in reach and it comes back there, and
// the next capsule stands five columns on. The save point stands before the stalk, clear of the capsule.
// A picture capsule stands on a ledge over the save point. The other stages raise their dance capsules
// on ledges, with their HP capsule on the ground of the third stretch, their picture capsule on a ledge
// after the start and their save point between the two low ledges after the first pit, where no pen is.
const uint16_t kGroundDanceColumns[kDanceCapsules] = {4, 9, 14, 30, 38, 43};
const uint16_t kGroundSavePointColumn = 25, kRaisedSavePointColumn = 26;
const uint16_t kPenAfterCapsule = 3;  // columns from a capsule to its frog's pen
const uint16_t kHpCapsuleColumn = 48;
const uint16_t kGroundPictureColumn = 26, kRaisedPictureColumn = 4, kPictureRow = 9;
// The HP and SP blocks hang in the air where a player strikes them from the ground or a ledge, one of
// each a stage: the HUD shows a kind taken once one block of it is, the stage menu once all are, and with
// two the two disagreed. On the first stage of each world both hang over the start, a chip above a
// standing player's head, where a new player meets them first: a jump and a swing, or a swing upward,
// strikes them. The later stages hang their HP block there too and their SP block two chips over the step
// that leads to the first high dance capsule, struck by a jump and a swing from the step. kFrontHpBlock
// and kFrontSpBlock paint them on the map.
const uint16_t kBlockRow = kFloorRow - 3;
const uint16_t kHpBlockColumn = 1, kGroundSpBlockColumn = 2;
const uint16_t kRaisedSpBlockColumn = 12, kRaisedSpBlockRow = kFloorRow - 6;
// Every stage's friends stand on the ground, where no ledge crosses them: beyond the step and by the far
// wall, and a third, where a stage has one, at the end of the first stretch.
const uint16_t kFriendColumns[3] = {54, 61, 20};

StageItem Cell(int column, int row, uint8_t value = 0) { return {value, 0, uint16_t(column), uint16_t(row)}; }

const int kCapsuleLists[] = {kListDance, kListFriends, kListHpCapsules, kListPictures};

bool IsBoss(int index) { return index >= 40; }

bool IsFlierCell(uint16_t value) {
  return value >= kSampleFirstEnemyCell && value < kSampleFirstEnemyCell + kObjectKindCount &&
         EnemyCtrlClassOfKind(value - kSampleFirstEnemyCell) == ENEMY_CTRL_TYPE_B;
}

class MapDraft {
 public:
  MapDraft(uint32_t columns, uint32_t rows) {
    map.width = columns;
    map.height = rows;
    map.sheetWidth = map.sheetHeight = kChipSheetSize;
    map.chipWidth = map.chipHeight = 32;
    map.layers.assign(5, std::vector<uint16_t>(size_t(columns) * rows, 0));
  }
  uint16_t& At(int layer, uint32_t column, uint32_t row) { return map.layers[size_t(layer)][row * map.width + column]; }
  void Solid(uint32_t column, uint32_t row) { At(4, column, row) = 1; }
  void Fill(uint32_t column, uint32_t row, uint32_t w, uint32_t h) {
    for (uint32_t r = row; r < row + h; ++r) {
      for (uint32_t c = column; c < column + w; ++c) Solid(c, r);
    }
  }
  // The chips follow the collision: ground on top of the floor, earth below it, blocks above it (walls and
  // platforms); the back layer shows rock behind solid cells and a cloud here and there high in the sky,
  // none near the ground, where a white puff reads as an enemy's smoke.
  void Paint() {
    for (uint32_t r = 0; r < map.height; ++r) {
      for (uint32_t c = 0; c < map.width; ++c) {
        const bool solid = At(4, c, r) == 1;
        const bool top = r == 0 || At(4, c, r - 1) != 1;
        At(0, c, r) = solid ? kBackRock : (r % 5 == 2 && r < kCloudRowsAbove && c % 7 == 3 ? kBackCloud : kBackSky);
        At(1, c, r) = !solid ? kFrontEmpty : r < kFloorRow ? kFrontBlock : top ? kFrontGround : kFrontEarth;
      }
    }
  }
  // Lifts every flier on the ground row into its pen (above). A pen wall left solid, as a pen crossing a
  // ledge would be, is refused by CheckFliersClear.
  void PenFliers(int index) {
    for (uint32_t c = 0; c < map.width; ++c) {
      const uint16_t v = At(2, c, kFloorRow - 1);
      if (!IsFlierCell(v)) continue;
      if (c < kFlierPenHalf + 1 || c + kFlierPenHalf + 1 >= map.width) {
        Fail("stage " + std::to_string(index) + ": the flier at column " + std::to_string(c) +
             " has no room for its pen");
      }
      At(2, c, kFloorRow - 1) = 0;
      At(2, c, kFlierPenBottom) = v;
      for (uint32_t x = c - kFlierPenHalf; x <= c + kFlierPenHalf; ++x) {
        EnemyWall(x, kFlierPenTop - 1);
        EnemyWall(x, kFlierPenBottom + 1);
      }
      for (uint32_t y = kFlierPenTop; y <= kFlierPenBottom; ++y) {
        EnemyWall(c - kFlierPenHalf - 1, y);
        EnemyWall(c + kFlierPenHalf + 1, y);
      }
    }
  }
  NmpcImage map;

 private:
  void EnemyWall(uint32_t column, uint32_t row) {
    if (At(4, column, row) == 0) At(4, column, row) = 2;
  }
};

NmpcImage MakeNormalMap(int index, const StageRecord& stage) {
  MapDraft d(kNormalColumns, kNormalRows);
  d.Fill(0, kFloorRow, kNormalColumns, kNormalRows - kFloorRow);
  d.Fill(0, 0, 1, kFloorRow);
  d.Fill(kNormalColumns - 1, 0, 1, kFloorRow);
  for (uint32_t pit : kPits) {
    for (uint32_t r = kFloorRow; r < kNormalRows; ++r) d.At(4, pit, r) = d.At(4, pit + 1, r) = 0;
    d.At(4, pit - 1, kFloorRow - 1) = d.At(4, pit + 2, kFloorRow - 1) = 2;
  }
  d.Fill(kStepColumn, kFloorRow - 2, 1, 2);
  // A platform of three chips under every raised capsule; from below it is a ceiling. One higher than a
  // jump from the ground reaches gets a step of two chips at a jump's height, one free column before it: a
  // wider gap asked a new player for a run-up on the step and a jump timed to a few pixels.
  for (int list : kCapsuleLists) {
    for (const StageItem& capsule : stage.lists[list]) {
      if (capsule.y + 1u >= kFloorRow) continue;
      d.Fill(capsule.x - 1u, capsule.y + 1u, 3, 1);
      if (kFloorRow - (capsule.y + 1u) > kJumpChips) d.Fill(capsule.x - 4u, kFloorRow - kJumpChips, 2, 1);
    }
  }
  d.Paint();
  for (const StageItem& block : stage.lists[kListHpUp]) d.At(1, block.x, block.y) = kFrontHpBlock;
  for (const StageItem& block : stage.lists[kListSpUp]) d.At(1, block.x, block.y) = kFrontSpBlock;
  d.At(2, 2, kFloorRow - 1) = kSampleStartCell;
  const int inWorld = index % 8;
  auto place = [&d](uint16_t kind, uint32_t column) {
    d.At(2, column, kFloorRow - 1) = uint16_t(kSampleFirstEnemyCell + kind);
    if (kind != kKeyFrog) return;
    // A pen: a wall the player stands on already keeps the frog in.
    for (uint32_t side : {column - 1, column + 1})
      if (d.At(4, side, kFloorRow - 1) == 0) d.At(4, side, kFloorRow - 1) = 2;
  };
  auto placeAll = [&](const auto& table) {
    for (const EnemyPlace& e : table)
      if (inWorld >= e.fromStage && inWorld <= e.untilStage) place(e.kind, e.column);
  };
  if (inWorld == 0) {
    placeAll(kFirstStageEnemies);
    for (int list : {kListDance, kListHpCapsules})
      for (const StageItem& capsule : stage.lists[list]) place(kKeyFrog, capsule.x + uint32_t(kPenAfterCapsule));
  } else {
    placeAll(kLaterStageEnemies);
  }
  d.PenFliers(index);
  return d.map;
}

// A walled arena of one screen and a half with the world's boss in it.
NmpcImage MakeBossMap(int index) {
  MapDraft d(kBossColumns, kBossRows);
  d.Fill(0, kFloorRow, kBossColumns, kBossRows - kFloorRow);
  d.Fill(0, 0, 1, kFloorRow);
  d.Fill(kBossColumns - 1, 0, 1, kFloorRow);
  d.Paint();
  d.At(2, 2, kFloorRow - 1) = kSampleStartCell;
  const BossPlace& boss = kBossPlaces[index - 40];
  d.At(2, boss.column, boss.row) = uint16_t(kSampleFirstEnemyCell + boss.kind);
  if (index - 40 == kPemsaWorld) {
    for (const BossPlace& helper : kPemsaHelpers)
      d.At(2, helper.column, helper.row) = uint16_t(kSampleFirstEnemyCell + helper.kind);
    for (uint32_t wall : kPemsaHelperWalls) d.At(4, wall, kFloorRow - 1) = 2;
  }
  return d.map;
}
}  // namespace

// Friend capsules granting special techniques 0-3 (values 40-43) sit in one stage of each of the first
// four worlds; the other friends have kinds 0-23, so every face of the stage select appears. HP-up and
// SP-up blocks come in pairs of lists, present in every normal stage: a stage not yet reached, its friends
// and sets still there, then ranks 0, which the stage select's new-row animation relies on.
StageRecord MakeSampleStage(int index) {
  StageRecord s;
  const bool boss = IsBoss(index);
  const int world = boss ? index - 40 : index / 8;
  const int stage = boss ? 8 : index % 8;
  s.timeLimit = uint32_t(boss ? 180 : 240 + 20 * stage);
  s.blockBackImage = s.blockFrontImage = s.backgroundImage = uint32_t(world);
  const int row = int(kFloorRow) - 1;
  s.lists[kListExit].push_back(Cell(boss ? int(kBossColumns) - 3 : 57, row));
  const bool onGround = !boss && stage == 0;
  for (int k = 0; k < kDanceCapsules; ++k) {
    s.lists[kListDance].push_back(boss       ? Cell(4 + 4 * k, 9 - (k % 2) * 2)
                                  : onGround ? Cell(kGroundDanceColumns[k], row)
                                             : Cell(8 + 8 * k, 9 - (k % 2) * 2));
  }
  if (boss) return s;

  auto& friends = s.lists[kListFriends];
  s.lists[kListSavePoints].push_back(Cell(onGround ? kGroundSavePointColumn : kRaisedSavePointColumn, row));
  const int friendCount = 1 + index % 3;
  for (int k = 0; k < friendCount; ++k) {
    const uint8_t id = uint8_t((index * 3 + k) % 24);
    friends.push_back(Cell(kFriendColumns[k], row, id));
  }
  if (stage == 3 && world < 4) friends[0].value = uint8_t(40 + world);
  s.lists[kListHpUp].push_back(Cell(kHpBlockColumn, kBlockRow));
  s.lists[kListSpUp].push_back(onGround ? Cell(kGroundSpBlockColumn, kBlockRow)
                                        : Cell(kRaisedSpBlockColumn, kRaisedSpBlockRow));
  // +1000, +2000 or full HP
  s.lists[kListHpCapsules].push_back(Cell(kHpCapsuleColumn, row, uint8_t(3 + index % 3)));
  if (index % 3 == 2 && index / 3 < kGalleryPictures) {
    s.lists[kListPictures].push_back(
        Cell(onGround ? kGroundPictureColumn : kRaisedPictureColumn, kPictureRow, uint8_t(index / 3)));
  }
  return s;
}

NmpcImage MakeSampleMap(int index) {
  return IsBoss(index) ? MakeBossMap(index) : MakeNormalMap(index, MakeSampleStage(index));
}

void CheckStageFitsMap(int index, const StageRecord& stage, const NmpcImage& map) {
  const std::string where = "stage " + std::to_string(index) + ": ";
  for (int list = 0; list < kStageItemLists; ++list) {
    for (const StageItem& item : stage.lists[list]) {
      const int32_t column = int16_t(item.x), row = int16_t(item.y);
      if (column < 0 || row < 0 || uint32_t(column) >= map.width || uint32_t(row) >= map.height) {
        Fail(where + "item of list " + std::to_string(list) + " at (" + std::to_string(column) + ", " +
             std::to_string(row) + ") lies outside its map");
      }
    }
  }
  int starts = 0;
  for (uint16_t v : map.layers[2]) starts += (v == 1 || v == 2) ? 1 : 0;
  if (starts != 1) Fail(where + std::to_string(starts) + " start cells, not one");
}

namespace {
// The nearest row above row whose cell in column is solid; -1 when the column is open to the sky.
int32_t CeilingOver(const NmpcImage& map, int32_t column, int32_t row) {
  int32_t ceiling = row - 1;
  while (ceiling >= 0 && map.layers[4][size_t(ceiling) * map.width + size_t(column)] != 1) --ceiling;
  return ceiling;
}

// Whether the player can stand on the chip at (column, row): solid, with two free chips above it.
bool IsFoothold(const NmpcImage& map, int32_t column, int32_t row) {
  auto solid = [&map](int32_t c, int32_t r) {
    return r >= 0 && map.layers[4][size_t(r) * map.width + size_t(c)] == 1;
  };
  return row >= 0 && uint32_t(row) < map.height && solid(column, row) && !solid(column, row - 1) &&
         !solid(column, row - 2);
}

// How many columns apart two footholds may be for a running jump from one to land on the other, by how many
// rows the second is higher (-1: out of reach): a held jump at full speed stays 96 pixels up for 129 pixels
// of run, 64 up for 150 and level for 180.
int32_t JumpReach(int32_t rise) {
  if (rise > int32_t(kJumpChips)) return -1;
  return rise == 3 ? 4 : rise == 2 ? 5 : 6;
}

// Every foothold that a run of walks and held jumps from the one under the start cell reaches.
std::vector<std::pair<int32_t, int32_t>> ReachedFootholds(const NmpcImage& map) {
  std::vector<std::pair<int32_t, int32_t>> footholds;
  for (uint32_t r = 0; r < map.height; ++r)
    for (uint32_t c = 0; c < map.width; ++c)
      if (IsFoothold(map, int32_t(c), int32_t(r))) footholds.push_back({int32_t(c), int32_t(r)});
  std::vector<bool> reached(footholds.size(), false);
  std::vector<size_t> open;
  for (size_t i = 0; i < footholds.size(); ++i) {
    const size_t cell = size_t(footholds[i].second - 1) * map.width + size_t(footholds[i].first);
    const uint16_t v = footholds[i].second > 0 ? map.layers[2][cell] : 0;
    if (v == 1 || v == 2) {
      reached[i] = true;
      open.push_back(i);
    }
  }
  while (!open.empty()) {
    const auto [c, r] = footholds[open.back()];
    open.pop_back();
    for (size_t j = 0; j < footholds.size(); ++j) {
      const auto [c2, r2] = footholds[j];
      if (!reached[j] && std::abs(c2 - c) <= JumpReach(r - r2)) {
        reached[j] = true;
        open.push_back(j);
      }
    }
  }
  std::vector<std::pair<int32_t, int32_t>> result;
  for (size_t i = 0; i < footholds.size(); ++i)
    if (reached[i]) result.push_back(footholds[i]);
  return result;
}

bool Reached(const std::vector<std::pair<int32_t, int32_t>>& reached, int32_t column, int32_t row) {
  return std::find(reached.begin(), reached.end(), std::make_pair(column, row)) != reached.end();
}
}  // namespace

void CheckCapsulesReachable(int index, const StageRecord& stage, const NmpcImage& map) {
  if (IsBoss(index)) return;
  const auto reached = ReachedFootholds(map);
  for (int list : kCapsuleLists) {
    for (const StageItem& capsule : stage.lists[list]) {
      if (!Reached(reached, int16_t(capsule.x), int16_t(capsule.y) + 1)) {
        Fail("stage " + std::to_string(index) + ": the capsule at (" + std::to_string(int16_t(capsule.x)) + ", " +
             std::to_string(int16_t(capsule.y)) + ") stands where no jump from the start reaches");
      }
    }
  }
}

namespace {
// The cells a capsule's pictures fill: the pod, with the treasure waiting in it, the capsule's column and
// the one left of it, the switch the one right of it, all from the capsule's row up three more (the pod's
// dome reaches into the third). Only the ends of the pod's pedestal reach a few pixels further left.
struct CapsuleCells {
  int32_t left, right, top, bottom;
  bool Holds(int32_t column, int32_t row) const {
    return column >= left && column <= right && row >= top && row <= bottom;
  }
  bool Meets(const CapsuleCells& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};
CapsuleCells CellsOf(const StageItem& capsule) {
  const int32_t column = int16_t(capsule.x), row = int16_t(capsule.y);
  return {column - 1, column + 1, row - 3, row};
}
}  // namespace

void CheckCapsulesClear(int index, const StageRecord& stage, const NmpcImage& map) {
  if (IsBoss(index)) return;
  std::vector<CapsuleCells> placed;
  for (int list : kCapsuleLists) {
    for (const StageItem& capsule : stage.lists[list]) {
      const CapsuleCells cells = CellsOf(capsule);
      const std::string where = "stage " + std::to_string(index) + ": the capsule at (" +
                                std::to_string(int16_t(capsule.x)) + ", " + std::to_string(int16_t(capsule.y)) + ")";
      for (uint32_t r = 0; r < map.height; ++r) {
        for (uint32_t c = 0; c < map.width; ++c) {
          if (map.layers[4][r * map.width + c] == 1 && cells.Holds(int32_t(c), int32_t(r))) {
            Fail(where + " is crossed by the solid cell (" + std::to_string(c) + ", " + std::to_string(r) + ")");
          }
        }
      }
      for (const CapsuleCells& other : placed)
        if (cells.Meets(other)) Fail(where + " stands in another capsule");
      placed.push_back(cells);
    }
  }
}

namespace {
// What a standing player meets, in pixels across, on a stage of 32-pixel chips. A capsule stands at its
// cell's middle and its switch a chip right of it, its box 8 pixels either side of its middle; the player's
// body is 16 pixels either side of its foot point, and the up arrow works the switch wherever the two
// meet. Let go at full speed there, a run slides on 14 pixels (3 pixels a frame, braked by 0.3 a frame).
// The sword's box runs from the player's middle to 88 pixels ahead. A contact enemy's body is a quarter of
// its sprite either side of its middle, the box that hurts 4 pixels inside that. Upward the player's body
// (its box against the map) is 60 pixels high.
const int32_t kChipSize = 32;
const int32_t kSwitchFromCapsule = 48, kSwitchHalf = 8;
const int32_t kPlayerHalf = 16, kPlayerHeight = 60;
const int32_t kSlideOn = 14;
const int32_t kSwordAhead = kSwordCellAhead + kSwordBox.right;

struct Pen {
  int32_t kind, column, row;
  int32_t nearest, farthest;  // the enemy's middle, as far left and as far right as it gets
  int32_t bodyHalf, hurtHalf;
};

// Whether the cell stops an enemy's walk: any wall in its row, or no floor under it.
bool StopsEnemy(const NmpcImage& map, int32_t column, int32_t row) {
  if (column < 0 || uint32_t(column) >= map.width || uint32_t(row + 1) >= map.height) return true;
  const auto& collision = map.layers[4];
  return collision[size_t(row) * map.width + size_t(column)] != 0 ||
         collision[size_t(row + 1) * map.width + size_t(column)] == 0;
}

bool Walks(int32_t kind) {
  return EnemyCtrlClassOfKind(kind) != ENEMY_CTRL_TYPE_A || GetTypeASubtype(TypeASubtypeOfKind(kind)).speed != 0.0f;
}

// The enemies that never leave their column: those that stand still, and walkers walled in on both sides.
std::vector<Pen> PennedEnemies(const NmpcImage& map) {
  std::vector<Pen> pens;
  for (uint32_t r = 0; r + 1 < map.height; ++r) {
    for (uint32_t c = 0; c < map.width; ++c) {
      const uint16_t v = map.layers[2][r * map.width + c];
      if (v < kSampleFirstEnemyCell || v >= kSampleFirstEnemyCell + kObjectKindCount) continue;
      const int32_t kind = v - kSampleFirstEnemyCell, column = int32_t(c), row = int32_t(r);
      const ObjectKindParam* param = GetObjectKindParam(kind);
      const Pen stands = {kind, column, row, column * kChipSize + kChipSize / 2, column * kChipSize + kChipSize / 2,
                          param->spriteW / 4, param->spriteW / 4 - 4};
      if (!Walks(kind)) {
        pens.push_back(stands);
      } else if (StopsEnemy(map, column - 1, row) && StopsEnemy(map, column + 1, row)) {
        const int32_t half = param->hitW / 2;
        pens.push_back({kind, column, row, column * kChipSize + half, (column + 1) * kChipSize - half, stands.bodyHalf,
                        stands.hurtHalf});
      }
    }
  }
  return pens;
}
}  // namespace

void CheckPensClearOfSwitches(int index, const StageRecord& stage, const NmpcImage& map) {
  if (IsBoss(index)) return;
  const std::vector<Pen> pens = PennedEnemies(map);
  for (int list : {kListDance, kListFriends, kListHpCapsules}) {
    for (const StageItem& capsule : stage.lists[list]) {
      const int32_t row = int16_t(capsule.y), at = int16_t(capsule.x) * kChipSize + kSwitchFromCapsule;
      // The places the up arrow works the switch from, and a run's slide beyond them.
      const int32_t from = at - kSwitchHalf - kPlayerHalf, to = at + kSwitchHalf + kPlayerHalf;
      const std::string where = "stage " + std::to_string(index) + ": the switch of the capsule at (" +
                                std::to_string(int16_t(capsule.x)) + ", " + std::to_string(row) + ") ";
      for (const Pen& pen : pens) {
        if (pen.row != row) continue;
        const int32_t touch = pen.hurtHalf + kPlayerHalf;
        if (pen.nearest - touch < to + kSlideOn && pen.farthest + touch > from) {
          Fail(where + "stands within reach of the enemy penned at x " + std::to_string(pen.nearest) + "-" +
               std::to_string(pen.farthest));
        }
        // The pen just right of a switch is struck from it: the sword meets the enemy wherever it stands.
        if (pen.nearest > at && pen.nearest - at < 3 * kChipSize &&
            pen.farthest - pen.bodyHalf >= from + kSwordAhead) {
          Fail(where + "is out of the sword's reach of the enemy penned at x " + std::to_string(pen.nearest) +
               "-" + std::to_string(pen.farthest));
        }
      }
    }
  }
}

namespace {
// How high a held jump from the foothold lifts the feet: kJumpRise, less under a ceiling that the head
// (kPlayerHeight above the feet) meets first.
int32_t JumpRise(const NmpcImage& map, int32_t column, int32_t row) {
  const int32_t ceiling = CeilingOver(map, column, row);
  return ceiling < 0 ? kJumpRise : std::min(kJumpRise, (row - ceiling - 1) * kChipSize - kPlayerHeight);
}

// Whether a forward swing meets the block's box from the foothold: the player's middle anywhere over the
// foothold's chip, facing either way, its feet on it or anywhere up a held jump from it.
bool StrikesFrom(const NmpcImage& map, int32_t column, int32_t row, const StageItem& block) {
  const int32_t blockLeft = int16_t(block.x) * kChipSize + kBlockBox.left;
  const int32_t blockRight = int16_t(block.x) * kChipSize + kBlockBox.right;
  const int32_t blockTop = int16_t(block.y) * kChipSize - kBlockCellAbove + kBlockBox.top;
  const int32_t blockBottom = int16_t(block.y) * kChipSize - kBlockCellAbove + kBlockBox.bottom;
  const int32_t feet = row * kChipSize, highest = feet - JumpRise(map, column, row);
  const int32_t swingTop = highest - kSwordCellAbove + kSwordBox.top;
  const int32_t swingBottom = feet - kSwordCellAbove + kSwordBox.bottom;
  if (swingTop >= blockBottom || blockTop >= swingBottom) return false;
  // The middle's range over the chip, and the swing ahead of it either way.
  const int32_t first = column * kChipSize, last = first + kChipSize - 1;
  const int32_t aheadNear = kSwordCellAhead + kSwordBox.left, aheadFar = kSwordCellAhead + kSwordBox.right;
  const bool right = first + aheadNear < blockRight && blockLeft < last + aheadFar;
  const bool left = first - aheadFar < blockRight && blockLeft < last - aheadNear;
  return right || left;
}
}  // namespace

void CheckBlocksStruck(int index, const StageRecord& stage, const NmpcImage& map) {
  if (IsBoss(index)) return;
  const auto reached = ReachedFootholds(map);
  for (int list : {kListHpUp, kListSpUp}) {
    for (const StageItem& block : stage.lists[list]) {
      const bool struck = std::any_of(reached.begin(), reached.end(), [&map, &block](const auto& foothold) {
        return StrikesFrom(map, foothold.first, foothold.second, block);
      });
      if (!struck) {
        Fail("stage " + std::to_string(index) + ": the " + (list == kListHpUp ? "HP" : "SP") + " block at (" +
             std::to_string(int16_t(block.x)) + ", " + std::to_string(int16_t(block.y)) +
             ") hangs where no swing of the sword from a foothold a player reaches meets it");
      }
    }
  }
}

void CheckFliersClear(int index, const NmpcImage& map) {
  const auto& collision = map.layers[4];
  const size_t cells = size_t(map.width) * map.height;
  for (size_t start = 0; start < cells; ++start) {
    if (!IsFlierCell(map.layers[2][start])) continue;
    // Every cell the flier's box can enter: all but enemy walls, from its own cell on. Above the map nothing
    // stops it, so from the top row it reaches every column of that row.
    std::vector<bool> seen(cells, false);
    std::vector<size_t> open = {start};
    seen[start] = true;
    auto reach = [&](size_t n) {
      if (!seen[n] && collision[n] != 2) {
        seen[n] = true;
        open.push_back(n);
      }
    };
    bool overTop = false;
    while (!open.empty()) {
      const size_t at = open.back();
      open.pop_back();
      const uint32_t c = uint32_t(at % map.width), r = uint32_t(at / map.width);
      if (collision[at] == 1) {
        Fail("stage " + std::to_string(index) + ": the flier at (" + std::to_string(start % map.width) + ", " +
             std::to_string(start / map.width) + ") can fly into the solid cell (" + std::to_string(c) + ", " +
             std::to_string(r) + ")");
      }
      if (c > 0) reach(at - 1);
      if (c + 1 < map.width) reach(at + 1);
      if (r > 0) reach(at - map.width);
      if (r + 1 < map.height) reach(at + map.width);
      if (r == 0 && !overTop) {
        overTop = true;
        for (size_t x = 0; x < map.width; ++x) reach(x);
      }
    }
  }
}

namespace {
// The image set a normal enemy's kind draws with; null for the bosses, whose images their own table loads.
const char* EnemyImageOfKind(int32_t kind) {
  switch (EnemyCtrlClassOfKind(kind)) {
    case ENEMY_CTRL_TYPE_A: return GetTypeASubtype(TypeASubtypeOfKind(kind)).bank;
    case ENEMY_CTRL_TYPE_B: return GetTypeBSubtype(TypeBSubtypeOfKind(kind)).bank;
    case ENEMY_CTRL_TYPE_C: return TypeCBank(TypeCSubtypeOfKind(kind));
    default: return nullptr;
  }
}

bool TableLoadsImage(AssetTable table, const std::string& name) {
  for (int32_t k = 0; k < table.count; ++k)
    if (table.rows[k].type == ASSET_IMAGE && name == table.rows[k].name) return true;
  return false;
}
template <size_t N>
AssetTable Whole(const AssetNameEntry (&table)[N]) {
  return AssetTable{table, int32_t(N)};
}
}  // namespace

void CheckStageEnemiesHaveImages(int index, const NmpcImage& map) {
  // A boss stage loads its boss's rows too (Pemsa's include its helpers); other stages load none of them.
  const AssetTable boss = IsBoss(index) ? GetBossImageTable(index - 40) : AssetTable{nullptr, 0};
  for (uint16_t v : map.layers[2]) {
    if (v < kSampleFirstEnemyCell || v >= kSampleFirstEnemyCell + kObjectKindCount) continue;
    const int32_t kind = v - kSampleFirstEnemyCell;
    const char* image = EnemyImageOfKind(kind);
    if (image && !TableLoadsImage(Whole(kCommBankTable), image) && !TableLoadsImage(Whole(kStageTable0), image) &&
        !TableLoadsImage(Whole(kStageTable1), image) && !TableLoadsImage(boss, image)) {
      Fail("stage " + std::to_string(index) + ": enemy kind " + std::to_string(kind) + " draws with " + image +
           ", which no asset table loads");
    }
  }
}

namespace {
const int32_t kKeyItem = 6;  // the drop code of a key

bool AlwaysDropsKey(int32_t kind) {
  const ObjectKindParam* param = GetObjectKindParam(kind);
  return std::all_of(std::begin(param->drop), std::end(param->drop), [](int32_t code) { return code == kKeyItem; });
}
}  // namespace

void CheckDanceKeysPenned(int index, const StageRecord& stage, const NmpcImage& map) {
  if (IsBoss(index)) return;
  const auto reached = ReachedFootholds(map);
  const std::vector<Pen> pens = PennedEnemies(map);
  const auto keys = std::count_if(pens.begin(), pens.end(), [&reached](const Pen& pen) {
    return AlwaysDropsKey(pen.kind) && Reached(reached, pen.column, pen.row + 1);
  });
  const size_t dances = stage.lists[kListDance].size();
  if (size_t(keys) < dances) {
    Fail("stage " + std::to_string(index) + ": " + std::to_string(keys) +
         " pens of a frog that always drops a key stand within reach, fewer than its " + std::to_string(dances) +
         " dance capsules");
  }
}

void CheckEnemiesClearOfLowLedges(int index, const NmpcImage& map) {
  for (uint32_t r = 0; r < map.height; ++r) {
    for (uint32_t c = 0; c < map.width; ++c) {
      const uint16_t v = map.layers[2][r * map.width + c];
      if (v < kSampleFirstEnemyCell || v >= kSampleFirstEnemyCell + kObjectKindCount) continue;
      const int32_t kind = v - kSampleFirstEnemyCell, row = int32_t(r);
      const ObjectKindParam* param = GetObjectKindParam(kind);
      const int32_t middle = int32_t(c) * kChipSize + kChipSize / 2, need = param->hitH + kPlayerHeight;
      const int32_t first = std::max((middle - param->hitW / 2) / kChipSize, 0);
      const int32_t last = std::min((middle + param->hitW / 2 - 1) / kChipSize, int32_t(map.width) - 1);
      for (int32_t column = first; column <= last; ++column) {
        const int32_t ceiling = CeilingOver(map, column, row);
        if (ceiling < 0 || (row - ceiling) * kChipSize >= need) continue;
        Fail("stage " + std::to_string(index) + ": the enemy of kind " + std::to_string(kind) + " at (" +
             std::to_string(c) + ", " + std::to_string(r) + ") stands under the ledge at (" + std::to_string(column) +
             ", " + std::to_string(ceiling) + "), " + std::to_string((row - ceiling) * kChipSize) +
             " pixels over its floor, too low to jump over it (" + std::to_string(need) + ")");
      }
    }
  }
}

void CheckPensApart(int index, const NmpcImage& map) {
  const std::vector<Pen> pens = PennedEnemies(map);
  for (size_t i = 0; i < pens.size(); ++i) {
    for (size_t j = i + 1; j < pens.size(); ++j) {
      if (pens[i].row != pens[j].row || std::abs(pens[i].column - pens[j].column) >= kPensApart) continue;
      Fail("stage " + std::to_string(index) + ": the enemies penned at (" + std::to_string(pens[i].column) + ", " +
           std::to_string(pens[i].row) + ") and (" + std::to_string(pens[j].column) + ", " +
           std::to_string(pens[j].row) + ") stand fewer than " + std::to_string(kPensApart) + " columns apart");
    }
  }
}
