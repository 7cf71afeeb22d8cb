// The stage select's menu records with their rank rule, and the camera's flight between the two maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Base/NEasing.h"
#include "GameCommon.h"
#include "StageInfo.h"
#include "StageSelectMap.h"

namespace {

// One stage as the cases need it: friends (rescued or not), HP-up and SP-up blocks (taken or not).
struct StageCase {
  const char* what;
  std::vector<uint8_t> friends;  // rescued flag per friend capsule
  std::vector<uint8_t> hpUp, spUp;
  bool cleared;
  int32_t rank;
};

void Fill(StageRecord& stage, const StageCase& c, uint8_t firstId) {
  for (auto& list : stage.lists) list.clear();
  stage.lists[kListExit].push_back({0, uint8_t(c.cleared ? 1 : 0), 0, 0});
  for (size_t k = 0; k < c.friends.size(); ++k)
    stage.lists[kListFriends].push_back({uint8_t(firstId + k), c.friends[k], 0, 0});
  for (uint8_t taken : c.hpUp) stage.lists[kListHpUp].push_back({0, taken, 0, 0});
  for (uint8_t taken : c.spUp) stage.lists[kListSpUp].push_back({0, taken, 0, 0});
}

TEST(StageMenuRecords, RankByClearFriendsAndSets) {
  const StageCase cases[] = {
      {"uncleared, friend to rescue", {0, 1}, {0}, {}, false, 0},
      {"uncleared, friend to rescue, sets taken", {0}, {1}, {1, 1}, false, 1},
      {"uncleared, friends rescued", {1, 1, 1}, {0, 1}, {}, false, 1},
      {"uncleared, friends rescued, sets taken", {1}, {1}, {1}, false, 2},
      {"uncleared, no friend, no sets", {}, {}, {}, false, 2},
      {"cleared, friend to rescue", {1, 0}, {}, {0}, true, 1},
      {"cleared, friend to rescue, sets taken", {0}, {}, {}, true, 2},
      {"cleared, friends rescued", {1}, {0}, {1}, true, 2},
      {"cleared, friends rescued, sets taken", {1, 1}, {1, 1}, {1}, true, 3},
  };
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto record = std::make_unique<CommParamType>();
    // Stage 0 is cleared or not; map position 1 is the case's stage, reached exactly when cleared.
    Fill(record->stages[0], {"", {}, {}, {}, true, 0}, 0);
    Fill(record->stages[1], c, 250);  // ids above 127 read back sign-extended
    StageMenuRecord out[kMapPositionCount];
    const int32_t reached = FindFirstUnclearedMapPos(record.get());
    ASSERT_EQ(reached, c.cleared ? 2 : 1);
    BuildStageMenuRecords(out, *record, reached);
    const StageMenuRecord& r = out[1];
    EXPECT_EQ(r.rank, c.rank);
    for (size_t k = 0; k < 3; ++k) {
      const bool present = k < c.friends.size();
      EXPECT_EQ(r.friends[k].present, present ? 1 : 0) << k;
      EXPECT_EQ(r.friends[k].id, present ? int16_t(int8_t(250 + k)) : -1) << k;
      EXPECT_EQ(r.friends[k].rescued, present ? c.friends[k] : 0) << k;
    }
    EXPECT_EQ(r.allHpUpTaken, std::find(c.hpUp.begin(), c.hpUp.end(), 0) == c.hpUp.end() ? 1 : 0);
    EXPECT_EQ(r.allSpUpTaken, std::find(c.spUp.begin(), c.spUp.end(), 0) == c.spUp.end() ? 1 : 0);
  }
}

TEST(StageMenuRecords, BossesAndEveryStageCleared) {
  auto record = std::make_unique<CommParamType>();
  for (StageRecord& stage : record->stages) Fill(stage, {"", {0}, {0}, {0}, false, 0}, 1);
  // The first world cleared up to its boss: the boss ranks 0, the cleared stages 1.
  for (int32_t p = 0; p < 8; ++p) record->stages[GetStageIndexOfMapPos(p)].lists[kListExit][0].flag = 1;
  StageMenuRecord out[kMapPositionCount];
  BuildStageMenuRecords(out, *record, FindFirstUnclearedMapPos(record.get()));
  EXPECT_EQ(out[7].rank, 1);
  EXPECT_EQ(out[8].rank, 0);
  EXPECT_EQ(out[8].friends[0].present, 0) << "a boss record carries its rank only";
  EXPECT_EQ(out[9].rank, 0);

  record->stages[40].lists[kListExit][0].flag = 1;
  BuildStageMenuRecords(out, *record, FindFirstUnclearedMapPos(record.get()));
  EXPECT_EQ(out[8].rank, 3);

  // Every stage cleared: the search ends on the last position, which still counts as cleared.
  for (StageRecord& stage : record->stages) stage.lists[kListExit][0].flag = 1;
  ASSERT_EQ(FindFirstUnclearedMapPos(record.get()), 44);
  BuildStageMenuRecords(out, *record, 44);
  for (int32_t p = 0; p < kMapPositionCount; ++p) EXPECT_EQ(out[p].rank, p % 9 == 8 ? 3 : 1) << p;
}

#ifdef QV_SAMPLE_GAMEDATA
// The menu's new-row animation finds the newly reached stage by its rank 0, so no sample stage may rank
// above 0 before it is reached.
TEST(StageMenuRecords, NoSampleStageRanksBeforeItIsReached) {
  auto record = std::make_unique<CommParamType>();
  ASSERT_TRUE(LoadStageInfo(*record, QV_SAMPLE_GAMEDATA));
  StageMenuRecord out[kMapPositionCount];
  BuildStageMenuRecords(out, *record, FindFirstUnclearedMapPos(record.get()));
  for (int32_t p = 0; p < kMapPositionCount; ++p) EXPECT_EQ(out[p].rank, 0) << p;
}
#endif

TEST(StageSelectCamera, FliesThroughTheBendPointIn18Frames) {
  const struct {
    int32_t counter;
    float x, y;
  } cases[] = {
      {0, 320, 176},
      {4, Interpolate(320, 3456, 8 / 18.0f, 6), Interpolate(176, 4256, 8 / 18.0f, 6)},
      {9, 3456, 4256},
      {13, Interpolate(3456, 3776, 8 / 18.0f, 2), Interpolate(4256, 4432, 8 / 18.0f, 2)},
      {18, 3776, 4432},
      {-3, 320, 176},
      {40, 3776, 4432},
  };
  for (const auto& c : cases) {
    float point[2];
    GetStageSelectCameraPoint(point, c.counter);
    EXPECT_NEAR(point[0], c.x, 0.01f) << c.counter;
    EXPECT_NEAR(point[1], c.y, 0.01f) << c.counter;
  }
  // The curves ease: a third of the way in time is well short of a third of the first leg's way.
  float early[2];
  GetStageSelectCameraPoint(early, 3);
  EXPECT_LT(early[0], 320 + (3456 - 320) / 3.0f);
}

}  // namespace
