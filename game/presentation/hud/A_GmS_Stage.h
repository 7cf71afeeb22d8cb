#pragma once
// The stage number "STAGE w-s", drawn once.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmSP_CountNumPatrs;

class A_GmS_Stage : public A_Interface {
 public:
  ~A_GmS_Stage() override { Release(); }
  // World mapPosition / 9 + 1 and stage mapPosition mod 9 + 1. False, with nothing left, when the label or
  // hyphen image is missing or memory runs out.
  bool Create(int32_t mapPosition, int32_t group, float* depth);
  void Release();

  NTLSPRITEID mc_label;
  NTLSPRITEID mc_hyphen;
  A_GmSP_CountNumPatrs* mc_counters = nullptr;  // world, stage
};
