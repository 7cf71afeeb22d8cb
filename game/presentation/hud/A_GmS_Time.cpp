/*
 * Shows a label and a counter, and passes a number to the counter only when it differs from the
 * one remembered in mc_lastValue.
 */
#include "A_GmS_Time.h"

#include <new>

#include "A_GmSP_CountNumPatrs.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "ScreenSprite.h"

bool A_GmS_Time::Create(int32_t group, float* depth) {
  Release();
  // Forgets the number of an earlier counter; otherwise the new one would stay unset if the first
  // value happened to equal it.
  mc_lastValue = -1;
  NdxgS2Type label;
  label.Reset(group);
  label.x = 565.0f;
  label.y = 1.0f;
  label.sourceRect = RECT{0, 0, 64, 16};
  label.priority = *depth;
  // Nothing else has been made yet, so a plain return leaves nothing to free.
  if (!CreateScreenTexture(&mc_label, label, "GM_FONT_TIME")) return false;
  *depth -= 1.0f;
  const float noOffset[2] = {0, 0};
  mc_counter = new (std::nothrow) A_GmSP_CountNumPatrs;
  if (!mc_counter || !mc_counter->Create(group, noOffset, *depth, 3, true, false)) {
    Release();
    return false;
  }
  *depth -= 1.0f;
  return true;
}

void A_GmS_Time::SetValue(int32_t value) {
  if (value == mc_lastValue) return;
  if (mc_counter) mc_counter->SetNumber(value);
  mc_lastValue = value;
}

void A_GmS_Time::Release() {
  DeleteScreenSprite(&mc_label);
  delete mc_counter;
  mc_counter = nullptr;
}
