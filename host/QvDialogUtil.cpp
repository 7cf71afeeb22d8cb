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

void SetColumnTabStops(HWND dialog, int editId) {
  // The default stop (32 dialog units) is a pixel short of "　ALT + Q", "　ベンダー" and
  // "　　Max Texure Size" in this dialog font, which pushes those rows one stop further; 35 leaves every
  // row a few pixels on both sides of its stop.
  int stop = 35;
  SendDlgItemMessageA(dialog, editId, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

std::string KeyHelpText(bool changeDevice, bool screenShot) {
  std::string keys = "　F1\t\t画面モード切替\t\t";
  keys += changeDevice ? "○" : "×";
  keys += "\r\n　Print Screen\tスクリーンショット\t\t";
  keys += screenShot ? "○" : "×";
  keys += "\r\n　ALT + Q\t\t強制終了\t\t\t○";
  return keys;
}
