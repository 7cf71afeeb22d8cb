// The sample stages as the game reads them: every map loads, has one start cell, places only enemies whose
// images exist, and holds every item of its stage record.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Bank/NBNCtrl.h"
#include "StageInfo.h"
#include "StageMapGrid.h"

TEST(SampleStages, EveryMapLoadsAndHoldsItsStage) {
  std::unique_ptr<CommParamType> record(new CommParamType());
  ASSERT_TRUE(LoadStageInfo(*record, QV_SAMPLE_GAMEDATA));
  SetBankDataDir(QV_SAMPLE_GAMEDATA);
  // Frogs, the stalk, the iron ball and the worm; each world's boss (Tovel, Pemsa, Lurra, Zelko, Ardun) on
  // its own stage, Pemsa's two helpers beside it, whose images only its stage loads.
  const std::set<uint16_t> drawnKinds = {0, 1, 2, 3, 6, 7};
  const uint16_t bossKinds[5] = {34, 35, 60, 61, 62};
  const std::set<uint16_t> pemsaHelpers = {36, 37};
  const int32_t pemsaStage = 41;
  for (int32_t i = 0; i < kStageRecordCount; ++i) {
    StageMapGrid map;
    ASSERT_TRUE(map.LoadFromBank("stgd0.nbn", i, i >= 40)) << i;
    int32_t columns = 0, rows = 0;
    map.GetGridSize(&columns, &rows);
    EXPECT_GE(columns, 20) << i;
    EXPECT_GE(rows, 15) << i;
    const StageRecord& stage = record->stages[i];
    for (int list = 0; list < kStageItemLists; ++list) {
      for (const StageItem& item : stage.lists[list]) {
        const int32_t c = int16_t(item.x), r = int16_t(item.y);
        EXPECT_TRUE(c >= 0 && r >= 0 && c < columns && r < rows)
            << i << " list " << list << " (" << c << ", " << r << ")";
      }
    }
    EXPECT_EQ(stage.lists[kListHpUp].empty(), stage.lists[kListSpUp].empty()) << i;
    int starts = 0, bosses = 0;
    const uint16_t* objects = map.GetObjectLayer();
    for (int32_t k = 0; k < columns * rows; ++k) {
      const uint16_t v = objects[k];
      starts += v == 1 || v == 2;
      if (i >= 40 && v == 16 + bossKinds[i - 40]) {
        ++bosses;
      } else if (v >= 16) {
        const uint16_t kind = uint16_t(v - 16);
        EXPECT_TRUE(drawnKinds.count(kind) || (i == pemsaStage && pemsaHelpers.count(kind))) << i << ": kind " << kind;
      }
    }
    EXPECT_EQ(starts, 1) << i;
    EXPECT_EQ(bosses, i >= 40 ? 1 : 0) << i;
    // The door and the save point stand on the ground.
    for (int list : {kListExit, kListSavePoints}) {
      for (const StageItem& item : stage.lists[list]) {
        const float below[2] = {item.x * 32.0f + 16.0f, (item.y + 1) * 32.0f + 16.0f};
        EXPECT_EQ(map.GetCollisionAt(below), 1) << i << " list " << list;
      }
    }
  }
}
