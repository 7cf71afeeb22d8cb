#pragma once
#include "A_StaffRollCtrl.h"
#include "SC_PictureScene.h"

// The ending: its picture waits for enter; then the staff-roll music plays while the roll runs, and the
// enter after the roll has finished goes back to the title.
class SC_Ending : public SC_PictureScene {
 public:
  SC_Ending();
  ~SC_Ending() override { delete mc_roll; }
  // False when the bank, the picture or the roll object cannot be made; a roll whose images are missing
  // is made empty and the scene goes on.
  bool Init(uint32_t arg) override;
  void Release() override;
  bool Move(ChangeParam* request, int now) override;

  const A_StaffRollCtrl* GetRoll() const { return mc_roll; }

 private:
  A_StaffRollCtrl* mc_roll = nullptr;
};
