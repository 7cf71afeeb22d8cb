/*
 * Steps mc_state from waiting (0) through a single title request (1) to idling (2), so that the
 * scene change is asked for only once.
 */
#include "SC_GameOver.h"

#include "GameSound.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

SC_GameOver::SC_GameOver()
    : SC_PictureScene(SCENE_GAMEOVER, {"go.nbn", kGameOverTable, 1, "ゲームオーバー", "GO_BACK", {}}) {}

bool SC_GameOver::Move(ChangeParam* request, int) {
  switch (mc_state) {
    case 0: {
      const bool enter = IsEnterPushed();
      if (enter) PlaySe(DirectXPac->GetSoundMemory(), "SE_ENTER", 1.0f);
      if (enter || IsStreamStopped("JIN_GAMEOVER")) {
        // Both ways out pass here; the scene request itself waits for the next Move.
        FadeOutStream(DirectXPac->GetSoundStream(), "JIN_GAMEOVER", 1000);
        mc_state = 1;
      }
      break;
    }
    case 1:
      RequestSceneChange(request, SCENE_TITLE, false);
      mc_state = 2;
      break;
    default:
      break;
  }
  return true;
}
