/*
 * Checks the run record and the loader that fills its stages from packed entries. The fixture
 * derives each number in an entry from the stage index, so the expected values can be worked out
 * here instead of being stored. A load parses the entries and resets the run values, and a bank
 * with a wrong count or a damaged entry must leave the record as it was.
 */
#include <gtest/gtest.h>

#include "Base/NBitFlagCtrl.h"
#include "StageFixture.h"
#include "StageInfo.h"

TEST(CommParam, InitResetsTheRecordForARun) {
  // The fields are given non-default values first, so the checks prove that Init resets them and
  // does not just find them fresh.
  CommParamType record;
  record.lives = 5;
  record.selectedSpecial = 2;
  record.stages[3].lists[kListExit].push_back(StageItem());
  record.progress.ability[1] = 1;
  record.nextDemo = 3;
  ASSERT_TRUE(record.Init());
  EXPECT_EQ(record.lives, 0u);
  EXPECT_EQ(record.selectedSpecial, -1);
  EXPECT_EQ(record.savedSecond, -1);
  EXPECT_TRUE(record.stages[3].lists[kListExit].empty());
  EXPECT_EQ(record.progress.ability[1], 0);
  EXPECT_EQ(record.nextDemo, 1);
  ASSERT_NE(record.gallery, nullptr);
  ASSERT_NE(record.gallery->GetFlags(), nullptr);
  EXPECT_EQ(record.gallery->GetFlags()->GetBitCount(), 24u);
}

TEST(CommParam, EnsureSpecialSelectedPicksTheLowestOwned) {
  CommParamType record;
  record.EnsureSpecialSelected();
  EXPECT_EQ(record.selectedSpecial, -1);  // none owned
  record.progress.ownedSpecial[2] = 1;
  record.progress.ownedSpecial[3] = 1;
  record.EnsureSpecialSelected();
  EXPECT_EQ(record.selectedSpecial, 2);
  record.selectedSpecial = 3;
  record.EnsureSpecialSelected();
  EXPECT_EQ(record.selectedSpecial, 3);  // a selection stays
}

TEST(StageInfo, EntriesFillTheStageRecords) {
  CommParamType record;
  // These leftovers from an earlier run must go: a successful load sets lives to 3, where Init
  // alone gives 0, and clears the selection and the progress.
  record.lives = 9;
  record.selectedSpecial = 1;
  record.progress.level = 4;
  ASSERT_TRUE(LoadStages(record, StageBank()));
  EXPECT_EQ(record.lives, 3u);
  EXPECT_EQ(record.selectedSpecial, -1);
  EXPECT_EQ(record.progress.level, 0u);

  const StageRecord& s = record.stages[5];
  EXPECT_EQ(s.timeLimit, 105u);
  EXPECT_EQ(s.blockBackImage, 5u);
  EXPECT_EQ(s.blockFrontImage, 6u);
  EXPECT_EQ(s.backgroundImage, 7u);
  ASSERT_EQ(s.lists[kListExit].size(), 1u);
  EXPECT_EQ(s.lists[kListExit][0].value, 7);
  EXPECT_EQ(s.lists[kListExit][0].x, 1000);
  EXPECT_EQ(s.lists[kListExit][0].y, 20);
  ASSERT_EQ(s.lists[kListDance].size(), 6u);
  EXPECT_EQ(s.lists[kListDance][5].x, 500);
  for (int list = kListSavePoints; list < kStageItemLists; ++list) {
    // The friends list of stage 5 has one item more than the pattern: (5 + 3) % 3 + 1 = 3 items,
    // the last at x = 32 * 2 + 3 = 67.
    const size_t expected = size_t((5 + list) % 3) + (list == kListFriends ? 1 : 0);
    ASSERT_EQ(s.lists[list].size(), expected) << list;
    for (size_t n = 0; n < expected; ++n) {
      const StageItem& item = s.lists[list][n];
      EXPECT_EQ(item.x, 32 * n + list);
      EXPECT_EQ(item.y, 5);
      EXPECT_EQ(item.flag, 0);
      // Entries hold no value byte for these two lists, so the value stays 0.
      if (list == kListHpUp || list == kListSpUp) {
        EXPECT_EQ(item.value, 0);
      }
    }
  }
  EXPECT_EQ(s.lists[kListFriends].back().value, 41);
  // The entry gives the dance capsules positions but no values; the loader supplies the values,
  // and each must be below kDanceMarks.
  for (const StageRecord& stage : record.stages) {
    for (const StageItem& capsule : stage.lists[kListDance]) EXPECT_LT(capsule.value, kDanceMarks);
  }
}

TEST(StageInfo, ABankThatIsNotExactlyRightChangesNoStage) {
  std::vector<std::vector<std::vector<uint8_t>>> banks = {StageBank(44), StageBank(46)};
  std::vector<std::vector<uint8_t>> damaged = StageBank();
  // This bank has the right count, but entry 30 lacks its last byte. Thirty good entries come
  // before it, so a loader that stored stages as it read them would already have changed stage 0.
  damaged[30].resize(damaged[30].size() - 1);
  banks.push_back(damaged);
  for (const auto& bank : banks) {
    CommParamType record;
    ASSERT_TRUE(LoadStages(record, StageBank()));
    // A load sets this flag to 0, so a surviving 1 shows that stage 0 was not rewritten, even with
    // equal data.
    record.stages[0].lists[kListExit][0].flag = 1;
    EXPECT_FALSE(LoadStages(record, bank));
    EXPECT_EQ(record.stages[0].lists[kListExit][0].flag, 1);  // stage 0 read well, yet nothing changed
    EXPECT_EQ(record.stages[44].timeLimit, 144u);
    EXPECT_EQ(record.lives, 3u);
  }
}

TEST(StageInfo, EveryCutOfAnEntryIsRefused) {
  const std::vector<uint8_t> entry = StageEntry(4);
  StageRecord stage;
  stage.timeLimit = 1;
  // The buffer stays whole and just the stated size shrinks, so the parser must obey the size. The
  // time limit is the first field; had it been stored before the rest was checked, it would be 104
  // after the loop instead of 1.
  for (size_t cut = 0; cut < entry.size(); ++cut) {
    EXPECT_FALSE(ParseStageEntry(stage, entry.data(), static_cast<uint32_t>(cut))) << cut;
  }
  EXPECT_EQ(stage.timeLimit, 1u);
  EXPECT_FALSE(ParseStageEntry(stage, nullptr, 100));
  EXPECT_TRUE(ParseStageEntry(stage, entry.data(), static_cast<uint32_t>(entry.size())));
  EXPECT_EQ(stage.timeLimit, 104u);
}
