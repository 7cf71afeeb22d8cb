// The main game scene's capsules: built from the stage record at set-up, opened by the player with the
// operate key.
#include <new>
#include <vector>

#include "A_CapsuleCtrl.h"
#include "A_ObjCtrl_Player.h"
#include "CapsuleContent.h"
#include "SC_GameMain.h"
#include "WPGM006.h"

bool SC_GameMain::CreateCapsules(float depth, A_ItemCtrl* items) {
  CommParamType* record = WPGM006::GetCommParam();
  const int32_t stageIndex = GetStagePlayState().stageIndex;
  // A stage outside the records has no capsules.
  std::vector<CapsuleRecord> records;
  if (record && stageIndex >= 0 && stageIndex < kStageRecordCount) records = MakeCapsuleRecords(record->stages[stageIndex]);
  capsuleCtrl = new (std::nothrow) A_CapsuleCtrl();
  return capsuleCtrl && capsuleCtrl->Load(depth, items, records);
}

bool SC_GameMain::TryOpenCapsules(const float scroll[2]) {
  if (!capsuleCtrl || !playerCtrl) return false;
  if (GetStagePlayState().keys > 0 && playerCtrl->TryOpenCapsule(capsuleCtrl, effectCtrl, itemCtrl, scroll, true))
    return true;
  return playerCtrl->TryOpenCapsule(capsuleCtrl, effectCtrl, itemCtrl, scroll, false);
}
