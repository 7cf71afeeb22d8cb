#include "PlayerStatus.h"

#include "CommParam.h"
#include "StagePlayState.h"

void InitPlayerStatus(PlayerStatus* status, CommParamType* comm, StagePlayState* stage) {
  status->stagePlayState = stage;
  status->progress = &comm->progress;
  status->lives = &comm->lives;
  status->coins = &comm->coins;
  status->hp = status->hpMax = GetPlayerMaxHp(comm->progress.hpLevel);
  status->sp = status->spMax = GetPlayerMaxSp(comm->progress.spLevel);
  if (comm->savedSecond >= 0 && comm->savedSecond <= status->spMax) status->sp = comm->savedSecond;
  SelectPlayerStatRow(status);
}

void SelectPlayerStatRow(PlayerStatus* status) {
  const int32_t rowSet = status->stagePlayState ? status->stagePlayState->statRowSet : 0;
  status->statRow = GetPlayerStatRow(status->progress ? status->progress->level : 0, rowSet);
}
