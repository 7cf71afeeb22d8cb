#pragma once
// The player's plate: face, HP and SP gauges with their numbers, and the lives. Redrawn only on change.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmSP_CountNumPatrs;

class A_GmS_HpSpBar : public A_Interface {
 public:
  ~A_GmS_HpSpBar() override { Release(); }
  // faceIndex 0 or 1 picks the face. False, with nothing left, when an image is missing or memory runs out.
  bool Create(int32_t group, float* depth, int32_t faceIndex);
  // hp and sp are {current, maximum}.
  void Update(uint32_t lives, const int32_t hp[2], const int32_t sp[2]);
  void Release();

  NTLSPRITEID mc_plate;
  NTLSPRITEID mc_face;
  NTLSPRITEID mc_hpGauge;
  A_GmSP_CountNumPatrs* mc_hpCounter = nullptr;
  NTLSPRITEID mc_spGauge;
  A_GmSP_CountNumPatrs* mc_spCounter = nullptr;
  A_GmSP_CountNumPatrs* mc_livesCounter = nullptr;
  int32_t mc_lastHp = -1;
  int32_t mc_lastHpMax = -1;
  int32_t mc_lastSp = -1;
  int32_t mc_lastSpMax = -1;
  int64_t mc_lastLives = -1;  // wide enough for every u32 count and the unset -1
};
