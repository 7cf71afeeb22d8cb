// The player's numbers: the status made from the save, level points and level-ups, and what each item and
// a rescued friend do, at the limits (99 lives and coins, 9 keys, the maxima, the top level).
#include <gtest/gtest.h>

#include <memory>

#include "CommParam.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "PlayerStatus.h"
#include "StagePlayState.h"

namespace {
// Each test builds its own save, stage and status. The status keeps access to the save and stage
// handed to InitPlayerStatus, since later calls that get only the status still change both. A
// copied fixture would therefore have a status tied to the first one's stage.
struct StatusFixture {
  // The body runs after the members below are built, so the save and stage already exist here.
  StatusFixture() { InitPlayerStatus(&status, comm.get(), &stage); }
  StageRecord& Record() { return comm->stages[stage.stageIndex]; }
  std::unique_ptr<CommParamType> comm{new CommParamType()};
  StagePlayState stage;
  PlayerStatus status;
};

// The flag is left at its default, which the block and friend tests expect to read as 0 until
// something is taken.
StageItem Entry(uint8_t value, uint16_t x, uint16_t y) {
  StageItem item;
  item.value = value;
  item.x = x;
  item.y = y;
  return item;
}
}  // namespace

TEST(PlayerStatus, StartsFullFromTheSaveAndTakesTheCarriedSp) {
  StatusFixture f;
  f.comm->progress.hpLevel = 3;
  f.comm->progress.spLevel = 2;
  f.comm->savedSecond = 100;
  // The fixture has already run this once on an untouched save. It must run again because the
  // maxima are worked out here: 1000 + 3 * 100 HP and 500 + 2 * 50 SP.
  InitPlayerStatus(&f.status, f.comm.get(), &f.stage);
  EXPECT_EQ(f.status.hpMax, 1300);
  EXPECT_EQ(f.status.hp, 1300);
  EXPECT_EQ(f.status.spMax, 600);
  EXPECT_EQ(f.status.sp, 100);
  f.comm->savedSecond = 601;  // more than the maximum: full
  InitPlayerStatus(&f.status, f.comm.get(), &f.stage);
  EXPECT_EQ(f.status.sp, 600);
}

// A level costs 100 points and the remainder carries over, until level 9, where leftover points
// are dropped. From level 2, 350 points give three levels and leave 50. From level 8, 90 + 150 =
// 240 gives one level, and the other 140 are lost. A level already past the top, such as 50, stays
// as it is.
TEST(PlayerStatus, LevelPointsGainLevelsAndTheTopLevelKeepsNone) {
  struct Case {
    uint32_t level, points, add;
    uint32_t wantLevel, wantPoints;
    bool leveled;
  };
  const Case cases[] = {{0, 0, 99, 0, 99, false},  {0, 50, 60, 1, 10, true}, {2, 0, 350, 5, 50, true},
                        {8, 90, 150, 9, 0, true},  {9, 0, 40, 9, 0, false},  {7, 0, 1000, 9, 0, true},
                        {50, 0, 10, 50, 0, false}};
  for (const Case& c : cases) {
    StatusFixture f;
    f.comm->progress.level = c.level;
    f.comm->progress.levelPoints = c.points;
    EXPECT_EQ(AddLevelPoints(&f.status, c.add), c.leveled) << c.level << "+" << c.add;
    EXPECT_EQ(f.comm->progress.level, c.wantLevel);
    EXPECT_EQ(f.comm->progress.levelPoints, c.wantPoints);
    if (c.leveled) {
      // The level is written into the save after the fixture's init, so the row is only compared
      // when a level-up has refreshed it.
      EXPECT_EQ(f.status.statRow, GetPlayerStatRow(c.wantLevel, 0)) << "the row follows the level";
    }
  }
}

// Sizes 0, 1 and 2 are worth 1, 5 and 10 coins. Reaching 100 trades them for a life and keeps the
// rest: 98 + 5 = 103 leaves 3. At 99 lives the trade still happens and is reported, but the lives
// stay at 99. Only 99 lives together with 99 coins refuses the coin.
TEST(PlayerStatus, CoinsMakeLivesUpToTheLimits) {
  struct Case {
    uint32_t lives, coins;
    int32_t size;
    bool taken, oneUp;
    uint32_t wantLives, wantCoins;
  };
  const Case cases[] = {{3, 0, 0, true, false, 3, 1},      {3, 98, 1, true, true, 4, 3},
                        {3, 95, 2, true, true, 4, 5},      {99, 95, 2, true, true, 99, 5},
                        {99, 99, 0, false, false, 99, 99}, {98, 99, 0, true, true, 99, 0}};
  for (const Case& c : cases) {
    StatusFixture f;
    f.comm->lives = c.lives;
    f.comm->coins = c.coins;
    // Starting from the opposite of the expected answer shows that TakeCoin writes the result in
    // every case, the refused coin included.
    bool oneUp = !c.oneUp;
    EXPECT_EQ(TakeCoin(&f.status, c.size, &oneUp), c.taken) << c.lives << "/" << c.coins;
    EXPECT_EQ(oneUp, c.oneUp);
    EXPECT_EQ(f.comm->lives, c.wantLives);
    EXPECT_EQ(f.comm->coins, c.wantCoins);
  }
}

