// The input-configuration plug-in's entry points: the game module loads the library, calls DLL_Run once
// with its start-up dialog as owner and unloads it.
#include <windows.h>

#include <clocale>
#include <new>

#include "WPQV001.h"

namespace {
WPQV001* g_plugin = nullptr;
}

extern "C" {

bool WINAPI DLL_Run(HWND i_hParentWnd) {
  if (!g_plugin) return false;
  std::setlocale(LC_ALL, "japanese");
  return g_plugin->Run(i_hParentWnd);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH && !g_plugin) {
    g_plugin = new (std::nothrow) WPQV001(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    delete g_plugin;
    g_plugin = nullptr;
  }
  return TRUE;
}

}  // extern "C"
