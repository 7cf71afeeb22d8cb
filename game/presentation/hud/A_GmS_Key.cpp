/*
 * Gives the inherited counter panel its icon, place and font row.
 */
#include "A_GmS_Key.h"

bool A_GmS_Key::Create(int32_t group, float* depth) {
  const float centre[2] = {570.0f, 41.0f};
  return prvBuild(group, depth, "GM_ITEM_ICON_SET", 6, centre, 7);
}
