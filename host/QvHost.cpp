/*
 * Takes the host from start to exit. QvHostMain checks the boot mode and the resource library,
 * loads the configuration and shows the logo. With no games it then opens the empty dialog;
 * otherwise it alternates between launcher and game for as long as the launcher returns 1. One
 * QvSystem object carries the settings and the selected game through all these steps, while each
 * run of a game gets a fresh QvGame.
 */
#include "QvHost.h"

#include <windows.h>
#include <mmsystem.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Base/NCrtRand.h"
#include "QvDialogs.h"
#include "QvGame.h"
#include "QvLogo.h"
#include "QvResLibrary.h"
#include "QvResource.h"
#include "QvSystem.h"
#include "QvModuleFiles.h"
#include "Util/NString.h"

namespace {
constexpr UINT kStartErrorFlags = MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND;
const char kStartErrorCaption[] = "プログラム開始エラー";

// SM_CLEANBOOT is 0 after a normal boot. No is the default button, and only that answer stops the
// start.
bool ConfirmSafeMode() {
  if (GetSystemMetrics(SM_CLEANBOOT) == 0) return true;
  return MessageBoxA(nullptr,
                     "現在 OS が SafeMode で起動中です。\nこのモードではアプリケーションの動作に支障をもたらす"
                     "場合があります。\nこのままアプリケーションの起動を続けますか？",
                     "BOOT MODE WARNING", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND) != IDNO;
}

// Loads the library just to see that it can be loaded and frees it at once, so a missing one is
// reported before any window needs it.
bool CheckResLibrary(HINSTANCE instance) {
  HMODULE library = LoadLibraryExA(ResLibraryPath(instance).c_str(), nullptr, 0);
  if (library) {
    FreeLibrary(library);
    return true;
  }
  char text[256];
  std::snprintf(text, sizeof(text), "必要な DLL ファイル %s が見つかりませんでした。", ResLibraryName(instance).c_str());
  MessageBoxA(nullptr, text, kStartErrorCaption, kStartErrorFlags);
  return false;
}

// Runs the launcher once; returns its quit code: 1 run the selected game, 0 quit, anything else failed.
int RunLauncher(HINSTANCE instance, QvSystem& system, HACCEL accelerators) {
  HWND dialog = CreateMainDialog(instance, system);
  if (!dialog) return -1;
  ShowWindow(dialog, SW_SHOW);
  MSG msg;
  BOOL got;
  while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0) {
    // GetMessageA returns -1 on an error, which a plain nonzero test would take for a message.
    if (got == -1) return -1;
    // Accelerators come before IsDialogMessageA, which may consume the keys itself. IsWindow is
    // asked each time because the dialog is destroyed before its quit message is fetched.
    if (IsWindow(dialog) && TranslateAcceleratorA(dialog, accelerators, &msg)) continue;
    if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The loop ends on WM_QUIT, whose wParam is the run flag the launcher posted.
  return static_cast<int>(msg.wParam);
}
}  // namespace

bool RunLogo(HINSTANCE instance, QvSystem& system) {
  char caption[64] = "";
  LoadStringA(instance, IDS_LOGO_CLASS, caption, sizeof(caption));
  std::unique_ptr<QvLogo> logo(new QvLogo(instance, caption));
  if (!logo->Initialize(&system)) return false;
  logo->RunWindow();
  return true;
}

bool RunGame(HINSTANCE instance, QvSystem& system) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const char* path = system.GetSelectedPath();
  if (!path) return false;

  char maxVersion[4] = "";
  LoadStringA(instance, IDS_MAX_PRODUCT_VERSION, maxVersion, sizeof(maxVersion));
  std::string value;
  GetFileVersionString(&value, nullptr, path, kProductVersion);
  // atoi stops at the first character that is not a digit, so "2.5" counts as 2 and only the
  // leading numbers are compared. An empty version reads as 0.
  if (std::atoi(value.c_str()) > std::atoi(maxVersion)) return false;

  value.clear();
  GetFileVersionString(&value, nullptr, path, kPrivateBuild);
  int fps = std::atoi(value.c_str());
  // The module's private build string holds its frame rate: "30" gives 30, while an empty string,
  // plain text or "0" falls back to 60.
  if (fps < 1) fps = 60;

  // The setting says synchronous but QvGame takes the opposite flag, so a stored 1 becomes 0 and a
  // stored 0 becomes 1.
  const unsigned asyncRender = system.GetSetting("Plugin", "SyncRender") == 0 ? 1 : 0;
  const int skipLimit = system.GetSetting("Plugin", "SyncStart");
  const bool showInfo = system.GetSetting("Plugin", "ShowInfo") != 0;
  const bool useQpc = system.GetSetting("Plugin", "UseQpc") != 0;
  const bool execInBackground = system.GetSetting("Plugin", "ExecBG") != 0;
  const bool stopScreenSaver = system.GetSetting("Plugin", "StopSS") != 0;

  std::string productName;
  GetFileVersionString(&productName, nullptr, path, kProductName);
  // The name goes into a one-line window caption, so line breaks become spaces.
  ReplaceAll(productName, "\r\n", " ");
  char title[256];
  if (showInfo) {
    // Dashes stand in for the figures until QvGame::OnSecond writes the first real ones.
    std::snprintf(title, sizeof(title), "%s [ －－ : 処理 － : 描画 － ]", productName.c_str());
  } else {
    std::snprintf(title, sizeof(title), "%s", productName.c_str());
  }

  // The selected key serves as window class name and, in QvGame::Initialize, as the name of the
  // mutex that detects a second run, so it must identify the game.
  std::unique_ptr<QvGame> game(new QvGame(instance, productName.c_str(), title, system.SelectedKey().c_str(), 0,
                                          asyncRender, useQpc, true, execInBackground, stopScreenSaver));
  if (!game->Initialize(path, static_cast<unsigned>(fps), static_cast<unsigned>(skipLimit), showInfo)) {
    game->Cleanup();
    return false;
  }
  game->RunWindow();
  game->Cleanup();
  return true;
}

int QvHostMain(HINSTANCE instance) {
  if (!ConfirmSafeMode()) return -1;
  if (!CheckResLibrary(instance)) return -1;

  // Stays -1 when the configuration does not load or the logo fails, as neither branch sets it.
  int exitCode = -1;
  std::unique_ptr<QvSystem> system(new QvSystem(instance));
  if (system->LoadConfig()) {
    NCrtSrand(timeGetTime());
    if (!RunLogo(instance, *system)) {
      MessageBoxA(nullptr, "ロゴの画面出力に問題があります。", kStartErrorCaption, kStartErrorFlags);
    } else if (system->Games().empty()) {
      exitCode = static_cast<int>(DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_EMPTY), nullptr, EmptyDialogProc,
                                                  reinterpret_cast<LPARAM>(system.get())));
    } else {
      HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_MAIN));
      for (;;) {
        exitCode = RunLauncher(instance, *system, accelerators);
        if (exitCode != 1) break;
        // The result is not used: whether the game ended normally or could not start, the launcher
        // opens again.
        RunGame(instance, *system);
      }
      // A launcher that could not start has shown why; it ends the host rather than running a game.
      if (exitCode != 0) exitCode = -1;
    }
  }
  system->ReleaseSettings();
  system.reset();
  CoUninitialize();
  return exitCode;
}
