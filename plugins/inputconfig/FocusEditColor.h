#pragma once
// The pulsing fill of the binding field that is capturing: green for a keyboard field, blue for a pad
// field, swinging between pale and dark about twice a second at the 15 ms capture tick.
#include <cstdint>

class FocusEditColor {
 public:
  void Init(bool isPad);
  // One capture tick: every channel and the phase move by step, which turns round beyond 0 and 127.
  void Step();
  // The colour as a Windows RGB value, each channel clamped to 0-255.
  uint32_t GetColor() const;

  int32_t R = 0, G = 0, B = 0, phase = 0, step = 0;
};
