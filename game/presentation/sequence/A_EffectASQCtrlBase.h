#pragma once
// The controllers of the special sequences: each owns the parts of one sequence and is played by the
// main game scene once a frame (Play, then Update).
#include <cstdint>

#include "A_Interface.h"

class A_EffectASQCtrlBase : public A_Interface {
 public:
  int32_t mc_kind = 0;
};

// A sequence played once through.
class A_EffectASQCtrlBasePS : public A_EffectASQCtrlBase {
 public:
  // One frame; true while the sequence runs.
  virtual bool Play() = 0;
  // Copies every part's values into its sprite.
  virtual void Update() = 0;
  virtual void Stop() = 0;
};

// A sequence that plays in, stays, and plays out when asked.
class A_EffectASQCtrlBaseIO : public A_EffectASQCtrlBase {
 public:
  virtual bool Play() = 0;
  virtual void Update() = 0;
};
