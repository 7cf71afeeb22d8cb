/*
 * Sets up two fixed slots, 0 for HP and 1 for SP. Update can be called with the same flags every
 * frame, because a pop that is running or finished is not started again.
 */
#include "A_GmS_HpSpUp.h"

bool A_GmS_HpSpUp::Create(int32_t group, float depth) {
  if (!prvAllocate(2)) return false;
  const float hpCentre[2] = {538.0f, 18.0f};
  const float spCentre[2] = {538.0f, 48.0f};
  const float shade = 128 / 255.0f;
  if (!prvMakeSlot(0, group, hpCentre, depth, "GM_ITEM_ICON_HPUP_SHADOW", 0, shade, "GM_ITEM_ICON_SET", 16) ||
      !prvMakeSlot(1, group, spCentre, depth, "GM_ITEM_ICON_SPUP_SHADOW", 0, shade, "GM_ITEM_ICON_SET", 17)) {
    Release();
    return false;
  }
  return true;
}

void A_GmS_HpSpUp::Update(bool hpUpTaken, bool spUpTaken) {
  if (hpUpTaken) prvPop(0);
  if (spUpTaken) prvPop(1);
}
