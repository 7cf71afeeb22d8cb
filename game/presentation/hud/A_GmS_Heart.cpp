/*
 * Gives the inherited counter panel its icon, place and font row.
 */
#include "A_GmS_Heart.h"

bool A_GmS_Heart::Create(int32_t group, float* depth) {
  const float centre[2] = {604.0f, 14.0f};
  return prvBuild(group, depth, "SS_ST_HEART", 0, centre, 6);
}
