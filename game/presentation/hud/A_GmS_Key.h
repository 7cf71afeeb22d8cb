#pragma once
// The key counter of a normal stage, left of the coins.
#include "A_GmS_CounterPanel.h"

class A_GmS_Key : public A_GmS_CounterPanel {
 public:
  bool Create(int32_t group, float* depth);
};
