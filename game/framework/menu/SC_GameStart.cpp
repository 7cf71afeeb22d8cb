/*
 * Polls the jingle in state 0, requests the stage select once in state 1 and idles in state 2; no
 * key shortens the wait.
 */
#include "SC_GameStart.h"

#include "WPGM006.h"

SC_GameStart::SC_GameStart()
    : SC_PictureScene(SCENE_GAMESTART, {"gs.nbn", kGameStartTable, 1, "ゲームスタート", "GS_BACK", {}}) {}

bool SC_GameStart::Init(uint32_t arg) {
  if (!SC_PictureScene::Init(arg)) return false;
  // The title's hidden command starts the game with every ability.
  CommParamType* record = WPGM006::GetCommParam();
  // Reached only after the picture has loaded, so a failed Init leaves the abilities as they were.
  if (record && record->hiddenCommand)
    for (uint8_t& ability : record->progress.ability) ability = 1;
  return true;
}

bool SC_GameStart::Move(ChangeParam* request, int) {
  switch (mc_state) {
    case 0:
      if (IsStreamStopped("JIN_GAMESTART")) mc_state = 1;
      break;
    case 1:
      RequestSceneChange(request, SCENE_STAGESELECT, false);
      mc_state = 2;
      break;
    default:
      break;
  }
  return true;
}
