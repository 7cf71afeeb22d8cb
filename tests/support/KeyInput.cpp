/*
 * Injects key events with SendInput; HoldKeyUntil polls its condition between presses and sends
 * the release after a timeout as well as after success.
 */
#include "KeyInput.h"

bool SendKey(WORD key, bool down) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = key;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return SendInput(1, &in, sizeof(in)) == 1;
}

bool HoldKeyUntil(WORD key, const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  bool doneNow = false;
  while (!(doneNow = done()) && GetTickCount() - start < timeoutMs) {
    SendKey(key, true);
    Sleep(50);
  }
  SendKey(key, false);
  return doneNow;
}
