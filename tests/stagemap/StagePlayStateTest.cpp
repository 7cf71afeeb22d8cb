// The stage set-up over the game-wide record: time limits and alarms, music, lives, keys, dance marks,
// the seed, and the start and spawn cells of the object layer.
#include <gtest/gtest.h>

#include <memory>

#include "GameCommon.h"
#include "StageMapFixture.h"
#include "StagePlayState.h"

namespace {
// Two preset readings that TestClock hands out in turn. The read count carries over between tests,
// so a test that cares which reading comes first must set g_reads back to 0, as the seed test
// does.
uint32_t g_clock[2];
int g_reads = 0;
uint32_t TestClock() { return g_clock[g_reads++ % 2]; }

// A record at a map position whose stage has six dance capsules and an exit.
std::unique_ptr<CommParamType> MakeRecord(int32_t mapPosition) {
  std::unique_ptr<CommParamType> record(new CommParamType());
  CommParamType& comm = *record;
  comm.lives = 3;
  comm.mapPosition = static_cast<uint32_t>(mapPosition);
  // All stages get the same lists, so a test can pick any map position. An item holds value, flag,
  // column and row; the dance values run 0, 1, 2, 3, 0, 1 and no flag is set.
  for (StageRecord& s : comm.stages) {
    s.timeLimit = 240;
    s.lists[kListExit].push_back(StageItem{0, 0, 57, 12});
    for (uint8_t k = 0; k < kDanceCapsules; ++k) s.lists[kListDance].push_back(StageItem{uint8_t(k % 4), 0, 0, 0});
  }
  return record;
}

// The null argument is the recorded seed: without one, a fresh entry draws its seed from
// TestClock. The setup writes to both comm and state, so callers check those as well as the
// returned values.
StageSetupValues RunSetup(CommParamType& comm, StagePlayState& state, bool fresh) {
  StageSetupValues out;
  SetupStagePlay(&out, &state, &comm, fresh, nullptr, TestClock, kTimeAlarmPoints);
  return out;
}
}  // namespace

