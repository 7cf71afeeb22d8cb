/*
 * Prepares the play state of a stage for a fresh entry or a retry, then derives the scene's start
 * values and placements. SetupStagePlay drives the first part: it either rebuilds the state
 * through InitStagePlayState or takes a life, and then reads the stage index left in that state.
 * ScanObjectLayer needs the same state for its respawn tile, so it belongs after the set-up. Stage
 * records live in the game-wide record, and a fresh entry also changes that record by clearing
 * capsule flags.
 */
#include "StagePlayState.h"

#include "GameCommon.h"
#include "StageMapGrid.h"

namespace {
// Object-layer values: the player's start (2: facing right), then the enemy kinds.
enum { kObjectStart = 1, kObjectStartRight = 2, kObjectFirstEnemy = 16 };

// Stage items hold signed values and cells in unsigned fields.
int32_t stprvSigned(uint8_t v) { return static_cast<int8_t>(v); }
// A stored 65535 comes out as -1.
int32_t stprvCell(uint16_t v) { return static_cast<int16_t>(v); }
}  // namespace

StagePlayState& GetStagePlayState() {
  static StagePlayState state;
  return state;
}

const int32_t kTimeAlarmPoints[kTimeAlarmCount] = {60,   120,  180,  240,  300,  360,  420,  480,  540,  600,  2930,
                                                   2940, 2950, 2960, 2970, 2980, 2990, 3000, 5940, 5960, 5980, 6000};

const StageRecord& GetStageRecord(const CommParamType& comm, int32_t stageIndex) {
  // Static, so the reference handed back for a bad index stays valid after the call.
  static const StageRecord empty;
  if (stageIndex < 0 || stageIndex >= kStageRecordCount) return empty;
  return comm.stages[stageIndex];
}

StageItem GetStageItem(const StageRecord& stage, int32_t list, size_t index) {
  if (list < 0 || list >= kStageItemLists || index >= stage.lists[list].size()) return StageItem();
  return stage.lists[list][index];
}

void InitStagePlayState(StagePlayState* state, CommParamType* comm, const uint32_t* demoSeed, StageClock clock) {
  state->stageIndex = GetStageIndexOfMapPos(static_cast<int32_t>(comm->mapPosition));
  state->statRowSet = 0;
  state->respawnX = state->respawnY = -1;
  state->respawnFacing = 0;
  if (demoSeed) {
    state->seed = *demoSeed;
  } else {
    // Separate statements fix the order of the two readings. The product wraps in 32 bits:
    // readings 1000 and 1001 on stage 3 give 1001 * 1003 = 1004003.
    const uint32_t t1 = clock();
    const uint32_t t2 = clock();
    state->seed = t2 * (t1 + static_cast<uint32_t>(state->stageIndex));
  }
  const StageRecord& stage = GetStageRecord(*comm, state->stageIndex);
  for (int k = 0; k < kDanceCapsules; ++k) {
    const StageItem capsule = GetStageItem(stage, kListDance, size_t(k));
    // A found capsule stores its value plus 8, so a value of 3 becomes mark 11.
    state->danceMarks[k] = capsule.flag ? capsule.value + 8 : kDanceMarkUnknown;
  }
  // GetStageRecord hands out a const record, so the flags are cleared through comm directly,
  // behind the same index check.
  if (state->stageIndex >= 0 && state->stageIndex < kStageRecordCount) {
    for (StageItem& capsule : comm->stages[state->stageIndex].lists[kListHpCapsules]) capsule.flag = 0;
  }
}

void ConsumeLife(CommParamType* comm) {
  if (!comm->hiddenCommand) comm->lives = comm->lives > 0 ? comm->lives - 1 : 0;
}

const char* GetStageBgmName(int32_t stageIndex) {
  static const char* const kWorldMusic[5] = {"BGM_MAIN_1", "BGM_MAIN_2", "BGM_MAIN_3", "BGM_MAIN_4", "BGM_MAIN_5"};
  // Eight stages share a tune: 0-7 take the first and 32-39 the fifth. A negative index takes the
  // first as well.
  if (stageIndex < 40) return kWorldMusic[stageIndex < 0 ? 0 : stageIndex / 8];
  return stageIndex < 44 ? "BGM_BOSS_1" : "BGM_BOSS_2";
}

