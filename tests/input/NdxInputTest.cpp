#include <gtest/gtest.h>
#include <windows.h>

#include "DirectX/Input/NdxInput.h"
#include "KeyInput.h"

namespace {

class InputWindow {
 public:
  InputWindow() {
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "NdxInputTestWindow";
    RegisterClassA(&wc);
    mc_window = CreateWindowExA(0, wc.lpszClassName, "input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240,
                                nullptr, nullptr, wc.hInstance, nullptr);
    // There is no window manager on the test display: take the foreground and the focus ourselves.
    SetForegroundWindow(mc_window);
    SetFocus(mc_window);
    Pump();
  }
  ~InputWindow() { DestroyWindow(mc_window); }
  HWND Get() const { return mc_window; }
  static void Pump() {
    MSG msg;
    for (int round = 0; round < 5; ++round) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      Sleep(10);
    }
  }

 private:
  HWND mc_window;
};

void PressKey(WORD key, bool down) {
  ASSERT_TRUE(SendKey(key, down));
  InputWindow::Pump();
}

struct Flags {
  int held, pushed, repeat;
};
Flags Step(NdxInput& input, int id) {
  input.Update();
  const NdxiVirtualButtonType* b = input.GetButtonState(id);
  return {b->held, b->pushed, b->repeat};
}
#define EXPECT_FLAGS(f, h, p, r) \
  EXPECT_EQ((f).held, h);        \
  EXPECT_EQ((f).pushed, p);      \
  EXPECT_EQ((f).repeat, r)

TEST(NdxInput, InjectedKeyReachesItsVirtualButton) {
  InputWindow window;
  NdxInput input(16, 2);
  ASSERT_TRUE(input.Initialize(window.Get()));
  EXPECT_EQ(input.GetPadCount(), -1);  // no controllers on the bench
  ASSERT_TRUE(input.AddBinding(0, 'K'));
  EXPECT_FALSE(input.AddBinding(0, 'K'));

  Flags f = Step(input, 0);
  EXPECT_FLAGS(f, 0, 0, 0);
  PressKey('K', true);
  f = Step(input, 0);
  EXPECT_FLAGS(f, 1, 1, 1);
  f = Step(input, 0);
  EXPECT_FLAGS(f, 1, 0, 0);

  // Losing activation forgets the press; the key still down is a new press at the next update.
  EXPECT_TRUE(input.OnMessage(window.Get(), WM_ACTIVATE, WA_INACTIVE, 0));
  const NdxiVirtualButtonType* b = input.GetButtonState(0);
  EXPECT_EQ(b->held + b->pushed + b->repeat, 0);
  f = Step(input, 0);
  EXPECT_FLAGS(f, 1, 1, 1);

  PressKey('K', false);
  f = Step(input, 0);
  EXPECT_FLAGS(f, 0, 0, 0);
  input.Release();
  EXPECT_EQ(input.GetButtonState(0), nullptr);
}

TEST(NdxInput, DoubleClicksAndWheelLastOneUpdate) {
  InputWindow window;
  NdxInput input(16, 2);
  ASSERT_TRUE(input.Initialize(window.Get()));
  input.SetScreenSize(640, 480);
  ASSERT_TRUE(input.AddBinding(1, kNdxiMouseLeftDouble << 8));
  ASSERT_TRUE(input.AddBinding(2, kNdxiMouseWheelForward << 8));
  ASSERT_TRUE(input.AddBinding(3, kNdxiMouseWheelBackward << 8));
  ASSERT_TRUE(input.AddBinding(4, kNdxiMouseRightDouble << 8));

  EXPECT_TRUE(input.OnMessage(window.Get(), WM_LBUTTONDBLCLK, 0, 0));
  EXPECT_TRUE(input.OnMessage(window.Get(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0));
  EXPECT_FALSE(input.OnMessage(window.Get(), WM_KEYDOWN, 'A', 0));
  input.Update();
  EXPECT_EQ(input.GetButtonState(1)->pushed, 1);
  EXPECT_EQ(input.GetButtonState(2)->held, 1);
  EXPECT_EQ(input.GetButtonState(3)->held, 0);
  EXPECT_EQ(input.GetButtonState(4)->held, 0);
  input.Update();
  EXPECT_EQ(input.GetButtonState(1)->held, 0);
  EXPECT_EQ(input.GetButtonState(2)->held, 0);

  EXPECT_TRUE(input.OnMessage(window.Get(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0));
  input.Update();
  EXPECT_EQ(input.GetButtonState(2)->held, 0);
  EXPECT_EQ(input.GetButtonState(3)->held, 1);

  // A minimised window has no client area to scale the cursor by; updating must go on.
  ShowWindow(window.Get(), SW_MINIMIZE);
  InputWindow::Pump();
  input.Update();
  EXPECT_EQ(input.GetButtonState(3)->held, 0);
}

// The cursor is read at the first update and after each mouse move or activation, in client and scaled
// coordinates; without a move the last position stands.
TEST(NdxiMouse, CursorFollowsTheMovesThatReachTheWindow) {
  InputWindow window;
  NdxiWindow() = window.Get();
  RECT area;
  ASSERT_TRUE(GetClientRect(window.Get(), &area));
  POINT origin = {0, 0};
  ClientToScreen(window.Get(), &origin);
  const auto expectAt = [&](const NdxiMouse& mouse, int x, int y) {
    EXPECT_EQ(mouse.State().screenX, origin.x + x);
    EXPECT_EQ(mouse.State().clientX, x);
    EXPECT_EQ(mouse.State().clientY, y);
    EXPECT_EQ(mouse.State().scaledX, x * 640 / area.right);
    EXPECT_EQ(mouse.State().scaledY, y * 480 / area.bottom);
  };
  // Each move is let settle: Wine hears of its own pointer warps from the X server afterwards, and an
  // older one heard late can put the cursor back for a while.
  const auto moveTo = [&](int x, int y) {
    ASSERT_TRUE(SetCursorPos(origin.x + x, origin.y + y));
    for (int steady = 0, round = 0; steady < 3 && round < 100; ++round) {
      InputWindow::Pump();
      POINT at;
      steady = GetCursorPos(&at) && at.x == origin.x + x && at.y == origin.y + y ? steady + 1 : 0;
    }
  };
  NdxiMouse mouse;
  moveTo(40, 30);
  mouse.Update(640, 480);
  expectAt(mouse, 40, 30);

  moveTo(100, 50);
  mouse.Update(640, 480);
  expectAt(mouse, 40, 30);
  EXPECT_FALSE(mouse.OnMessage(WM_MOUSEMOVE, 0));
  mouse.Update(640, 480);
  expectAt(mouse, 100, 50);

  moveTo(12, 8);
  mouse.Resample();
  mouse.Update(640, 480);
  expectAt(mouse, 12, 8);
  NdxiWindow() = nullptr;
}

TEST(NdxInput, PadStateIsRefusedWithoutPads) {
  InputWindow window;
  NdxInput input(20, 4);
  EXPECT_EQ(input.GetPadCount(), -1);
  ASSERT_TRUE(input.Initialize(window.Get()));
  NdxiJoyStateType state;
  EXPECT_FALSE(input.CopyPadState(0, &state));
  EXPECT_FALSE(input.CopyPadState(-1, &state));
  ASSERT_TRUE(input.AddBinding(0, 0x10000));
  input.Update();
  EXPECT_EQ(input.GetButtonState(0)->held, 0);
  NdxiGamePad pads;
  EXPECT_EQ(pads.GetJoyStatePtr(0), nullptr);
  EXPECT_EQ(pads.GetJoyStatePtr(8), nullptr);
}

}  // namespace