TEST(PlayerStatus, RecoveriesFillUpToTheMaximumAndAnswerTheirAmount) {
  StatusFixture f;  // 1000 HP, 500 SP
  f.status.hp = 100;
  f.status.sp = 0;
  EXPECT_EQ(RecoverSp(&f.status, 0), 200);
  EXPECT_EQ(f.status.sp, 200);
  // The answer is the item's nominal amount, not the real gain: 200 + 800 stops at 500, yet 800
  // comes back.
  EXPECT_EQ(RecoverSp(&f.status, 1), 800);
  EXPECT_EQ(f.status.sp, 500);
  EXPECT_EQ(RecoverSp(&f.status, 2), 9999);
  EXPECT_EQ(f.status.sp, 500);
  EXPECT_EQ(RecoverHp(&f.status, 0), 1000);
  EXPECT_EQ(f.status.hp, 1000);
  // HP is already full from the previous call, so it is lowered to make the next recovery visible.
  f.status.hp = 1;
  EXPECT_EQ(RecoverHp(&f.status, 2), 9999);
  EXPECT_EQ(f.status.hp, 1000);
}

// The count is kept in the stage, not in the save, and a refused key leaves it at 9.
TEST(PlayerStatus, TheTenthKeyIsRefused) {
  StatusFixture f;
  for (int k = 1; k <= 9; ++k) EXPECT_TRUE(TakeKey(&f.status)) << k;
  EXPECT_FALSE(TakeKey(&f.status));
  EXPECT_EQ(f.stage.keys, 9);
}

TEST(PlayerStatus, MaximumUpFlagsItsBlockOnce) {
  StatusFixture f;
  f.Record().lists[kListHpUp] = {Entry(0, 20, 5), Entry(0, 22, 5)};
  f.Record().lists[kListSpUp] = {Entry(0, 42, 5)};
  // Cell (42, 5) holds an SP block, so a search for HP blocks must not find it.
  EXPECT_FALSE(RaiseMaximum(&f.status, &f.Record(), true, 42, 5)) << "no HP block there";
  EXPECT_TRUE(RaiseMaximum(&f.status, &f.Record(), true, 22, 5));
  // Both HP blocks share y = 5, so flagging only the second shows that x is matched too.
  EXPECT_EQ(f.Record().lists[kListHpUp][1].flag, 1);
  EXPECT_EQ(f.Record().lists[kListHpUp][0].flag, 0);
  EXPECT_EQ(f.status.hpMax, 1100);
  EXPECT_EQ(f.status.hp, 1100);
  EXPECT_EQ(f.comm->progress.hpLevel, 1u);
  EXPECT_EQ(f.stage.hpBlockTaken, 1);
  EXPECT_FALSE(RaiseMaximum(&f.status, &f.Record(), true, 22, 5)) << "already flagged";
  EXPECT_EQ(f.status.hpMax, 1100);

  // A low SP tells a raise from a refill: the maximum grows by 50 and so does the current value,
  // 10 to 60.
  f.status.sp = 10;
  EXPECT_TRUE(RaiseMaximum(&f.status, &f.Record(), false, 42, 5));
  EXPECT_EQ(f.status.spMax, 550);
  EXPECT_EQ(f.status.sp, 60);
  EXPECT_EQ(f.comm->progress.spLevel, 1u);
  EXPECT_EQ(f.stage.spBlockTaken, 1);
  // Cells compare as signed 16-bit values.
  f.Record().lists[kListSpUp].push_back(Entry(0, 0xFFFF, 3));
  // The stored 0xFFFF reads as -1 when signed. Compared as 65535 it would never match the -1
  // passed here, and the block could not be taken.
  EXPECT_TRUE(RaiseMaximum(&f.status, &f.Record(), false, -1, 3));
}

