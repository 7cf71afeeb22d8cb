// The game module's entry points. The host binds them by name and drives the one game object through them;
// loading the module only keeps its handle, so a launcher may load it just to read its resources.
#include <windows.h>

#include <new>

#include "AssetTables.h"
#include "ModuleStartupBlock.h"
#include "WPGM006.h"

namespace {
HMODULE ModuleHandle = nullptr;
WPGM006* GameObject = nullptr;

// Sprite capacities, sound formats, resolution 0, no cursor in full screen, key repeat after 16 frames
// every 2.
const ModuleStartupBlock kStartupBlock = {640, 800, 22050, 16, 2, 22050, 16, 0, 0, 16, 2};
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) ModuleHandle = instance;
  return TRUE;
}

extern "C" {

void WINAPI DLL_Release() {
  if (!GameObject) return;
  GameObject->Release();
  delete GameObject;
  GameObject = nullptr;
}

// 0 when the game runs in a window, 1 in full screen, -1 when it cannot start or the player quit.
int WINAPI DLL_Init(HWND hostWindow) {
  DLL_Release();
  GameObject = new (std::nothrow) WPGM006();
  if (!GameObject) return -1;
  const ModuleStartupBlock block = kStartupBlock;
  if (!GameObject->Init(hostWindow, ModuleHandle, SCENE_INIT, &block, GetSettingsFileName(),
                        GetKeyConfigFileName()))
    return -1;
  return GameObject->IsWindowed() ? 0 : 1;
}

bool WINAPI DLL_FrameMove(int now) { return GameObject && GameObject->FrameMove(now); }

bool WINAPI DLL_Render() {
  if (!GameObject) return false;
  GameObject->Render();
  return true;
}

bool WINAPI DLL_EX_MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GameObject && GameObject->MessageProc(window, message, wParam, lParam);
}

// The mode now in force; -1 when neither mode can be set up, after telling the player.
int WINAPI DLL_EX_ChangeDevice() {
  if (!GameObject) return -1;
  if (!GameObject->ChangeDevice()) {
    MessageBoxA(nullptr, "デバイスの切り替えに失敗しました。\r\nアプリケーションを終了します。", "Error", MB_OK);
    return -1;
  }
  return GameObject->IsWindowed() ? 0 : 1;
}

void WINAPI DLL_EX_ScreenShot() {
  if (GameObject) GameObject->ScreenShot();
}

}  // extern "C"
