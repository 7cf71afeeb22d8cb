/*
 * Waits for one press of enter and then asks for the stage select exactly once: state 1 makes the
 * request, and state 2 has no case, so Move idles.
 */
#include "SC_TalkEvent.h"

#include "GameSound.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

SC_TalkEvent::SC_TalkEvent()
    : SC_PictureScene(SCENE_TALKEVENT, {"evs.nbn", kTalkEventTable, 1, "会話イベント", "TEV_BACK", {}}) {}

bool SC_TalkEvent::Move(ChangeParam* request, int) {
  switch (mc_state) {
    case 0:
      if (IsEnterPushed()) {
        PlaySe(DirectXPac->GetSoundMemory(), "SE_ENTER", 1.0f);
        mc_state = 1;
      }
      break;
    case 1:
      RequestSceneChange(request, SCENE_STAGESELECT_BACK, false);
      mc_state = 2;
      break;
    default:
      break;
  }
  return true;
}
