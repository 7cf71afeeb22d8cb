#pragma once
#include <windows.h>

class QvSystem;

// The host program from start to exit: start-up checks, settings, the logo with the module search, then
// the launcher until the user quits, with a game run whenever the user asks for one. Returns the exit code.
int QvHostMain(HINSTANCE instance);

bool RunLogo(HINSTANCE instance, QvSystem& system);
bool RunGame(HINSTANCE instance, QvSystem& system);
