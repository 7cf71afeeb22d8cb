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
