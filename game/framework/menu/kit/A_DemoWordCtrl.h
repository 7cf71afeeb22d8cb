#pragma once
// The caption at the top of the screen while the stage plays a demonstration: it stands still for 161
// frames, then flips over vertically twice in 30, over and over.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_DemoWordCtrl : public A_Interface {
 public:
  enum { STATE_STILL = 0, STATE_FLIP = 1 };

  ~A_DemoWordCtrl() override;
  // False, with no sprite, when the image set is missing.
  bool Create(int32_t group, const char* imageName);
  void FrameMove();

  NTLSPRITEID mc_sprite;
  int32_t mc_state = STATE_STILL;
  int32_t mc_counter = 0;
};
