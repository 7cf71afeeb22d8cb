#pragma once
#include <windows.h>

#include <functional>

// Presses (down) or releases one key through the system's real input path; the window that should get it
// must be in front. False when the system did not take the event.
bool SendKey(WORD key, bool down);

// Holds key as a keyboard holds one, repeating its press every 50 ms, until done() answers true or
// timeoutMs has passed, then releases it; answers done()'s last answer. Whenever a window takes the X
// focus, Wine brings its key state in line with the X server's and so releases a key that only SendKey
// pressed: the repeat presses it again.
bool HoldKeyUntil(WORD key, const std::function<bool()>& done, DWORD timeoutMs);
