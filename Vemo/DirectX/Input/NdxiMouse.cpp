/*
 * Turns window messages and polled cursor and button state into one mouse state per update, and
 * holds the shared DirectInput pointer and window handle. OnMessage collects double-clicks and
 * wheel turns in a latch; Update copies the latch into the state, adds position and held buttons,
 * and empties the latch. A message is therefore reported by the first Update after it, and by that
 * one alone.
 */
#include "DirectX/Input/NdxiDevices.h"

IDirectInput8A*& NdxiDirectInput() {
  static IDirectInput8A* directInput = nullptr;
  return directInput;
}

HWND& NdxiWindow() {
  static HWND window = nullptr;
  return window;
}

void NdxiMouse::Update(int32_t screenWidth, int32_t screenHeight) {
  mc_state.Reset();
  mc_state.leftDouble = mc_latch.leftDouble;
  mc_state.rightDouble = mc_latch.rightDouble;
  mc_state.middleDouble = mc_latch.middleDouble;
  mc_state.wheelForward = mc_latch.wheelForward;
  mc_state.wheelBackward = mc_latch.wheelBackward;

  if (mc_cursorMoved) {
    POINT cursor;
    if (GetCursorPos(&cursor)) mc_cursor = cursor;
    mc_cursorMoved = false;
  }
  const POINT screen = mc_cursor;
  // Converted anew at each update, so a moved window gives fresh client coordinates even when the
  // cursor was not asked for.
  POINT client = screen;
  ScreenToClient(NdxiWindow(), &client);
  RECT area = {0, 0, 0, 0};
  GetClientRect(NdxiWindow(), &area);
  mc_state.screenX = screen.x;
  mc_state.screenY = screen.y;
  mc_state.clientX = client.x;
  mc_state.clientY = client.y;
  mc_state.scaledX = NdxiScaleCoord(client.x, screenWidth, area.right - area.left);
  mc_state.scaledY = NdxiScaleCoord(client.y, screenHeight, area.bottom - area.top);

  // The top bit says that the button is down now; the mask leaves out the low bit, which
  // GetAsyncKeyState uses for earlier presses.
  mc_state.leftHeld = (GetAsyncKeyState(VK_LBUTTON) & 0xFF00) ? 1 : 0;
  mc_state.rightHeld = (GetAsyncKeyState(VK_RBUTTON) & 0xFF00) ? 1 : 0;
  mc_state.middleHeld = (GetAsyncKeyState(VK_MBUTTON) & 0xFF00) ? 1 : 0;
  mc_latch.Reset();
}

bool NdxiMouse::OnMessage(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_LBUTTONDBLCLK: mc_latch.leftDouble = 1; return true;
    case WM_RBUTTONDBLCLK: mc_latch.rightDouble = 1; return true;
    case WM_MBUTTONDBLCLK: mc_latch.middleDouble = 1; return true;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: mc_cursorMoved = true; return false;
    // A delta of 120 arrives as 0x00780000, which is positive, and -120 as 0xFF880000, which is
    // negative.
    case WM_MOUSEWHEEL:
      // The wheel delta sits in the high word, so the low 32 bits read signed give its direction.
      if (static_cast<int32_t>(static_cast<uint32_t>(wParam)) > 0) {
        mc_latch.wheelForward = 1;
      } else {
        mc_latch.wheelBackward = 1;
      }
      return true;
    default: return false;
  }
}
