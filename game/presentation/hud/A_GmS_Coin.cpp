/*
 * Fixes the icon's place and picks image set and font row by stageSelect.
 */
#include "A_GmS_Coin.h"

bool A_GmS_Coin::Create(int32_t group, bool stageSelect, float* depth) {
  const float centre[2] = {604.0f, 44.0f};
  return prvBuild(group, depth, stageSelect ? "SS_ST_COIN" : "GM_ST_COIN", 0, centre, stageSelect ? 5 : 4);
}
