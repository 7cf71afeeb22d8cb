#pragma once
// The record of the stage being played and the stage set-up that fills it from the game-wide record and the
// map: time limit and alarms, music, dance marks, the player's start and the enemy placements. Windows-free;
// the main game scene calls these from its Init.
#include <cstdint>
#include <string>
#include <vector>

#include "CommParam.h"
#include "SpawnRecord.h"

class StageMapGrid;

enum {
  kTimeAlarmCount = 22,
  kStageFriendSlots = 3,
  kEnemyKindCount = 63,   // object-layer values 16-78 place kinds 0-62
  kDanceMarkUnknown = 18  // a dance capsule's mark not found yet
};

struct StageFriend {
  int32_t id = -1;  // -1: none
  uint8_t rescued = 0;
};

// Filled on a fresh entry and kept across retries (so a retry restarts at the last save point with the
// same random seed); keys, the stat row set and the block flags are set anew by every set-up.
struct StagePlayState {
  int32_t stageIndex = 0;
  uint32_t seed = 0;
  int32_t statRowSet = 0;
  int32_t respawnX = -1;  // tile of the last save point touched; -1 none
  int32_t respawnY = -1;
  uint8_t respawnFacing = 0;
  int32_t keys = 0;
  int32_t danceMarks[kDanceCapsules] = {kDanceMarkUnknown, kDanceMarkUnknown, kDanceMarkUnknown,
                                        kDanceMarkUnknown, kDanceMarkUnknown, kDanceMarkUnknown};
  StageFriend friends[kStageFriendSlots];
  uint8_t hpBlockTaken = 0;
  uint8_t spBlockTaken = 0;
};

// The one record of the module.
StagePlayState& GetStagePlayState();

// Remaining-time frame counts at which the time alarm sounds.
extern const int32_t kTimeAlarmPoints[kTimeAlarmCount];

// What the set-up gives the scene itself.
struct StageSetupValues {
  int32_t specialSlot = -1;  // 0-3 on the four special stages
  int32_t bossIndex = -1;    // 0-4 on a boss stage
  uint8_t frozen = 0;
  bool demoKeys = false;  // demo play: the scene reads a private all-zero key table
  int32_t timeLeft = 0;   // frames
  uint8_t alarmPassed[kTimeAlarmCount] = {};
  std::string bgmName;
  int32_t expectedDanceMarks[kDanceCapsules] = {};
};

// Milliseconds of a running clock; the stage seed is drawn from two readings.
using StageClock = uint32_t (*)();

// The stage record of a stage index; an empty record for an index outside 0-44.
const StageRecord& GetStageRecord(const CommParamType& comm, int32_t stageIndex);
// The item of a list, or an empty item when the list is shorter.
StageItem GetStageItem(const StageRecord& stage, int32_t list, size_t index);

// A fresh entry: the stage of the map position, no respawn point, a new seed (the recorded one in demo
// play, demoSeed not null), the dance marks already found, and the HP capsules to be taken again.
void InitStagePlayState(StagePlayState* state, CommParamType* comm, const uint32_t* demoSeed, StageClock clock);
// A retry costs a life unless the hidden command is on; the count never goes below 0.
void ConsumeLife(CommParamType* comm);
// The set-up of every entry: a fresh one (scene 9) starts the play state anew, a retry consumes a life.
void SetupStagePlay(StageSetupValues* out, StagePlayState* state, CommParamType* comm, bool freshEntry,
                    const uint32_t* demoSeed, StageClock clock, const int32_t alarmPoints[kTimeAlarmCount]);
// The stage music by stage index.
const char* GetStageBgmName(int32_t stageIndex);

// The player's start tile and facing (1 right, 0 left).
struct PlayerStart {
  int32_t column = 0;
  int32_t row = 0;
  uint8_t facing = 1;
};
// Reads the map's object layer: the player's start (the respawn point instead when one is set; without a
// start cell the respawn point, else cell (0, 0) facing right) and one placement list per enemy kind.
void ScanObjectLayer(const StageMapGrid& map, const StagePlayState& state, PlayerStart* start,
                     std::vector<std::vector<SpawnRecord>>* lists);

// HP/SP blocks exist only when the stage has both kinds; the taken flags come from their first items.
// Answers whether the stage has them.
bool SetupHpSpBlockFlags(StagePlayState* state, const StageRecord& stage);

// The exit door: its tile, its kind and whether the stage is already cleared.
struct DoorPlacement {
  int32_t column;
  int32_t row;
  int32_t kind;
  bool cleared;
};
DoorPlacement GetDoorPlacement(const StageRecord& stage);
