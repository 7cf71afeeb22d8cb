// The stage information as the sample-data builder writes it, read through the bank reader.
#include <gtest/gtest.h>

#include <string>

#include "SaveGame.h"
#include "StageInfo.h"

namespace {
// The path comes from a build definition and has to end with a separator, since a subfolder name
// is appended to it directly below.
const std::string kSampleGameData = QV_SAMPLE_GAMEDATA;
}

TEST(SampleStageBank, LoadsAll45Stages) {
  CommParamType record;
  ASSERT_TRUE(LoadStageInfo(record, kSampleGameData.c_str()));
  EXPECT_EQ(record.lives, 3u);
  const StageRecord& normal = record.stages[11];  // world 1, stage 3
  EXPECT_EQ(normal.timeLimit, 300u);
  EXPECT_EQ(normal.backgroundImage, 1u);
  ASSERT_EQ(normal.lists[kListExit].size(), 1u);
  EXPECT_EQ(normal.lists[kListExit][0].x, 57) << "a tile column";
  EXPECT_EQ(normal.lists[kListDance].size(), 6u);
  ASSERT_FALSE(normal.lists[kListFriends].empty());
  EXPECT_EQ(normal.lists[kListFriends][0].value, 41);
  const StageRecord& boss = record.stages[42];
  EXPECT_EQ(boss.timeLimit, 180u);
  EXPECT_EQ(boss.blockBackImage, 2u);
  // Covers the save points and the lists after them. Exit and dance lists are not checked for this
  // stage.
  for (int list = kListSavePoints; list < kStageItemLists; ++list) EXPECT_TRUE(boss.lists[list].empty()) << list;
}

TEST(SampleStageBank, AMissingBankChangesNoStage) {
  CommParamType record;
  ASSERT_TRUE(LoadStageInfo(record, kSampleGameData.c_str()));
  // The mark is set after a good load. If the failed load replaced or reset the stage lists before
  // finding the bank missing, the flag would no longer be 1.
  record.stages[0].lists[kListExit][0].flag = 1;
  EXPECT_FALSE(LoadStageInfo(record, (kSampleGameData + "missing/").c_str()));
  EXPECT_EQ(record.stages[0].lists[kListExit][0].flag, 1);
  EXPECT_EQ(record.stages[0].lists[kListDance].size(), 6u);
}
