#pragma once
// The common form of the HUD's counter panels (coins, hearts, keys): an icon and a number that is redrawn
// only when the value changes.
#include <cstdint>

#include "A_Interface.h"

class A_GmSP_CountNumPatrs;
class A_GmSP_ItemParts;

class A_GmS_CounterPanel : public A_Interface {
 public:
  ~A_GmS_CounterPanel() override { ReleaseParts(); }
  // Shows value unless it is the one shown last.
  void SetValue(int32_t value);
  // The icon's pop, if any.
  void FrameMove();
  // Releases and deletes the icon and the number.
  void ReleaseParts();

  A_GmSP_ItemParts* mc_icon = nullptr;
  A_GmSP_CountNumPatrs* mc_counter = nullptr;
  int32_t mc_lastValue = -1;

 protected:
  // Cell iconCell of iconImage centred at iconCentre (32 x 32), then the number in font row fontRow with
  // zero shown, each one step further in front from *depth on. False, with nothing left, when memory runs
  // out.
  bool prvBuild(int32_t group, float* depth, const char* iconImage, int32_t iconCell, const float iconCentre[2],
                int32_t fontRow);
};
