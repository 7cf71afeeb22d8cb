/*
 * Owns a menu window's frame: CreateFrame builds it and Release deletes it, while derived windows
 * add parts of their own.
 */
#include "A_WindowBase.h"

#include <new>

#include "A_Menu_FrameCtrl.h"

void A_WindowBase::Release() {
  if (mc_frame) mc_frame->Release();
  delete mc_frame;
  mc_frame = nullptr;
}

bool A_WindowBase::Init() {
  mc_state = 0;
  return true;
}

bool A_WindowBase::CreateFrame(int32_t group, int32_t x, int32_t y, int32_t originX, int32_t originY,
                               const char* imageName, int32_t w, int32_t h, float depth, int32_t style) {
  // The qualified call avoids a derived Release, which would also delete parts the derived window
  // has already built.
  A_WindowBase::Release();
  mc_frame = new (std::nothrow) A_Menu_FrameCtrl;
  if (!mc_frame) return false;
  const float pos[2] = {static_cast<float>(x), static_cast<float>(y)};
  const float origin[2] = {static_cast<float>(originX), static_cast<float>(originY)};
  if (!mc_frame->Create(group, pos, origin, imageName, w, h, depth, style)) {
    A_WindowBase::Release();
    return false;
  }
  return true;
}