TEST(StageSetup, TimeLimitAndAlarmsAlreadyPassed) {
  struct Case {
    uint32_t seconds;
    int32_t frames;
    int firstUnpassed, lastUnpassed;  // the alarms still to sound, as an index range
  } cases[] = {
      {90, 5400, 0, 17},  // 5940 to 6000 lie beyond the limit
      {240, 14400, 0, 21},
      {40, 2400, 0, 9},  // only the last ten seconds' beeps remain
      {0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CommParamType> record = MakeRecord(0);
    CommParamType& comm = *record;
    comm.stages[0].timeLimit = c.seconds;
    StagePlayState state;
    const StageSetupValues v = RunSetup(comm, state, true);
    EXPECT_EQ(v.timeLeft, c.frames) << c.seconds;
    for (int i = 0; i < kTimeAlarmCount; ++i) {
      // A 1 means the alarm counts as already sounded. With 40 seconds, index 9 must be 0 and
      // index 10 must be 1; with 0 seconds the range 0 to -1 is empty, so every alarm must be 1.
      EXPECT_EQ(v.alarmPassed[i], (i >= c.firstUnpassed && i <= c.lastUnpassed) ? 0 : 1) << c.seconds << " " << i;
    }
  }
}

TEST(StageSetup, MusicSlotAndBossByStage) {
  struct Case {
    int32_t mapPosition;
    const char* music;
    int32_t special, boss;
  } cases[] = {{0, "BGM_MAIN_1", -1, -1},
               {8, "BGM_BOSS_1", -1, 0},
               {9, "BGM_MAIN_2", -1, -1},
               {44, "BGM_BOSS_2", -1, 4},
               {35, "BGM_BOSS_1", -1, 3}};
  for (const Case& c : cases) {
    std::unique_ptr<CommParamType> record = MakeRecord(c.mapPosition);
    CommParamType& comm = *record;
    StagePlayState state;
    const StageSetupValues v = RunSetup(comm, state, true);
    // Map positions and stage indices differ: each world takes nine positions, the ninth being its
    // boss, while the boss stages sit together from index 40. Position 9 is therefore stage 8, and
    // position 8 is stage 40.
    EXPECT_EQ(state.stageIndex, GetStageIndexOfMapPos(c.mapPosition));
    EXPECT_EQ(v.bgmName, c.music) << c.mapPosition;
    EXPECT_EQ(v.bossIndex, c.boss) << c.mapPosition;
    EXPECT_EQ(v.specialSlot, GetSpecialStageSlot(state.stageIndex)) << c.mapPosition;
  }
  // These are stage indices, not map positions, which is why 8 gives the second world's music here
  // and boss music in the cases above. The pairs sit on the edges where the track changes: 7 to 8,
  // 39 to 40 and 43 to 44.
  const std::pair<int32_t, const char*> byIndex[] = {{0, "BGM_MAIN_1"},  {7, "BGM_MAIN_1"},  {8, "BGM_MAIN_2"},
                                                     {31, "BGM_MAIN_4"}, {39, "BGM_MAIN_5"}, {40, "BGM_BOSS_1"},
                                                     {43, "BGM_BOSS_1"}, {44, "BGM_BOSS_2"}};
  for (const auto& b : byIndex) EXPECT_STREQ(GetStageBgmName(b.first), b.second) << b.first;
}

TEST(StageSetup, RetriesConsumeLivesUnlessTheHiddenCommandIsOn) {
  struct Case {
    bool fresh;
    uint8_t hidden;
    uint32_t lives, livesAfter;
    int32_t keys;
  } cases[] = {
      {true, 0, 3, 3, 0},  {false, 0, 3, 2, 0}, {false, 0, 1, 0, 0}, {false, 0, 0, 0, 0},  // never below 0
      {false, 1, 2, 2, 9}, {true, 1, 0, 0, 9},
  };
  for (const Case& c : cases) {
    // The setup writes the lives back into the record, so each case needs a new one.
    std::unique_ptr<CommParamType> record = MakeRecord(0);
    CommParamType& comm = *record;
    comm.lives = c.lives;
    comm.hiddenCommand = c.hidden;
    StagePlayState state;
    // Neither 4 nor 2 is an expected result, so the checks below fail if the setup leaves these
    // fields alone. Keys become 0, or 9 with the hidden command, on a fresh entry and a retry
    // alike.
    state.keys = 4;
    state.statRowSet = 2;
    RunSetup(comm, state, c.fresh);
    // Lives are unsigned, so a plain decrement at 0 would wrap to 4294967295; the case with 0
    // lives guards against that.
    EXPECT_EQ(comm.lives, c.livesAfter) << c.fresh << " " << int(c.hidden) << " " << c.lives;
    EXPECT_EQ(state.keys, c.keys);
    EXPECT_EQ(state.statRowSet, 0);
  }
}

TEST(StageSetup, FreshEntryStartsTheStateAnewAndARetryKeepsIt) {
  std::unique_ptr<CommParamType> record = MakeRecord(11);
  CommParamType& comm = *record;  // stage index 10
  StageRecord& stage = comm.stages[10];
  stage.lists[kListDance][1] = StageItem{2, 1, 0, 0};  // taken earlier: its mark shows
  // Stored as 255 but read as a signed byte, so its expected mark is -1 + 8 = 7.
  stage.lists[kListDance][4] = StageItem{uint8_t(-1), 0, 0, 0};
  // Both capsules start out flagged as taken; the fresh entry must clear the flags in the record
  // itself.
  stage.lists[kListHpCapsules].assign(2, StageItem{1, 1, 3, 4});
  StagePlayState state;
  state.respawnX = 5;
  state.respawnY = 6;
  state.respawnFacing = 1;
  g_clock[0] = 1000;
  g_clock[1] = 1005;
  // Makes 1000 the first reading and 1005 the second, whatever earlier tests consumed.
  g_reads = 0;
  StageSetupValues v = RunSetup(comm, state, true);
  EXPECT_EQ(state.stageIndex, 10);
  // 1005 * 1010 = 1015050. Swapping the two readings would give 1000 * 1015 = 1015000, so the
  // check also fixes their order.
  EXPECT_EQ(state.seed, 1005u * (1000u + 10u)) << "the second reading times the first plus the stage";
  EXPECT_EQ(state.respawnX, -1);
  EXPECT_EQ(state.respawnY, -1);
  EXPECT_EQ(state.respawnFacing, 0);
  // 18 stands for a capsule not yet taken. Capsule 1 is flagged, so it shows its value plus 8, 2 +
  // 8 = 10, the same as its expected mark.
  const int32_t marks[6] = {18, 10, 18, 18, 18, 18};
  const int32_t expected[6] = {8, 10, 10, 11, 7, 9};  // value as a signed byte + 8
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(state.danceMarks[k], marks[k]) << k;
    EXPECT_EQ(v.expectedDanceMarks[k], expected[k]) << k;
  }
  for (const StageItem& capsule : stage.lists[kListHpCapsules]) EXPECT_EQ(capsule.flag, 0);

  // Values a fresh entry would replace, so finding them unchanged shows that the retry kept the
  // state.
  state.respawnX = 7;
  state.seed = 42;
  RunSetup(comm, state, false);
  EXPECT_EQ(state.respawnX, 7);
  EXPECT_EQ(state.seed, 42u);

  // A recorded seed takes the place of the clock's, even on a fresh entry.
  const uint32_t recorded = 777;
  SetupStagePlay(&v, &state, &comm, true, &recorded, TestClock, kTimeAlarmPoints);
  EXPECT_EQ(state.seed, 777u);
  comm.demoNumber = 2;
  SetupStagePlay(&v, &state, &comm, true, &recorded, TestClock, kTimeAlarmPoints);
  EXPECT_TRUE(v.demoKeys);
}

