/*
 * Keeps the player's HP, SP and stat row for a stage and applies pick-ups and rescues to them.
 * InitPlayerStatus comes first: it points the status into the save data and the play state, which
 * must outlive it, so changes to level, lives or coins land there directly. Level points run
 * through AddLevelPoints, which picks the stat row again when the level rises. Entries of the
 * stage record are flagged so that a block or friend pays once.
 */
#include "PlayerStatus.h"

#include <algorithm>
#include <climits>

#include "CommParam.h"
#include "GameCommon.h"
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

// A need of 0 marks the top level and ends the loop. If the next two levels cost 100 and 150, a
// total of 260 points gains both and leaves 10.
bool AddLevelPoints(PlayerStatus* status, uint32_t points) {
  PlayerProgress* p = status->progress;
  if (p == nullptr) return false;
  p->levelPoints += points;
  bool leveled = false;
  int32_t need = GetLevelUpPoints(p->level);
  while (need != 0 && p->levelPoints >= uint32_t(need)) {
    p->level += 1;
    p->levelPoints -= uint32_t(need);
    leveled = true;
    need = GetLevelUpPoints(p->level);
  }
  if (need == 0) p->levelPoints = 0;  // the top level keeps no points
  if (leveled) SelectPlayerStatRow(status);
  return leveled;
}

bool TakeCoin(PlayerStatus* status, int32_t size, bool* oneUp) {
  *oneUp = false;
  uint32_t& lives = *status->lives;
  uint32_t& coins = *status->coins;
  if (lives >= kMaxLives && coins >= kMaxCoins) return false;
  // 95 coins and a 10 make 105: a life is gained and 5 coins stay. One subtraction is enough, as
  // the count starts at 99 or less.
  coins += uint32_t(GetCoinValue(size));
  if (coins >= 100) {
    coins -= 100;
    lives = std::min<uint32_t>(lives + 1, kMaxLives);
    *oneUp = true;
  }
  return true;
}

namespace {
// The sum is taken in 64 bits so that it cannot overflow before the limit is applied; with
// INT32_MAX as the limit it simply saturates.
int32_t AddUpTo(int32_t value, int32_t amount, int32_t max) {
  return int32_t(std::min<int64_t>(int64_t(value) + amount, max));
}
}  // namespace

// The answer is the nominal amount, not the gain: 190 of 200 SP plus 50 gives 200 and still
// answers 50. RecoverHp does the same.
int32_t RecoverSp(PlayerStatus* status, int32_t size) {
  const int32_t amount = GetSpRecoverAmount(size);
  status->sp = AddUpTo(status->sp, amount, status->spMax);
  return amount;
}

int32_t RecoverHp(PlayerStatus* status, int32_t size) {
  const int32_t amount = GetHpRecoverAmount(size);
  status->hp = AddUpTo(status->hp, amount, status->hpMax);
  return amount;
}

bool TakeKey(PlayerStatus* status) {
  int32_t& keys = status->stagePlayState->keys;
  if (++keys < kMaxKeys + 1) return true;
  keys = kMaxKeys;
  return false;
}

bool RaiseMaximum(PlayerStatus* status, StageRecord* stage, bool hp, int32_t column, int32_t row) {
  if (stage == nullptr) return false;
  for (StageItem& item : stage->lists[hp ? kListHpUp : kListSpUp]) {
    // Only the low 16 bits count, so a cell stored as 65535 matches -1.
    if (int16_t(item.x) != int16_t(column) || int16_t(item.y) != int16_t(row)) continue;
    if (item.flag) return false;
    item.flag = 1;
    if (hp) {
      status->hpMax = AddUpTo(status->hpMax, 100, INT32_MAX);
      status->hp = AddUpTo(status->hp, 100, INT32_MAX);
      // The raised level carries the step over, since InitPlayerStatus works out the maximum from
      // it.
      if (status->progress) status->progress->hpLevel += 1;
      if (status->stagePlayState) status->stagePlayState->hpBlockTaken = 1;
    } else {
      status->spMax = AddUpTo(status->spMax, 50, INT32_MAX);
      status->sp = AddUpTo(status->sp, 50, INT32_MAX);
      if (status->progress) status->progress->spLevel += 1;
      if (status->stagePlayState) status->stagePlayState->spBlockTaken = 1;
    }
    return true;
  }
  return false;
}

void RecordDanceMark(PlayerStatus* status, int32_t danceIndex, int32_t kind) {
  if (status->stagePlayState == nullptr || danceIndex < 0 || danceIndex >= kDanceCapsules) return;
  status->stagePlayState->danceMarks[danceIndex] = kind;
}

FriendRescue RescueFriend(PlayerStatus* status, CommParamType* comm, StageRecord* stage, int32_t friendNumber) {
  FriendRescue result{false, false, 0};
  if (stage == nullptr) return result;
  StageItem* entry = nullptr;
  for (StageItem& item : stage->lists[kListFriends]) {
    if (int32_t(item.value) == friendNumber) {
      entry = &item;
      break;
    }
  }
  if (entry == nullptr || entry->flag != 0) return result;
  // Flagged before the points are given; a later call for the same friend stops at the check above
  // and gives nothing.
  entry->flag = 1;
  result.counted = true;
  result.leveled = AddLevelPoints(status, uint32_t(GetFriendRescuePoints(uint32_t(friendNumber))));
  if (status->stagePlayState == nullptr) return result;
  for (StageFriend& slot : status->stagePlayState->friends) {
    if (slot.id != friendNumber) continue;
    slot.rescued = 1;
    // Friend 42, for instance, sets ownedSpecial[2]. This comes before EnsureSpecialSelected, so
    // that call sees the new skill.
    if (slot.id >= 40 && slot.id <= 43 && status->progress) status->progress->ownedSpecial[slot.id - 40] = 1;
    if (slot.id == 42) result.alternate = 1;
    if (comm) comm->EnsureSpecialSelected();
    break;
  }
  return result;
}

// The glow thins out as time runs down: 236 is a glow frame, 116 is not (116 % 8 = 4).
bool IsInvincibleFlashFrame(int32_t framesLeft) {
  if (framesLeft < 120) return framesLeft % 8 == 0;
  if (framesLeft < 240) return framesLeft % 4 == 0;
  return framesLeft % 2 == 0;
}

// The limits also lower a base value already above them. Read as RollDamage's per mille, a defense
// of 500 absorbs half a blow and an evasion of 500 dodges half of them.
int32_t PoweredUpAttack(int32_t attack) { return std::min(attack + GetPowerUpAttackBonus(), 1000); }
int32_t PoweredUpDefense(int32_t defense) { return std::min(defense + GetPowerUpDefenseBonus(), 500); }
int32_t PoweredUpEvasion(int32_t evasion) { return std::min(evasion + GetPowerUpEvasionBonus(), 500); }
