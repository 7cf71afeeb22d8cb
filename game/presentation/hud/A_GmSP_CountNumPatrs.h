#pragma once
// A row of digit sprites showing a number in one of the number fonts of kNumFontTable, right-aligned
// (or centred) at the font's units position plus an offset.
#include <cstdint>
#include <vector>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmSP_CountNumPatrs : public A_Interface {
 public:
  ~A_GmSP_CountNumPatrs() override { Release(); }
  // The font row's digits, showing 0 (or nothing without showZero); a missing font image gives digits
  // without image. False, with no digits, for a row outside the table.
  bool Create(int32_t group, const float offset[2], float depth, int32_t fontRow, bool showZero, bool centred);
  // Shows value (negative counts as 0) without leading zeros; a number longer than the field shows its
  // lowest digits.
  void SetNumber(int32_t value);
  void Release();

  std::vector<NTLSPRITEID> mc_digitSprites;  // units first
  float mc_offset[2] = {0, 0};
  int32_t mc_fontRow = 11;
  uint8_t mc_showZero = 0;
  uint8_t mc_centred = 0;
};