TEST(PlayerStatus, DanceMarksLandInTheirCapsulesSlot) {
  StatusFixture f;
  RecordDanceMark(&f.status, 2, 10);
  RecordDanceMark(&f.status, 6, 9);
  // Slots run from 0 to 5, so 6 and -1 both fall outside and must leave every slot as it was.
  RecordDanceMark(&f.status, -1, 9);
  const int32_t want[kDanceCapsules] = {kDanceMarkUnknown, kDanceMarkUnknown, 10,
                                        kDanceMarkUnknown, kDanceMarkUnknown, kDanceMarkUnknown};
  for (int k = 0; k < kDanceCapsules; ++k) EXPECT_EQ(f.stage.danceMarks[k], want[k]) << k;
}

TEST(PlayerStatus, ARescuedFriendCountsOnceAndGrantsItsSkill) {
  StatusFixture f;
  f.Record().lists[kListFriends] = {Entry(5, 1, 1), Entry(42, 2, 2)};
  f.stage.friends[0].id = 5;
  f.stage.friends[1].id = 42;
  // With -1 here, the rescue also selects the skill it grants, which is slot 2 for friend 42.
  f.comm->selectedSpecial = -1;

  FriendRescue r = RescueFriend(&f.status, f.comm.get(), &f.Record(), 42);
  EXPECT_TRUE(r.counted);
  EXPECT_EQ(r.alternate, 1);
  EXPECT_EQ(f.Record().lists[kListFriends][1].flag, 1);
  EXPECT_TRUE(f.stage.friends[1].rescued);
  EXPECT_EQ(f.comm->progress.ownedSpecial[2], 1);
  EXPECT_EQ(f.comm->selectedSpecial, 2);
  // Points turn into levels on the way, so the total is rebuilt at 100 per level. This holds only
  // below the top level, where leftovers are dropped.
  EXPECT_EQ(f.comm->progress.levelPoints + 100 * f.comm->progress.level, uint32_t(GetFriendRescuePoints(42)));

  // A copy by value, so the second rescue cannot change what it is compared with.
  const PlayerProgress before = f.comm->progress;
  r = RescueFriend(&f.status, f.comm.get(), &f.Record(), 42);
  EXPECT_FALSE(r.counted) << "already rescued: no points";
  EXPECT_EQ(f.comm->progress.levelPoints, before.levelPoints);

  r = RescueFriend(&f.status, f.comm.get(), &f.Record(), 5);
  EXPECT_TRUE(r.counted);
  EXPECT_EQ(r.alternate, 0);
  EXPECT_TRUE(f.stage.friends[0].rescued);
  EXPECT_FALSE(RescueFriend(&f.status, f.comm.get(), &f.Record(), 7).counted) << "not in the list";
}

TEST(PlayerStatus, InvincibilityGlowsFasterTheMoreTimeIsLeft) {
  int glows[3] = {};
  // Each true answer adds 1 to the band its time falls in: below 120, 120 to 239, or 240 to 359.
  for (int32_t t = 1; t < 360; ++t) glows[t < 120 ? 0 : t < 240 ? 1 : 2] += IsInvincibleFlashFrame(t);
  EXPECT_EQ(glows[0], 14);  // 8, 16, ..., 112
  // 30 of 120 frames is one in four; the next band has 60 of 120, one in two.
  EXPECT_EQ(glows[1], 30);
  EXPECT_EQ(glows[2], 60);
  EXPECT_TRUE(IsInvincibleFlashFrame(240));
  EXPECT_FALSE(IsInvincibleFlashFrame(241));
}

// The power-up adds 200 attack, 150 defense and 100 evasion, up to 1000, 500 and 500.
TEST(PlayerStatus, ThePowerUpRaisesTheStatsUpToTheirCaps) {
  // The caps are reached at different rows: attack at 800, defense at 350 and evasion at 400. Rows
  // 799 and 349 sit one below a cap and must give 999 attack and 499 defense.
  const struct {
    int32_t row, attack, defense, evasion;
  } cases[] = {{0, 200, 150, 100}, {750, 950, 500, 500}, {799, 999, 500, 500}, {800, 1000, 500, 500},
               {900, 1000, 500, 500}, {349, 549, 499, 449}, {350, 550, 500, 450}, {400, 600, 500, 500}};
  for (const auto& c : cases) {
    EXPECT_EQ(PoweredUpAttack(c.row), c.attack) << c.row;
    EXPECT_EQ(PoweredUpDefense(c.row), c.defense) << c.row;
    EXPECT_EQ(PoweredUpEvasion(c.row), c.evasion) << c.row;
  }
}
