#pragma once
// The six dance-mark slots of a normal stage, in the dance panel's ring: a found mark pops in over its slot.
#include "A_GmS_CollectionPanel.h"

struct StagePlayState;

class A_GmS_Dance : public A_GmS_CollectionPanel {
 public:
  // The ring around x; placeholders one step behind depth. False, with nothing left, when the slot image
  // is missing or memory runs out.
  bool Create(int32_t group, float x, float depth);
  // Pops each slot whose mark has been found, showing that mark.
  void Update(const StagePlayState* play);
};
