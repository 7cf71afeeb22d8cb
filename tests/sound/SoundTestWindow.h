#pragma once
// A plain top-level window for DirectSound's cooperative level, and a frame loop for the players.
#include <windows.h>

#include <functional>

class SoundTestWindow {
 public:
  SoundTestWindow() {
    m_window = CreateWindowExA(0, "STATIC", "sound test", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  }
  ~SoundTestWindow() { DestroyWindow(m_window); }
  HWND Get() const { return m_window; }

 private:
  HWND m_window;
};

// Calls `frame` about every 16 ms until it returns true or `limitMs` have passed; returns the ms taken, or
// -1 when the limit was reached.
inline int RunFramesUntil(DWORD limitMs, const std::function<bool()>& frame) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (frame()) return int(GetTickCount() - start);
    if (GetTickCount() - start >= limitMs) return -1;
    Sleep(16);
  }
}
