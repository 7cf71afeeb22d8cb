#pragma once
// The coin counter at the right edge of the screen, in the stage's or the stage select's images.
#include "A_GmS_CounterPanel.h"

class A_GmS_Coin : public A_GmS_CounterPanel {
 public:
  bool Create(int32_t group, bool stageSelect, float* depth);
};
