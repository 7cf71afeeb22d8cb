/*
 * Plays the ending in steps kept in mc_state: Enter starts the staff roll with its music, the roll
 * runs until it reports FINISHED, and another Enter fades the music out and asks for the title
 * scene.
 */
#include "SC_Ending.h"

#include <new>

#include "GameSound.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "WPGM006.h"

namespace {
const RECT kPictureSource = {0, 0, 1024, 512};
const float kRollDepth = 100.0f;
}  // namespace

SC_Ending::SC_Ending()
    : SC_PictureScene(SCENE_ENDING, {"ed.nbn", kEndingTable, 2, "エンディング", "E_BACK0", kPictureSource}) {}

bool SC_Ending::Init(uint32_t arg) {
  if (!SC_PictureScene::Init(arg)) return false;
  mc_state = 0;
  mc_roll = new (std::nothrow) A_StaffRollCtrl();
  if (!mc_roll) {
    // The base scene is already set up at this point, so Release has to undo it.
    Release();
    return false;
  }
  mc_roll->Create(mc_group, "E_STAFF", kRollDepth);
  return true;
}

void SC_Ending::Release() {
  delete mc_roll;
  mc_roll = nullptr;
  SC_PictureScene::Release();
}

bool SC_Ending::Move(ChangeParam* request, int) {
  switch (mc_state) {
    case 0:
      if (IsEnterPushed()) {
        PlayStream(DirectXPac->GetSoundStream(), "BGM_STAFF_ROLL", false);
        PlaySe(DirectXPac->GetSoundMemory(), "SE_ENTER", 1.0f);
        mc_roll->Start();
        mc_state = 1;
      }
      break;
    case 1:
      // The roll gets the key states itself; Enter is not checked here until it has finished.
      mc_roll->Update(KeyStateTable);
      if (mc_roll->GetState() == A_StaffRollCtrl::FINISHED) mc_state = 2;
      break;
    case 2:
      if (IsEnterPushed()) {
        PlaySe(DirectXPac->GetSoundMemory(), "SE_ENTER", 1.0f);
        FadeOutStream(DirectXPac->GetSoundStream(), "BGM_STAFF_ROLL", -1);
        RequestSceneChange(request, SCENE_TITLE, false);
        // State 3 has no case, so the scene change is requested only once.
        mc_state = 3;
      }
      break;
    default:
      break;
  }
  return true;
}
