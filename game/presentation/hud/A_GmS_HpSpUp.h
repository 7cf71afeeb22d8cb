#pragma once
// The stage's maximum-HP and maximum-SP pick-ups: shadows that the icons pop over once taken.
#include "A_GmS_CollectionPanel.h"

class A_GmS_HpSpUp : public A_GmS_CollectionPanel {
 public:
  bool Create(int32_t group, float depth);
  void Update(bool hpUpTaken, bool spUpTaken);
};
