/*
 * Places the dance-mark slots in a ring and pops an icon once the play state names its mark. Which
 * mark a slot will show is unknown at creation, so the hidden icons get a common cell first and
 * Update sets the real one just before the pop.
 */
#include "A_GmS_Dance.h"

#include "A_GmSP_ItemParts.h"
#include "StagePlayState.h"

namespace {
// Slot centres around the panel's x: the same ring as the dance panel.
const float kRing[kDanceCapsules][2] = {{50, 13}, {64, 32}, {50, 50}, {25, 50}, {11, 32}, {25, 13}};
const int32_t kUnknownMarkCell = 8;
}  // namespace

bool A_GmS_Dance::Create(int32_t group, float x, float depth) {
  if (!prvAllocate(kDanceCapsules)) return false;
  for (int32_t k = 0; k < kDanceCapsules; ++k) {
    const float centre[2] = {x + kRing[k][0], kRing[k][1]};
    if (!prvMakeSlot(k, group, centre, depth, "GM_DANCE_WINDOW_PARTS", 0, 64 / 255.0f, "GM_ITEM_ICON_SET",
                     kUnknownMarkCell)) {
      Release();
      return false;
    }
  }
  return true;
}

void A_GmS_Dance::Update(const StagePlayState* play) {
  if (!play) return;
  for (int32_t k = 0; k < mc_slotCount; ++k) {
    const int32_t mark = play->danceMarks[k];
    if (mark == kDanceMarkUnknown || !mc_icons[k].mc_waiting) continue;
    // The mark's value serves directly as the cell number in the icon set.
    mc_icons[k].SetCell(mark);
    prvPop(k);
  }
}
