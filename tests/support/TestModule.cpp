/*
 * Stands in for a game library in host tests: an entry point logs its call through Record, then
 * answers from the configuration the test set. TestModule_Configure comes before the host's run,
 * because it also empties the log and zeroes the counters that the scripted frame and render
 * failures are compared with. DLL_Init supplies the window whose visibility later records note.
 * Nothing is locked, so calls must not overlap.
 */
#include "TestModule.h"

#include <mmsystem.h>

#include <cstring>
#include <vector>

namespace {
TestModuleConfig g_config;
std::vector<TestModuleCall> g_calls;
HWND g_window = nullptr;
int g_frames = 0;
int g_renders = 0;

void Record(const char* name, int64_t arg = 0) {
  TestModuleCall call = {};
  // Copies at most 31 characters; the zeroed record supplies the terminator.
  std::strncpy(call.name, name, sizeof(call.name) - 1);
  call.arg = arg;
  call.tick = timeGetTime();
  call.visible = g_window && IsWindowVisible(g_window) ? 1 : 0;
  g_calls.push_back(call);
}
}  // namespace

extern "C" {
void WINAPI TestModule_Configure(const TestModuleConfig* config) {
  g_config = *config;
  g_calls.clear();
  g_window = nullptr;
  g_frames = 0;
  g_renders = 0;
}

const TestModuleCall* WINAPI TestModule_Calls(uint32_t* count) {
  *count = static_cast<uint32_t>(g_calls.size());
  // Points into the vector itself: a later recorded call may move it and a new configuration
  // empties it, so read the list before either.
  return g_calls.data();
}

int WINAPI DLL_Init(HWND window) {
  g_window = window;
  Record("DLL_Init", reinterpret_cast<intptr_t>(window) != 0);
  return g_config.initResult;
}

bool WINAPI DLL_FrameMove(int time) {
  ++g_frames;
  Record("DLL_FrameMove", time);
  if (g_config.frameMoveSleepMs) Sleep(g_config.frameMoveSleepMs);
  if (g_config.onFrame) g_config.onFrame(g_frames, g_window);
  // The counter was raised first, so calls count from 1 and the default -1 never matches. With 3,
  // only the third call returns false.
  return g_frames != g_config.frameMoveFalseAt;
}

bool WINAPI DLL_Render() {
  ++g_renders;
  Record("DLL_Render");
  return g_renders != g_config.renderFalseAt;
}

void WINAPI DLL_Destroy() { Record("DLL_Destroy"); }
void WINAPI DLL_Release() { Record("DLL_Release"); }

bool WINAPI DLL_EX_MessageProc(HWND, UINT msg, WPARAM, LPARAM) {
  Record("DLL_EX_MessageProc", msg);
  return false;
}

void WINAPI DLL_EX_ChangeActivate(bool active) { Record("DLL_EX_ChangeActivate", active); }

int WINAPI DLL_EX_ChangeDevice() {
  Record("DLL_EX_ChangeDevice");
  return g_config.changeDeviceResult;
}

void WINAPI DLL_EX_ScreenShot() { Record("DLL_EX_ScreenShot"); }

bool WINAPI DLL_EX_CloseWindow() {
  Record("DLL_EX_CloseWindow");
  return g_config.closeWindowResult;
}

bool WINAPI DLL_EX_IsMultiBoot() {
  Record("DLL_EX_IsMultiBoot");
  return g_config.isMultiBoot;
}
}
