// The system-information dialog: shows "調査中..." first and builds the report on its second paint, once
// the notice is on the screen, so the user sees that the probe (which times the processor for a second)
// is running.
#include <memory>
#include <string>
#include <vector>

#include "NW32SYSTEM.h"
#include "NdxStateInfo.h"
#include "QvDialogs.h"
#include "QvReport.h"
#include "QvResource.h"
#include "QvSystem.h"
#include "QvModuleFiles.h"
#include "NThread/NThreadCtrl.h"
#include "Windows/Dialog/NDLGCTRL.h"

namespace {

class QvDialogInfo {
 public:
  QvDialogInfo(HWND dialog, QvSystem& system) : mc_dialog(dialog), mc_system(system) {}

  bool Initialize() {
    if (!mc_close.Initialize(mc_dialog, IDOK) || !mc_close.Enable(false) ||
        !mc_report.Initialize(mc_dialog, IDC_REPORT))
      return false;
    SetColumnTabStops(mc_dialog, IDC_REPORT);
    return mc_report.Clear() && mc_report.SetText("調査中...\r\n");
  }

  bool BuildSystemReport() {
    if (mc_windows) return true;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    mc_windows.reset(new NW32SYSTEM);
    mc_directX.reset(new NdxStateInfo);
    // Timing the processor waits a second: DirectX is probed meanwhile.
    bool windowsProbed = false, directXProbed = false;
    RunAlongside([&] { directXProbed = mc_directX->Initialize() && mc_directX->Probe(); },
                 [&] { windowsProbed = mc_windows->Initialize() && mc_windows->Probe(true, true); });
    if (!windowsProbed || !directXProbed) {
      SetCursor(previous);
      return false;
    }
    // Set whole: the report is longer than one formatted append takes.
    mc_report.Clear();
    SetWindowTextA(mc_report.GetItemHandle(),
                   BuildReportText(prvDateTime(), *mc_windows->Info(), prvHostFiles(), *mc_directX->Info()).c_str());
    mc_report.SetSel(0, 0);
    mc_report.LineScroll(-1000, -mc_report.GetLineCount());
    mc_close.Enable(true);
    SetCursor(previous);
    return true;
  }

  int mc_paints = 0;

 private:
  std::string prvDateTime() const {
    char date[64] = "", time[64] = "";
    GetDateFormatA(LOCALE_SYSTEM_DEFAULT, 0, nullptr, "yyyy'/'MM'/'dd", date, sizeof(date));
    GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, 0, nullptr, "HH':'mm':'ss", time, sizeof(time));
    return std::string(date) + " " + time;
  }

  // The host and its own libraries beside it ("QV*.DLL" in the host's folder, whatever the current
  // directory is).
  QvFileVersions prvHostFiles() const {
    QvFileVersions files;
    char path[MAX_PATH] = "";
    std::string version;
    if (GetWindowModuleFileNameA(mc_dialog, path, MAX_PATH) == 0) GetModuleFileNameA(nullptr, path, MAX_PATH);
    GetFileVersionString(&version, nullptr, path, kFileVersion);
    files.emplace_back("QvSystem.exe", version);
    const std::string folder = ModuleFolder(mc_system.Instance());
    std::vector<std::string> names;
    FindFiles(names, (folder + "QV*.DLL").c_str(), false, false);
    for (const std::string& name : names) {
      version.clear();
      GetFileVersionString(&version, folder.c_str(), name.c_str(), kFileVersion);
      files.emplace_back(name, version);
    }
    return files;
  }

  HWND mc_dialog;
  QvSystem& mc_system;
  std::unique_ptr<NW32SYSTEM> mc_windows;
  std::unique_ptr<NdxStateInfo> mc_directX;
  NDLGBUTTON mc_close;
  NDLGEDIT mc_report;
};

QvDialogInfo* g_infoDialog = nullptr;

}  // namespace

INT_PTR CALLBACK InfoDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      PrepareDialog(dialog, false);
      OpenDialogObject(g_infoDialog, dialog, lParam);
      return TRUE;
    case WM_PAINT:
      if (!g_infoDialog) return FALSE;
      if (g_infoDialog->mc_paints == 0) {
        ++g_infoDialog->mc_paints;
        return TRUE;  // not painted: the dialog is painted again at once
      }
      if (g_infoDialog->mc_paints == 1) {
        ++g_infoDialog->mc_paints;
        // The dialog and its notice are painted before the build keeps the dialog busy.
        RedrawWindow(dialog, nullptr, nullptr, RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (!g_infoDialog->BuildSystemReport()) {
          ShowInitFailure(dialog);
          CloseDialogObject(g_infoDialog, dialog, -1);
          return TRUE;
        }
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        CloseDialogObject(g_infoDialog, dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
