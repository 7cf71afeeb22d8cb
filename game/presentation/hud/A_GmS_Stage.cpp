/*
 * Builds the label, the hyphen and two number counters in one go; the numbers are set during
 * Create and there is no per-frame step. The counters lie one depth step in front of the label.
 */
#include "A_GmS_Stage.h"

#include <new>

#include "A_GmSP_CountNumPatrs.h"
#include "HudSprites.h"
#include "ScreenSprite.h"

bool A_GmS_Stage::Create(int32_t mapPosition, int32_t group, float* depth) {
  Release();
  const float pos[2] = {5.0f, 1.0f};
  if (!CreateHudPicture(&mc_label, group, "GM_FONT_STAGE", pos[0] + 110, pos[1], 64, 16, *depth) ||
      !CreateHudPicture(&mc_hyphen, group, "GM_FONT_HYPHEN", 201, 6, 8, 8, *depth)) {
    Release();
    return false;
  }
  *depth -= 1.0f;
  mc_counters = new (std::nothrow) A_GmSP_CountNumPatrs[2];
  if (!mc_counters) {
    Release();
    return false;
  }
  // Nine stages make a world, both counted from 1: mapPosition 13 gives 13 / 9 + 1 = 2 and 13 % 9
  // + 1 = 5, shown as 2-5.
  const int32_t shown[2] = {mapPosition / 9 + 1, mapPosition % 9 + 1};
  for (int32_t k = 0; k < 2; ++k) {
    mc_counters[k].Create(group, pos, *depth, k, true, false);
    mc_counters[k].SetNumber(shown[k]);
  }
  *depth -= 1.0f;
  return true;
}

void A_GmS_Stage::Release() {
  DeleteScreenSprite(&mc_label);
  DeleteScreenSprite(&mc_hyphen);
  delete[] mc_counters;
  mc_counters = nullptr;
}
