/*
 * Manages two parallel arrays, one placeholder sprite and one icon per slot, for the panels
 * derived from it. A derived panel calls prvAllocate first, then prvMakeSlot for each slot, and
 * later prvPop; FrameMove carries the started pops to their end.
 */
#include "A_GmS_CollectionPanel.h"

#include <new>

#include "A_GmSP_ItemParts.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

void A_GmS_CollectionPanel::FrameMove() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  for (int32_t k = 0; k < mc_slotCount; ++k) {
    mc_icons[k].FrameMove();
    // mc_waiting drops only when the pop has ended, so the placeholder stays visible beneath the
    // growing icon until then.
    if (sprites && !mc_icons[k].mc_waiting && sprites->IsVisible(mc_placeholders[k])) {
      sprites->SetVisible(mc_placeholders[k], false);
    }
  }
}

void A_GmS_CollectionPanel::Release() {
  // Placeholders are bare ids, so their sprites are deleted here before the array goes; the icons
  // release theirs in their destructors.
  for (int32_t k = 0; k < mc_slotCount; ++k) DeleteScreenSprite(&mc_placeholders[k]);
  delete[] mc_placeholders;
  delete[] mc_icons;
  mc_placeholders = nullptr;
  mc_icons = nullptr;
  mc_slotCount = 0;
}

bool A_GmS_CollectionPanel::prvAllocate(int32_t count) {
  Release();
  mc_placeholders = new (std::nothrow) NTLSPRITEID[count];
  mc_icons = new (std::nothrow) A_GmSP_ItemParts[count];
  if (!mc_placeholders || !mc_icons) {
    // Frees the one array that may have been obtained; mc_slotCount is still 0, so no slot is
    // touched.
    Release();
    return false;
  }
  mc_slotCount = count;
  return true;
}

bool A_GmS_CollectionPanel::prvMakeSlot(int32_t k, int32_t group, const float centre[2], float depth,
                                        const char* placeholderSet, int32_t frame, float alpha,
                                        const char* iconSet, int32_t iconCell) {
  NdxgS2Type record;
  record.Reset(group);
  record.x = centre[0];
  record.y = centre[1];
  record.originX = record.originY = 16.0f;
  record.color[3] = alpha;
  record.priority = depth + 1.0f;
  if (!CreateScreenTexture(&mc_placeholders[k], record, placeholderSet, frame)) return false;
  return mc_icons[k].Create(group, centre, 32, 32, depth, iconSet, iconCell, true);
}

void A_GmS_CollectionPanel::prvPop(int32_t k) {
  if (k >= 0 && k < mc_slotCount && mc_icons[k].mc_waiting) mc_icons[k].ShowPop();
}
