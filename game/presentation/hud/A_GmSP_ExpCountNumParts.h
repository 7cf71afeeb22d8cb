#pragma once
// The experience counter: points and needed points in five cells each on either side of a separator.
// Cell i stands at x + 121 - 5i: cells 0-4 the needed points, 5 the separator, 6-10 the points.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmSP_ExpCountNumParts : public A_Interface {
 public:
  enum { kCells = 11, kSeparatorCell = 5, kNumberCells = 5 };

  ~A_GmSP_ExpCountNumParts() override { Release(); }
  // Eleven cells of "COMM_NUM_00", the separator showing frame 10. Always true.
  bool Create(int32_t group, const float pos[2], float depth);
  // The needed points start right after the separator, the points end right before it. A value with more
  // digits than the cells hold shows the largest value that fits.
  void SetValue(int32_t value, bool needed);
  void Release();

  float mc_x = 0.0f;
  float mc_y = 0.0f;
  NTLSPRITEID mc_cells[kCells];
};
