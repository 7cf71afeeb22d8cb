#include "QvDialogs.h"
#include "QvResource.h"
#include "Windows/NWinUtil.h"

void PrepareDialog(HWND dialog, bool withVersionCaption) {
  if (withVersionCaption) {
    SetupVersionDialog(dialog, "QvSystem", MAKEINTRESOURCEA(IDI_QVSYSTEM));
    return;
  }
  CenterWindowInWorkArea(dialog, nullptr, true);
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_QVSYSTEM));
  SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  CloseInputMethod(dialog);
}

void ShowInitFailure(HWND dialog) { MessageBoxA(dialog, "初期化に失敗しました", "初期化エラー", MB_ICONHAND); }