TEST(StageSetup, ShortListsAndBadPositionsReadAsEmptyItems) {
  std::unique_ptr<CommParamType> record = MakeRecord(0);
  CommParamType& comm = *record;
  // Capsules 2 to 5 lose their items. Capsule 5 held value 1 and would expect mark 9, so the 8
  // checked below can only come from an empty item.
  comm.stages[0].lists[kListDance].resize(2);
  comm.stages[0].lists[kListExit].clear();
  StagePlayState state;
  const StageSetupValues v = RunSetup(comm, state, true);
  EXPECT_EQ(state.danceMarks[5], 18);
  EXPECT_EQ(v.expectedDanceMarks[5], 8);
  const DoorPlacement door = GetDoorPlacement(comm.stages[0]);
  EXPECT_EQ(door.column, 0);
  EXPECT_FALSE(door.cleared);
  // Positions end at 44. The setup must still return for one beyond them, leaving -1 as the stage
  // index.
  comm.mapPosition = 99;
  RunSetup(comm, state, true);
  EXPECT_EQ(state.stageIndex, -1);
}

TEST(StageSetup, BlocksOnlyWithBothKindsAndTheDoorFromTheExit) {
  StageRecord stage;
  StagePlayState state;
  // This block is flagged as taken, yet its flag must stay 0 in the state while the stage has no
  // SP block to go with it.
  stage.lists[kListHpUp].push_back(StageItem{0, 1, 2, 3});
  EXPECT_FALSE(SetupHpSpBlockFlags(&state, stage));
  EXPECT_EQ(state.hpBlockTaken, 0);
  stage.lists[kListSpUp].push_back(StageItem{0, 0, 4, 5});
  EXPECT_TRUE(SetupHpSpBlockFlags(&state, stage));
  EXPECT_EQ(state.hpBlockTaken, 1);
  EXPECT_EQ(state.spBlockTaken, 0);

  // The list stores unsigned fields: 254 must read back as kind -2 and 65533 as column -3.
  stage.lists[kListExit].push_back(StageItem{uint8_t(-2), 1, uint16_t(-3), 12});
  const DoorPlacement door = GetDoorPlacement(stage);
  EXPECT_EQ(door.column, -3) << "cells are signed";
  EXPECT_EQ(door.row, 12);
  EXPECT_EQ(door.kind, -2);
  EXPECT_TRUE(door.cleared);
}

