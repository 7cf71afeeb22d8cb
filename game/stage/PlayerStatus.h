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

struct StageRecord;

// What the items and rescued friends do to the status. Each answers as the pick-up rule needs it; none
// goes past the limits (lives and coins 99, keys 9, HP and SP their maxima, level 9).
enum { kMaxLives = 99, kMaxCoins = 99, kMaxKeys = 9 };

// Adds level points and gains every level they pay for (the top level keeps none); true when a level was
// gained. The stat row follows the level.
bool AddLevelPoints(PlayerStatus* status, uint32_t points);
// A coin of size 0-2 (1, 5, 10); false, with nothing changed, at 99 lives and 99 coins. A hundred coins
// make a life (lives stay at most 99; oneUp is set all the same).
bool TakeCoin(PlayerStatus* status, int32_t size, bool* oneUp);
// The SP or HP recovery of size 0-2, up to the maximum; answers the amount.
int32_t RecoverSp(PlayerStatus* status, int32_t size);
int32_t RecoverHp(PlayerStatus* status, int32_t size);
// One key more; the tenth is refused (false) and the count stays 9.
bool TakeKey(PlayerStatus* status);
// The maximum-HP (hp true) or maximum-SP item of the block at (column, row): the first entry of the
// stage's block list at that cell is flagged and the maximum, the current value and the save's level rise
// by one step. False when the entry is already flagged or there is none.
bool RaiseMaximum(PlayerStatus* status, StageRecord* stage, bool hp, int32_t column, int32_t row);
// A dance mark of kind 8-11 found by the stage's dance capsule danceIndex (0-5; others record nothing).
void RecordDanceMark(PlayerStatus* status, int32_t danceIndex, int32_t kind);

struct FriendRescue {
  bool counted;       // first rescue: its entry was flagged and its points given
  bool leveled;       // the points gained a level
  uint8_t alternate;  // the THANKS picture's second frame (the friend of special 2)
};
// The friend friendNumber of the stage's friend list rescued: flags the entry, gives its level points, and
// marks the stage's friend slot rescued; friends 40-43 grant their special skill.
FriendRescue RescueFriend(PlayerStatus* status, CommParamType* comm, StageRecord* stage, int32_t friendNumber);

// The attack, defense and evasion of the stat row while the power-up lasts: each raised by its bonus, up to
// 1000, 500 and 500.
int32_t PoweredUpAttack(int32_t attack);
int32_t PoweredUpDefense(int32_t defense);
int32_t PoweredUpEvasion(int32_t evasion);

// Whether the invincible player glows on the frame with framesLeft frames of invincibility left: every 8th
// frame below 120, every 4th below 240, every 2nd above.
bool IsInvincibleFlashFrame(int32_t framesLeft);
