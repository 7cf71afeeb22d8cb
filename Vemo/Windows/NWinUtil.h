#pragma once
#include <windows.h>

// Moves window, keeping its size, to the centre of the reference window or, without one, of the desktop
// work area (coordinates measured from 0, as the host has always placed its windows).
bool CenterWindowInWorkArea(HWND window, HWND reference, bool repaint);
// Turns the window's input method off.
void CloseInputMethod(HWND window);
