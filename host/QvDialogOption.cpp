// The settings dialog: edits the host's settings; OK writes "config.ini", Cancel leaves it alone.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "QvDialogs.h"
#include "QvResource.h"
#include "QvSystem.h"

namespace {

struct CheckSetting {
  int id;
  const char* section;
  const char* key;
};
// The check boxes, in the order they are saved (around SyncRender and SyncStart, which come second).
const CheckSetting kShowInfo = {IDC_SHOW_INFO, "Plugin", "ShowInfo"};
const CheckSetting kLaterChecks[] = {
    {IDC_USE_QPC, "Plugin", "UseQpc"},
    {IDC_EXEC_BG, "Plugin", "ExecBG"},
    {IDC_STOP_SS, "Plugin", "StopSS"},
    {IDC_CHECK_EXIT, "System", "CheckExit"},
};

class QvDialogOption {
 public:
  QvDialogOption(HWND dialog, QvSystem& system) : mc_dialog(dialog), mc_system(system) {}

  bool Initialize() {
    prvCheck(kShowInfo);
    const int selected = mc_system.GetSetting("Plugin", "SyncRender") != 0 ? IDC_SYNC_RENDER : IDC_ASYNC_RENDER;
    CheckRadioButton(mc_dialog, IDC_SYNC_RENDER, IDC_ASYNC_RENDER, selected);
    SetDlgItemTextA(mc_dialog, IDC_SKIP_EDIT, "");
    HWND spin = GetDlgItem(mc_dialog, IDC_SKIP_SPIN);
    if (!spin) return false;
    SendMessageA(spin, UDM_SETRANGE32, 2, 5);
    SendMessageA(spin, UDM_SETPOS32, 0, mc_system.GetSetting("Plugin", "SyncStart"));
    for (const CheckSetting& c : kLaterChecks) prvCheck(c);
    OnRadio(selected);
    return true;
  }

  void OnRadio(int id) {
    const BOOL async = id == IDC_ASYNC_RENDER;
    for (int control : {IDC_SKIP_EDIT, IDC_SKIP_SPIN, IDC_SKIP_BEFORE, IDC_SKIP_AFTER}) {
      EnableWindow(GetDlgItem(mc_dialog, control), async);
    }
  }

  bool Save() {
    auto ticked = [this](int id) { return IsDlgButtonChecked(mc_dialog, id) == BST_CHECKED ? 1 : 0; };
    mc_system.SetSetting(kShowInfo.section, kShowInfo.key, ticked(kShowInfo.id));
    mc_system.SetSetting("Plugin", "SyncRender", ticked(IDC_SYNC_RENDER));
    const LRESULT position = SendDlgItemMessageA(mc_dialog, IDC_SKIP_SPIN, UDM_GETPOS, 0, 0);
    mc_system.SetSetting("Plugin", "SyncStart", static_cast<int16_t>(LOWORD(position)));
    for (const CheckSetting& c : kLaterChecks) mc_system.SetSetting(c.section, c.key, ticked(c.id));
    return mc_system.SaveSettings();
  }

 private:
  void prvCheck(const CheckSetting& c) {
    CheckDlgButton(mc_dialog, c.id, mc_system.GetSetting(c.section, c.key) != 0 ? BST_CHECKED : BST_UNCHECKED);
  }

  HWND mc_dialog;
  QvSystem& mc_system;
};

QvDialogOption* g_optionDialog = nullptr;

void CloseOptionDialog(HWND dialog, INT_PTR result) {
  delete g_optionDialog;
  g_optionDialog = nullptr;
  EndDialog(dialog, result);
}

}  // namespace

INT_PTR CALLBACK OptionDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      PrepareDialog(dialog, false);
      if (!g_optionDialog) g_optionDialog = new QvDialogOption(dialog, *reinterpret_cast<QvSystem*>(lParam));
      if (!g_optionDialog->Initialize()) {
        ShowInitFailure(dialog);
        CloseOptionDialog(dialog, -1);
        return TRUE;
      }
      SetFocus(dialog);
      return FALSE;
    case WM_COMMAND:
      if (!g_optionDialog) return FALSE;
      // The whole wParam: only clicks count.
      switch (wParam) {
        case IDC_USE_QPC:
          if (IsDlgButtonChecked(dialog, IDC_USE_QPC) == BST_CHECKED &&
              MessageBoxA(dialog,
                          "より高精度な処理周期を保証できますが、\n動的にクロックを変更する、またはしているＣＰＵの"
                          "場合、\nゲームが正常に動作しません。\n\nよろしいですか？",
                          "確認", MB_YESNO | MB_ICONWARNING) == IDNO) {
            CheckDlgButton(dialog, IDC_USE_QPC, BST_UNCHECKED);
          }
          return TRUE;
        case IDC_SYNC_RENDER:
        case IDC_ASYNC_RENDER:
          g_optionDialog->OnRadio(static_cast<int>(wParam));
          return TRUE;
        case IDOK:
          // A save that did not reach the file keeps the dialog open, so the user knows and can retry.
          if (!g_optionDialog->Save()) {
            MessageBoxA(dialog, "設定を config.ini に保存できませんでした。", "保存エラー", MB_ICONHAND);
            return TRUE;
          }
          CloseOptionDialog(dialog, 0);
          return TRUE;
        case IDCANCEL:
          CloseOptionDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
