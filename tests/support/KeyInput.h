#pragma once
#include <windows.h>

// Presses (down) or releases one key through the system's real input path; the window that should get it
// must be in front. False when the system did not take the event.
bool SendKey(WORD key, bool down);
