#pragma once
#include <windows.h>

#include <cstdint>

// The entry points of the game module in play, bound by name. Bool results are read from their low
// 8 bits only (hence uint8_t), int results whole.
struct QvGameExports {
  using FrameMoveFn = uint8_t(WINAPI*)(int time);
  using RenderFn = uint8_t(WINAPI*)();
  using InitFn = int(WINAPI*)(HWND window);
  using DestroyFn = void(WINAPI*)();
  using MessageProcFn = uint8_t(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
  using ChangeActivateFn = void(WINAPI*)(bool active);
  using ChangeDeviceFn = int(WINAPI*)();
  using ScreenShotFn = void(WINAPI*)();
  using CloseWindowFn = uint8_t(WINAPI*)();
  using IsMultiBootFn = uint8_t(WINAPI*)();

  FrameMoveFn frameMove;
  RenderFn render;
  InitFn init;
  DestroyFn destroy;  // DLL_Destroy, or DLL_Release when the module has no DLL_Destroy
  MessageProcFn messageProc;
  ChangeActivateFn changeActivate;
  ChangeDeviceFn changeDevice;
  ScreenShotFn screenShot;
  CloseWindowFn closeWindow;
  IsMultiBootFn isMultiBoot;
};

// One module plays at a time, so the table is process-wide.
extern QvGameExports g_gameExports;
