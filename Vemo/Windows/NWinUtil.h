#pragma once
#include <windows.h>

// Moves window, keeping its size, to the centre of the reference window or, without one, of the desktop
// work area (coordinates measured from 0, as the host has always placed its windows). False for a null
// window.
bool CenterWindowInWorkArea(HWND window, HWND reference, bool repaint);
// The name the game module's code uses for the same placement.
inline bool CenterWindow(HWND window, HWND reference, bool repaint) {
  return CenterWindowInWorkArea(window, reference, repaint);
}
// Turns the window's input method off.
void CloseInputMethod(HWND window);
// Centres a version dialog on the work area, captions it title + " Version " + the FileVersion of the
// module that made it, gives it the named icon of that module (when iconName is not null) and closes its
// input method. False for a null title or when the dialog cannot be centred.
bool SetupVersionDialog(HWND dialog, const char* title, const char* iconName);
// printf-style text to the debugger; longer than 1023 characters is cut.
void DebugPrintf(const char* format, ...);
