#pragma once
// The small box of a pause window that shows the number of rescued friends in two digits.
#include "A_WindowBase.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_Window_HelpFriendNum : public A_WindowBase {
 public:
  enum { STATE_OPEN = 0, STATE_CLOSE = 10, STATE_MOVING = 50, STATE_IDLE = 100 };

  A_Window_HelpFriendNum() { mc_state = STATE_IDLE; }
  ~A_Window_HelpFriendNum() override { A_Window_HelpFriendNum::Release(); }

  // The frame (vertical stretch) and two hidden digits of "COMM_NUM_01"; the box opens at the next Update.
  // False with nothing left when an image set is missing.
  bool Create(int32_t group, const char* imageName, float depth);
  // Shows n, kept to 0..99, right-aligned in two places, and starts the opening.
  void SetNumber(int32_t n);
  // True while the box opens or closes. Owners close it by setting mc_state to STATE_CLOSE.
  bool Update();
  void Release() override;

  NTLSPRITEID mc_digit[2];
};
