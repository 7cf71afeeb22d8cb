// The logo plug-in's entry points, bound by name by the host's logo window.
#include <windows.h>

#include <cstdint>
#include <new>

#include "WPLG001.h"

namespace {
WPLG001* g_logo = nullptr;
}

extern "C" {

// Read by the tests, which drive the plug-in in-process.
__declspec(dllexport) WPLG001* WINAPI QvLogo_Object() { return g_logo; }

int32_t WINAPI DLL_Init(HWND window) { return g_logo && g_logo->Initialize(window) ? 1 : 0; }

// The host's timer reading is not used: the animation counts frames.
uint8_t WINAPI DLL_FrameMove(int32_t) { return g_logo && g_logo->FrameMove() ? 1 : 0; }

uint8_t WINAPI DLL_Render() { return !g_logo || g_logo->Render() ? 1 : 0; }

void WINAPI DLL_Release() {
  if (g_logo) g_logo->Release();
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH && !g_logo) {
    g_logo = new (std::nothrow) WPLG001(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    delete g_logo;
    g_logo = nullptr;
  }
  return TRUE;
}

}  // extern "C"
