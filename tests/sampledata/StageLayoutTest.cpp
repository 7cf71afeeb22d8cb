// The builder's check of the enemies that never leave their column against the capsules' switches, on a
// small stage of one capsule on the ground, and on every sample stage.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Banks.h"
#include "StageLayout.h"

namespace {
const uint32_t kColumns = 20, kRows = 16, kFloorRow = 13;
const uint16_t kCapsuleColumn = 4;
enum : int { kStalk = 1, kKeyFrog = 3 };

struct PenCase {
  const char* what;
  int kind;
  uint32_t column;
  bool walled;          // enemy-only walls in the columns either side of it
  const char* refusal;  // a part of the check's failure, or null when the stage passes
};

// The check's failure for a ground capsule at kCapsuleColumn and the enemy of the case; empty if it passes.
std::string Refusal(const PenCase& c) {
  NmpcImage map;
  map.width = kColumns;
  map.height = kRows;
  map.layers.assign(5, std::vector<uint16_t>(size_t(kColumns) * kRows, 0));
  auto at = [&map](int layer, uint32_t column, uint32_t row) -> uint16_t& {
    return map.layers[size_t(layer)][row * kColumns + column];
  };
  for (uint32_t r = kFloorRow; r < kRows; ++r)
    for (uint32_t col = 0; col < kColumns; ++col) at(4, col, r) = 1;
  at(2, c.column, kFloorRow - 1) = uint16_t(kSampleFirstEnemyCell + c.kind);
  if (c.walled) at(4, c.column - 1, kFloorRow - 1) = at(4, c.column + 1, kFloorRow - 1) = 2;
  StageRecord stage;
  stage.lists[kListDance].push_back({0, 0, kCapsuleColumn, uint16_t(kFloorRow - 1)});
  try {
    CheckPensClearOfSwitches(0, stage, map);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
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
  for (const PenCase& c : cases) {
    const std::string refusal = Refusal(c);
    if (c.refusal) {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.what << ": " << refusal;
    } else {
      EXPECT_EQ(refusal, "") << c.what;
    }
  }
}

TEST(SampleStageLayout, EverySampleStageKeepsItsPensClearOfItsSwitches) {
  for (int i = 0; i < kStageRecordCount; ++i) {
    EXPECT_NO_THROW(CheckPensClearOfSwitches(i, MakeSampleStage(i), MakeSampleMap(i))) << "stage " << i;
  }
}
