/*
 * Owns the icon and the number of a counter panel and passes a value on to the number only when it
 * differs from the last one. Derived panels call prvBuild with their images and places before
 * values can be shown.
 */
#include "A_GmS_CounterPanel.h"

#include <new>

#include "A_GmSP_CountNumPatrs.h"
#include "A_GmSP_ItemParts.h"

void A_GmS_CounterPanel::SetValue(int32_t value) {
  if (value == mc_lastValue) return;
  if (mc_counter) mc_counter->SetNumber(value);
  mc_lastValue = value;
}

void A_GmS_CounterPanel::FrameMove() {
  if (mc_icon) mc_icon->FrameMove();
}

void A_GmS_CounterPanel::ReleaseParts() {
  delete mc_icon;
  delete mc_counter;
  mc_icon = nullptr;
  mc_counter = nullptr;
}

bool A_GmS_CounterPanel::prvBuild(int32_t group, float* depth, const char* iconImage, int32_t iconCell,
                                  const float iconCentre[2], int32_t fontRow) {
  ReleaseParts();
  // The new number shows 0, so the next value is drawn whatever was shown before.
  mc_lastValue = -1;
  mc_icon = new (std::nothrow) A_GmSP_ItemParts;
  // The number is allocated only if the icon was, so the test of mc_counter below covers the
  // failure of either allocation.
  if (mc_icon) {
    // Not waiting, so the icon is visible at once.
    mc_icon->Create(group, iconCentre, 32, 32, *depth, iconImage, iconCell, false);
    *depth -= 1.0f;
    mc_counter = new (std::nothrow) A_GmSP_CountNumPatrs;
  }
  const float noOffset[2] = {0, 0};
  if (!mc_counter || !mc_counter->Create(group, noOffset, *depth, fontRow, true, false)) {
    ReleaseParts();
    return false;
  }
  *depth -= 1.0f;
  return true;
}
