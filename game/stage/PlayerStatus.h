#pragma once
// The player's numbers for one stage: its stat row, the records it reads and writes, HP and SP with their
// maxima. Windows-free.
#include <cstdint>

#include "GameBalance.h"

class CommParamType;
struct PlayerProgress;
struct StagePlayState;

struct PlayerStatus {
  const PlayerStatRow* statRow = nullptr;  // {attack, defense, evasion} of the level
  StagePlayState* stagePlayState = nullptr;
  PlayerProgress* progress = nullptr;
  uint32_t* lives = nullptr;
  uint32_t* coins = nullptr;
  int32_t hp = 0, hpMax = 0;
  int32_t sp = 0, spMax = 0;
};

// Full HP and SP from the levels of the save (kept in range however large they are); SP takes the SP
// carried from the last cleared stage when it lies within 0..spMax.
void InitPlayerStatus(PlayerStatus* status, CommParamType* comm, StagePlayState* stage);
// The stat row of the progress block's level in the stage's row set.
void SelectPlayerStatRow(PlayerStatus* status);
