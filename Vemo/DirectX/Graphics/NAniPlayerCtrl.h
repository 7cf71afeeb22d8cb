#pragma once
#include <cstdint>
#include <string>

#include "Format/Anim/NAniCtrl.h"

// Plays one animation of one bank on one sprite: counts ticks (one per frame) and finds the cell the
// current tick falls in. Copies share the bank.
class NAniPlayerCtrl {
 public:
  enum State { kNotSet = -1, kHold = 0, kForward = 1, kReverse = 2, kFinished = 3, kStopRequest = 4 };

  NAniPlayerCtrl();
  NAniPlayerCtrl(const NAniPlayerCtrl& other) = default;
  NAniPlayerCtrl& operator=(const NAniPlayerCtrl& other) = default;
  virtual ~NAniPlayerCtrl();

  bool Initialize(int32_t group, NAniCtrl* banks, const char* bankName);
  bool Play(int32_t animation, bool restart, bool reverse);
  void Stop();
  int32_t Step();
  void Reset();

  const std::string& GetBankName() const { return mc_bankName; }
  NAniBankCtrlType* GetBank() const { return mc_bank; }
  const NAniEntryType* GetCell() const { return mc_cell; }
  int32_t GetGroup() const { return mc_group; }
  int32_t GetAnimation() const { return mc_animation; }
  int32_t GetFrame() const { return mc_frame; }
  int32_t GetTick() const { return mc_tick; }
  int32_t GetState() const { return mc_state; }
  void SetState(int32_t state) { mc_state = state; }

 private:
  void prvFindFrame(const NAniBankType& animation);
  const NAniEntryType* prvCell(int32_t index) const;

  std::string mc_bankName;
  NAniBankCtrlType* mc_bank;
  const NAniEntryType* mc_cell;
  int32_t mc_group;
  int32_t mc_animation;
  int32_t mc_frame;
  int32_t mc_tick;
  int32_t mc_state;
};
