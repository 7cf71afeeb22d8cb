#include "SC_Init.h"

#include "Base/NBitFlagCtrl.h"
#include "WPGM006.h"

bool SC_Init::Init(uint32_t) {
  Release();
  // The gallery flags belong to one run of the game; they are never saved.
  if (CommParamType* record = WPGM006::GetCommParam())
    if (record->gallery && record->gallery->GetFlags()) record->gallery->GetFlags()->SetAll(0);
  return true;
}

bool SC_Init::Move(ChangeParam* request, int) {
  RequestSceneChange(request, SCENE_TITLE, false);
  return true;
}
