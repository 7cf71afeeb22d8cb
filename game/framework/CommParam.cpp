/*
 * Resets and frees the progress data of a run. CommParamType owns the gallery, which owns its bit
 * store, and each Init leaves its pointer either to a fully initialized object or null.
 */
#include "CommParam.h"

#include <new>

#include "Base/NBitFlagCtrl.h"

GalleryDataType::~GalleryDataType() { delete mc_flags; }

bool GalleryDataType::Init() {
  delete mc_flags;
  mc_flags = new (std::nothrow) NBitFlagCtrl;
  if (mc_flags && mc_flags->Initialize(2 * kGalleryPictures)) return true;
  delete mc_flags;
  mc_flags = nullptr;
  return false;
}

CommParamType::~CommParamType() { delete gallery; }

bool CommParamType::Init() {
  delete gallery;
  gallery = nullptr;
  lives = coins = mapPosition = openedWorlds = 0;
  selectedSpecial = savedSecond = -1;
  for (StageRecord& stage : stages) stage = StageRecord();
  progress = PlayerProgress();
  chosenStage = StageMenuRecord();
  demoNumber = 0;
  hiddenCommand = 0;
  nextDemo = 1;
  gallery = new (std::nothrow) GalleryDataType;
  if (gallery && gallery->Init()) return true;
  delete gallery;
  gallery = nullptr;
  return false;
}

void CommParamType::EnsureSpecialSelected() {
  // An earlier selection is kept; when no special is owned, the value stays negative.
  if (selectedSpecial >= 0) return;
  for (int32_t k = 0; k < kSpecialCount; ++k) {
    if (progress.ownedSpecial[k]) {
      selectedSpecial = k;
      return;
    }
  }
}
