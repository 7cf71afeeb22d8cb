// The settings dialog: edits the host's settings; OK writes "config.ini", Cancel leaves it alone.
#include <windows.h>

#include "QvDialogs.h"
#include "QvResource.h"
#include "QvSystem.h"
#include "Windows/Dialog/NDLGCTRL.h"

namespace {

struct CheckSetting {
  int id;
  const char* section;
  const char* key;
};
// The check boxes, in the order they are saved (ShowInfo first, then SyncRender and SyncStart, then these).
const CheckSetting kShowInfo = {IDC_SHOW_INFO, "Plugin", "ShowInfo"};
// Row i - 1 here belongs to mc_checks[i] in both Initialize and Save, because slot 0 is ShowInfo.
const CheckSetting kLaterChecks[] = {
    {IDC_USE_QPC, "Plugin", "UseQpc"},
    {IDC_EXEC_BG, "Plugin", "ExecBG"},
    {IDC_STOP_SS, "Plugin", "StopSS"},
    {IDC_CHECK_EXIT, "System", "CheckExit"},
};
// One slot for ShowInfo plus the four rows above makes 5, so a new row grows mc_checks and both
// loops by itself.
constexpr int kCheckCount = 1 + sizeof(kLaterChecks) / sizeof(kLaterChecks[0]);

class QvDialogOption {
 public:
  QvDialogOption(HWND dialog, QvSystem& system) : mc_dialog(dialog), mc_system(system) {}

  // Fills the controls from the settings. The first control that cannot be set up ends it with
  // false, which OpenDialogObject answers with the failure box and a dialog result of -1.
  bool Initialize() {
    if (!prvCheck(mc_checks[0], kShowInfo)) return false;
    if (!mc_radio.Initialize(mc_dialog) || !mc_radio.AddButton(IDC_SYNC_RENDER) ||
        !mc_radio.AddButton(IDC_ASYNC_RENDER)) {
      return false;
    }
    mc_radio.Select(mc_system.GetSetting("Plugin", "SyncRender") != 0 ? IDC_SYNC_RENDER : IDC_ASYNC_RENDER);
    if (!mc_skipEdit.Initialize(mc_dialog, IDC_SKIP_EDIT) || !mc_skipEdit.Clear()) return false;
    // The stored SyncStart is set as the position only after the range 2 to 5 has been accepted.
    if (!mc_skipSpin.Initialize(mc_dialog, IDC_SKIP_SPIN) || !mc_skipSpin.SetRange(2, 5) ||
        !mc_skipSpin.SetPos(mc_system.GetSetting("Plugin", "SyncStart"))) {
      return false;
    }
    if (!mc_skipBefore.Initialize(mc_dialog, IDC_SKIP_BEFORE) || !mc_skipAfter.Initialize(mc_dialog, IDC_SKIP_AFTER)) {
      return false;
    }
    for (int i = 1; i < kCheckCount; ++i) {
      if (!prvCheck(mc_checks[i], kLaterChecks[i - 1])) return false;
    }
    // Applies the enabled state once by hand, so the skip controls match the loaded choice before
    // the first click on a radio button.
    OnRadio(mc_radio.GetSelected());
    return true;
  }

  // The skip limit counts only when drawing runs apart from the updates.
  void OnRadio(int id) {
    const bool async = id == IDC_ASYNC_RENDER;
    mc_skipEdit.Enable(async);
    mc_skipSpin.Enable(async);
    mc_skipBefore.Enable(async);
    mc_skipAfter.Enable(async);
  }

  // Copies the controls into the QvSystem object first; the result is that of SaveSettings alone,
  // and false makes the dialog procedure stay open.
  bool Save() {
    mc_system.SetSetting(kShowInfo.section, kShowInfo.key, mc_checks[0].IsChecked() ? 1 : 0);
    // The pair of radio buttons is stored as one flag, 1 for IDC_SYNC_RENDER and 0 otherwise,
    // which Initialize reads back the same way.
    mc_system.SetSetting("Plugin", "SyncRender", mc_radio.GetSelected() == IDC_SYNC_RENDER ? 1 : 0);
    mc_system.SetSetting("Plugin", "SyncStart", mc_skipSpin.GetPos());
    for (int i = 1; i < kCheckCount; ++i) {
      const CheckSetting& c = kLaterChecks[i - 1];
      mc_system.SetSetting(c.section, c.key, mc_checks[i].IsChecked() ? 1 : 0);
    }
    return mc_system.SaveSettings();
  }

 private:
  // Any nonzero setting shows as checked, but Save writes 1 for a checked box, so a stored 2
  // becomes 1 after OK.
  bool prvCheck(NDLGCHECK& check, const CheckSetting& c) {
    return check.Initialize(mc_dialog, c.id) && check.SetCheck(mc_system.GetSetting(c.section, c.key) != 0);
  }

  HWND mc_dialog;
  QvSystem& mc_system;
  NDLGEDIT mc_skipEdit;
  NDLGSPIN mc_skipSpin;
  NDLGSTATIC mc_skipBefore, mc_skipAfter;
  NDLGCHECK mc_checks[kCheckCount];
  NDLGRADIO mc_radio;
};

// The dialog procedure receives no object pointer, so the open dialog's object is kept here; it is
// null whenever no dialog is open.
QvDialogOption* g_optionDialog = nullptr;

}  // namespace

INT_PTR CALLBACK OptionDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      PrepareDialog(dialog, false);
      // On failure the dialog has already been ended and the pointer nulled, so nothing more may
      // be done with either here.
      if (!OpenDialogObject(g_optionDialog, dialog, lParam)) return TRUE;
      SetFocus(dialog);
      // FALSE tells the dialog manager to keep the focus set above instead of choosing a control
      // itself.
      return FALSE;
    case WM_COMMAND:
      // Controls can send commands while the dialog is still being built, before the object
      // exists.
      if (!g_optionDialog) return FALSE;
      // The whole wParam: only clicks count.
      switch (wParam) {
        // The question comes only when the box ends up checked; answering No clears it again, and
        // unchecking asks nothing.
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
          CloseDialogObject(g_optionDialog, dialog, 0);
          return TRUE;
        case IDCANCEL:
          CloseDialogObject(g_optionDialog, dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
