#pragma once
// The test game module: a ".qvd" library with the entry points a host drives, whose behaviour each test
// chooses and which records every call it receives. A test loads the same file the host loads (so both
// share one instance), configures it, runs the host, then reads the calls back.
#include <windows.h>

#include <cstdint>

struct TestModuleConfig {
  int initResult = 0;               // DLL_Init's result
  int frameMoveFalseAt = -1;        // DLL_FrameMove returns false on this call (1-based); -1 never
  int renderFalseAt = -1;           // DLL_Render returns false on this call (1-based); -1 never
  unsigned frameMoveSleepMs = 0;    // each DLL_FrameMove sleeps this long (slow frames)
  int changeDeviceResult = 0;       // DLL_EX_ChangeDevice's result
  bool closeWindowResult = true;    // DLL_EX_CloseWindow's result
  bool isMultiBoot = false;         // DLL_EX_IsMultiBoot's result
  // Called from DLL_FrameMove with the 1-based call number, so a test can act from inside the frame loop.
  void (*onFrame)(int frame, HWND window) = nullptr;
};

struct TestModuleCall {
  char name[32];      // entry point, for example "DLL_FrameMove"
  int64_t arg;        // its argument (time, message, activation flag), 0 when it has none
  uint32_t tick;      // timeGetTime() when the call arrived
  uint8_t visible;    // whether the window handed to DLL_Init was visible at the time of the call
};

extern "C" {
typedef void(WINAPI* TestModuleConfigureFn)(const TestModuleConfig* config);
typedef const TestModuleCall*(WINAPI* TestModuleCallsFn)(uint32_t* count);
}
