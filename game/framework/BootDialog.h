#pragma once
// The start-up dialog: window or full screen, texture format, and the key configuration through the
// input-configuration plug-in.
#include <windows.h>

class NIniStore;
struct SaveStateIniType;

// Runs the modal dialog from module's template without owner. The choices preset from the ini store's
// "BootWin" and "TexFmt" and, on Start, go into settings. hostDir (ending with '/') holds
// "QvIptCfg.dll". True when the player chose Start; false for Quit, closing, or a dialog that fails.
bool ShowBootDialog(HINSTANCE module, NIniStore* ini, SaveStateIniType* settings, const char* hostDir);

// Loads the plug-in at path, calls its DLL_Run with parent and unloads it; false when any step fails.
bool RunInputConfigPlugin(HWND parent, const char* path);