TEST(ScanObjectLayer, StartAndSpawnCells) {
  struct Cell {
    uint32_t column, row;
    uint16_t value;
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    int32_t respawnX, respawnY;
    uint8_t respawnFacing;
    // Facing is 1 for a start cell of value 2 and 0 for value 1. A respawn point replaces the
    // whole start, facing included; with neither, the start is cell 0, 0 facing 1.
    PlayerStart start;
  } cases[] = {
      {"mirrored start", {{3, 5, 2}}, -1, -1, 0, {3, 5, 1}},
      {"plain start", {{4, 2, 1}}, -1, -1, 0, {4, 2, 0}},
      {"a later start overwrites", {{4, 2, 1}, {1, 6, 2}}, -1, -1, 0, {1, 6, 1}},
      {"the respawn point wins", {{3, 5, 2}}, 8, 1, 0, {8, 1, 0}},
      {"no start cell", {}, -1, -1, 0, {0, 0, 1}},
      {"no start cell, respawn", {}, 2, 3, 1, {2, 3, 1}},
  };
  for (const Case& c : cases) {
    NmpcImage map = MakeStageMap(std::vector<std::string>(8, std::string(10, '.')));
    for (const Cell& cell : c.cells) SetCell(map, kStageLayerObjects, cell.column, cell.row, cell.value);
    // Values 16 to 78 place spawns, so 15 and 79 lie just outside either end. Cell 9, 7 is the
    // last of the 10 by 8 map, so the scan's far corner is covered too.
    SetCell(map, kStageLayerObjects, 9, 7, 15);
    SetCell(map, kStageLayerObjects, 8, 7, 79);
    StageMapGrid grid;
    ASSERT_TRUE(LoadGrid(grid, map));
    StagePlayState state;
    state.respawnX = c.respawnX;
    state.respawnY = c.respawnY;
    state.respawnFacing = c.respawnFacing;
    PlayerStart start;
    std::vector<std::vector<SpawnRecord>> lists;
    ScanObjectLayer(grid, state, &start, &lists);
    EXPECT_EQ(start.column, c.start.column) << c.what;
    EXPECT_EQ(start.row, c.start.row) << c.what;
    EXPECT_EQ(start.facing, c.start.facing) << c.what;
    // One list per value from 16 to 78, present even when nothing is placed.
    ASSERT_EQ(lists.size(), 63u);
    for (const auto& list : lists) EXPECT_TRUE(list.empty()) << c.what << ": 15 and 79 place nothing";
  }

  NmpcImage map = MakeStageMap(std::vector<std::string>(3, std::string(4, '.')));
  // Set so that scan order shows: row by row meets 3, 0 before 1, 2, while column by column would
  // reverse them.
  SetCell(map, kStageLayerObjects, 3, 0, 16);
  SetCell(map, kStageLayerObjects, 1, 2, 16);
  SetCell(map, kStageLayerObjects, 2, 1, 78);
  StageMapGrid grid;
  ASSERT_TRUE(LoadGrid(grid, map));
  PlayerStart start;
  // Starts with the wrong number of lists; the scan has to bring it to 63, or the index 62 used
  // below would be out of range.
  std::vector<std::vector<SpawnRecord>> lists(5);
  ScanObjectLayer(grid, StagePlayState(), &start, &lists);
  ASSERT_EQ(lists[0].size(), 2u);
  EXPECT_EQ(lists[0][0].column, 3);
  EXPECT_EQ(lists[0][0].row, 0);
  EXPECT_EQ(lists[0][1].column, 1) << "row by row";
  // The list index is the cell value less 16, so 78 lands in the last list, 62.
  ASSERT_EQ(lists[62].size(), 1u);
  EXPECT_EQ(lists[62][0].row, 1);
}
