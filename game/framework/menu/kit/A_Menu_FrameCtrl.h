#pragma once
// The frame of one menu window or page: one screen sprite that opens and closes in 8 frames by stretching
// horizontally (style 0), vertically (style 1) or by fading (style 2). Its owner steps it once a frame
// and reads mc_state; no virtual operation but the destructor, so owners call Release before deleting.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_Menu_FrameCtrl : public A_Interface {
 public:
  enum { STYLE_STRETCH_X = 0, STYLE_STRETCH_Y = 1, STYLE_FADE = 2 };
  enum { STATE_IDLE = 0, STATE_OPENING = 1, STATE_CLOSING = 2, STATE_FINISHED = 3 };

  // A hidden sprite of frame 0 of imageName, closed (scale 0 along its stretch, alpha 0 when it fades);
  // false with nothing left when the image set is missing.
  bool Create(int32_t group, const float pos[2], const float origin[2], const char* imageName, int32_t rectW,
              int32_t rectH, float depth, int32_t style);
  void Open();
  void Close();
  // One opening or closing step; state 3 once the step reaches its end.
  void Update();
  void SetPosition(const float pos[2]);
  // (0, 0) when there is no sprite.
  void GetScale(float out[2]) const;
  void Release();

  NTLSPRITEID mc_sprite;
  float mc_pos[2] = {0, 0};
  int32_t mc_counter = 0;
  int32_t mc_style = 0;
  int32_t mc_state = STATE_IDLE;
  uint8_t mc_shown = 0;

 private:
  // True when the step reached its end.
  bool prvOpenStep();
  bool prvCloseStep();
};
