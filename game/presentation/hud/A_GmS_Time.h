#pragma once
// The remaining seconds of a normal stage under their "TIME" label, redrawn only when they change.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmSP_CountNumPatrs;

class A_GmS_Time : public A_Interface {
 public:
  ~A_GmS_Time() override { Release(); }
  // The label, then the number, each one step further in front from *depth on. False, with nothing left,
  // when the label's image is missing or memory runs out.
  bool Create(int32_t group, float* depth);
  void SetValue(int32_t value);
  void Release();

  NTLSPRITEID mc_label;
  A_GmSP_CountNumPatrs* mc_counter = nullptr;
  int32_t mc_lastValue = -1;
};
