#include "StageLayout.h"

#include <string>

#include "Banks.h"

namespace {
const uint32_t kNormalColumns = 64, kNormalRows = 16;
const uint32_t kBossColumns = 32, kBossRows = 15;
const uint32_t kFloorRow = 13;  // the top row of the ground; standing objects are in row 12
// Pits through the ground of normal stages, each two columns wide, guarded by enemy-only walls.
const uint32_t kPits[2] = {22, 35};
const uint32_t kStepColumn = 52;  // a wall two chips high
// The enemy kinds whose images the common bank holds.
const uint16_t kSampleEnemyKinds[6] = {0, 1, 2, 3, 6, 7};
// Each world's boss (Tovel, Pemsa, Lurra, Zelko, Ardun) and its tile, all on the first screen, which is
// all their moves use, in sight of the player's start: the fliers in the air, Lurra and Ardun on the floor.
struct BossPlace {
  uint16_t kind, column, row;
};
const BossPlace kBossPlaces[5] = {{34, 16, 8}, {35, 14, 6}, {60, 14, 11}, {61, 14, 7}, {62, 14, 12}};
const uint16_t kSampleEnemyColumns[3] = {16, 28, 47};

StageItem Cell(int column, int row, uint8_t value = 0) { return {value, 0, uint16_t(column), uint16_t(row)}; }

bool IsBoss(int index) { return index >= 40; }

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
  // platforms); the back layer shows rock behind solid cells and a cloud here and there in the sky.
  void Paint() {
    for (uint32_t r = 0; r < map.height; ++r) {
      for (uint32_t c = 0; c < map.width; ++c) {
        const bool solid = At(4, c, r) == 1;
        const bool top = r == 0 || At(4, c, r - 1) != 1;
        At(0, c, r) = solid ? kBackRock : (r % 5 == 2 && c % 7 == 3 ? kBackCloud : kBackSky);
        At(1, c, r) = !solid ? kFrontEmpty : r < kFloorRow ? kFrontBlock : top ? kFrontGround : kFrontEarth;
      }
    }
  }
  NmpcImage map;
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
  // A platform of three chips under every dance and picture capsule; from below it is a ceiling.
  for (int list : {kListDance, kListPictures}) {
    for (const StageItem& capsule : stage.lists[list]) d.Fill(capsule.x - 1u, capsule.y + 1u, 3, 1);
  }
  d.Paint();
  d.At(2, 2, kFloorRow - 1) = kSampleStartCell;
  for (int j = 0; j < 3; ++j) {
    const uint16_t kind = kSampleEnemyKinds[size_t(index + j) % 6];
    d.At(2, kSampleEnemyColumns[j], kFloorRow - 1) = uint16_t(kSampleFirstEnemyCell + kind);
  }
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
  for (int k = 0; k < kDanceCapsules; ++k) {
    s.lists[kListDance].push_back(boss ? Cell(4 + 4 * k, 9 - (k % 2) * 2) : Cell(8 + 8 * k, 9 - (k % 2) * 2));
  }
  if (boss) return s;

  auto& friends = s.lists[kListFriends];
  s.lists[kListSavePoints].push_back(Cell(30, row));
  const int friendCount = 1 + index % 3;
  for (int k = 0; k < friendCount; ++k) friends.push_back(Cell(12 + 14 * k, row - 1, uint8_t((index * 3 + k) % 24)));
  if (stage == 3 && world < 4) friends[0].value = uint8_t(40 + world);
  for (int k = 0; k < 1 + index % 2; ++k) {
    s.lists[kListHpUp].push_back(Cell(20 + 2 * k, 5));
    s.lists[kListSpUp].push_back(Cell(42 + 2 * k, 5));
  }
  s.lists[kListHpCapsules].push_back(Cell(45, row, uint8_t(3 + index % 3)));  // +1000, +2000 or full HP
  if (index % 3 == 2 && index / 3 < kGalleryPictures) s.lists[kListPictures].push_back(Cell(50, 8, uint8_t(index / 3)));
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
