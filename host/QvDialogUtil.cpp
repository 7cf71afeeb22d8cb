#include <string>

#include "QvDialogs.h"
#include "QvResource.h"
#include "QvVersion.h"
#include "Windows/NWinUtil.h"

void PrepareDialog(HWND dialog, bool withVersionCaption) {
  CenterWindowInWorkArea(dialog, nullptr, true);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_QVSYSTEM));
  SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  CloseInputMethod(dialog);
  if (withVersionCaption) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(instance, path, MAX_PATH);
    std::string version;
    GetVersionString(version, nullptr, path, kFileVersion);
    SetWindowTextA(dialog, ("QvSystem Version " + version).c_str());
  }
}

void ShowInitFailure(HWND dialog) { MessageBoxA(dialog, "初期化に失敗しました", "初期化エラー", MB_ICONHAND); }
