#pragma once
// The menu cursor: two markers left and right of the selected row that stretch in and out vertically over
// 4 frames and can blink. Owners step it once a frame, close it by setting mc_state 2 and make it blink by
// setting mc_state 4; they call Release before deleting it.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_Menu_CursorCtrl : public A_Interface {
 public:
  enum { STATE_HIDDEN = 0, STATE_OPENING = 1, STATE_CLOSING = 2, STATE_SHOWN = 3, STATE_BLINKING = 4 };

  // Both markers flat (y scale 0) on row 0, coloured by an A8R8G8B8 value; false with nothing left when the
  // image set is missing.
  bool Create(int32_t group, const char* imageName, uint32_t argb, float depth, const float centre[2], float width,
              int32_t rowPitch);
  void SetRow(int32_t row);
  void SetPosition(const float centre[2], float width);
  void Open(bool showLeft, bool showRight);
  void Update();
  void Release();

  NTLSPRITEID mc_leftSprite;
  NTLSPRITEID mc_rightSprite;
  float mc_centre[2] = {0, 0};
  int32_t mc_rowPitch = 0;
  int32_t mc_counter = 0;
  int32_t mc_state = STATE_HIDDEN;
  uint8_t mc_blinkShown = 1;

 private:
  // True when the stretch reached its end.
  bool prvStretch(bool opening);
  void prvSetScaleY(float scaleY);
};