void SetupStagePlay(StageSetupValues* out, StagePlayState* state, CommParamType* comm, bool freshEntry,
                    const uint32_t* demoSeed, StageClock clock, const int32_t alarmPoints[kTimeAlarmCount]) {
  // This must come first: the lines below read state->stageIndex, which a fresh entry sets here
  // and a retry keeps.
  if (freshEntry) {
    InitStagePlayState(state, comm, demoSeed, clock);
  } else {
    ConsumeLife(comm);
  }
  out->specialSlot = GetSpecialStageSlot(state->stageIndex);
  out->bossIndex = GetBossIndexOfMapPos(static_cast<int32_t>(comm->mapPosition));
  out->frozen = 0;
  out->demoKeys = comm->demoNumber != 0;
  const StageRecord& stage = GetStageRecord(*comm, state->stageIndex);
  out->timeLeft = static_cast<int32_t>(stage.timeLimit * 60u);
  // Points above the starting time count as passed so they do not sound at once. A limit of 50
  // gives 3000 frames, which marks 5940 to 6000; the point at exactly 3000 stays open.
  for (int i = 0; i < kTimeAlarmCount; ++i) out->alarmPassed[i] = out->timeLeft < alarmPoints[i] ? 1 : 0;
  out->bgmName = GetStageBgmName(state->stageIndex);
  state->statRowSet = 0;
  state->keys = comm->hiddenCommand ? 9 : 0;
  for (int k = 0; k < kDanceCapsules; ++k) {
    out->expectedDanceMarks[k] = stprvSigned(GetStageItem(stage, kListDance, size_t(k)).value) + 8;
  }
}

void ScanObjectLayer(const StageMapGrid& map, const StagePlayState& state, PlayerStart* start,
                     std::vector<std::vector<SpawnRecord>>* lists) {
  // Done before any early return, so callers can index all the kinds even when no map is loaded.
  lists->assign(kEnemyKindCount, std::vector<SpawnRecord>());
  // One coordinate of 0 or more is enough to count as a respawn point.
  const bool respawn = state.respawnX >= 0 || state.respawnY >= 0;
  if (respawn) {
    *start = PlayerStart{state.respawnX, state.respawnY, state.respawnFacing};
  } else {
    *start = PlayerStart();
  }
  int32_t columns = 0, rows = 0;
  map.GetGridSize(&columns, &rows);
  const uint16_t* cells = map.GetObjectLayer();
  if (!cells) return;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const uint16_t v = cells[int64_t(row) * columns + column];
      // Without a respawn point, a later start cell replaces an earlier one, so the last in row
      // order wins. Value 20 goes to enemy list 4, and each list keeps row order.
      if ((v == kObjectStart || v == kObjectStartRight) && !respawn) {
        *start = PlayerStart{column, row, uint8_t(v == kObjectStartRight ? 1 : 0)};
      } else if (v >= kObjectFirstEnemy && v < kObjectFirstEnemy + kEnemyKindCount) {
        (*lists)[v - kObjectFirstEnemy].push_back(SpawnRecord{column, row});
      }
    }
  }
}

bool SetupHpSpBlockFlags(StagePlayState* state, const StageRecord& stage) {
  // Both lists are known to be non-empty before their first items are read; otherwise both flags
  // become 0.
  const bool both = !stage.lists[kListHpUp].empty() && !stage.lists[kListSpUp].empty();
  state->hpBlockTaken = both ? stage.lists[kListHpUp][0].flag : 0;
  state->spBlockTaken = both ? stage.lists[kListSpUp][0].flag : 0;
  return both;
}

DoorPlacement GetDoorPlacement(const StageRecord& stage) {
  // A stage without an exit entry yields the placement of a default item.
  const StageItem exit = GetStageItem(stage, kListExit, 0);
  return DoorPlacement{stprvCell(exit.x), stprvCell(exit.y), stprvSigned(exit.value), exit.flag != 0};
}
