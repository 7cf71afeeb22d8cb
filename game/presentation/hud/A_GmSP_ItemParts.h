#pragma once
// A HUD icon that can wait hidden and pop into view once: it overshoots to 1.5 in 10 frames and settles to
// 1 in 5, drawn half a step in front of its neighbours meanwhile.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmSP_ItemParts : public A_Interface {
 public:
  enum { MODE_STILL = 0, MODE_POPPING = 1 };

  ~A_GmSP_ItemParts() override { Release(); }
  // Cell `cell` of imageSet centred at pos (a missing set gives a sprite without image); hidden while
  // waiting. Always true.
  bool Create(int32_t group, const float pos[2], int32_t w, int32_t h, float depth, const char* imageSet,
              int32_t cell, bool waiting);
  // Starts the pop of a waiting, still icon; does nothing otherwise.
  void ShowPop();
  void FrameMove();
  void SetCell(int32_t cell);
  void Release();

  NTLSPRITEID mc_sprite;
  int32_t mc_phase = 0;
  int32_t mc_counter = 0;
  int32_t mc_mode = MODE_STILL;
  uint32_t mc_waiting = 1;
  float mc_depth = 0.0f;

 private:
  void prvPopStep();
};
