#pragma once
// The base of every menu window: an owned frame and the window's own state, which each derived window
// uses as it likes.
#include <cstdint>

#include "A_Interface.h"

class A_Menu_FrameCtrl;

class A_WindowBase : public A_Interface {
 public:
  ~A_WindowBase() override { A_WindowBase::Release(); }
  // Releases and deletes the frame; safe when there is none.
  virtual void Release();

  bool Init();
  // Replaces the frame by a new one at (x, y); false, with no frame, when it cannot be made.
  bool CreateFrame(int32_t group, int32_t x, int32_t y, int32_t originX, int32_t originY, const char* imageName,
                   int32_t w, int32_t h, float depth, int32_t style);

  A_Menu_FrameCtrl* mc_frame = nullptr;
  int32_t mc_state = 0;
};
