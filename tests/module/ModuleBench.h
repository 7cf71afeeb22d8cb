#pragma once
// The shipped game module as the host runs it: a copy of dist's module and its data in a fresh folder (the
// module writes its settings, key configuration and screenshots beside itself), a hidden 640 x 480 host
// window, and the module's entry points bound by name.
#include <windows.h>

#include <string>

#include "GameDataTestUtil.h"

class ModuleBench {
 public:
  // hostFolderHasCommonData false makes the host window belong to a folder without the common-data
  // library.
  explicit ModuleBench(bool hostFolderHasCommonData = true);
  ~ModuleBench();

  // Before Load: the module folder, to be prepared as a test needs it.
  const TempFolder& Folder() const { return mc_folder; }
  bool Load();

  // As the host: the window stays hidden during start-up and is shown when the game runs.
  int Init();
  bool FrameMove(int now) { return mc_frameMove(now); }
  bool Render() { return mc_render(); }
  void Release() { mc_release(); }
  int ChangeDevice() { return mc_changeDevice(); }
  void ScreenShot() { mc_screenShot(); }
  // Brings the host window to the front, so that it takes key input.
  void Activate();
  // Frames (FrameMove, then Render) until FrameMove ends the game; -1 when it runs past limit frames.
  // screenShotFrame: the frame after which a screenshot is asked for (-1: none).
  int RunToEnd(int limit, int screenShotFrame = -1);

 private:
  TempFolder mc_folder;
  HMODULE mc_host = nullptr;
  HMODULE mc_module = nullptr;
  HWND mc_window = nullptr;
  int(WINAPI* mc_init)(HWND) = nullptr;
  bool(WINAPI* mc_frameMove)(int) = nullptr;
  bool(WINAPI* mc_render)() = nullptr;
  void(WINAPI* mc_release)() = nullptr;
  int(WINAPI* mc_changeDevice)() = nullptr;
  void(WINAPI* mc_screenShot)() = nullptr;
};
