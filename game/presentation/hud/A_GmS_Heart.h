#pragma once
// The life counter of the stage-select screen, above the coins.
#include "A_GmS_CounterPanel.h"

class A_GmS_Heart : public A_GmS_CounterPanel {
 public:
  bool Create(int32_t group, float* depth);
};
