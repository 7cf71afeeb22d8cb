// The launcher's key help and the system report are columns joined by tabs: with the dialogs' font and
// the host's tab stops, every row's last column starts at one x.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "QvDialogs.h"
#include "QvReport.h"
#include "QvResource.h"

namespace {

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The x at which each row's text after its last tab starts, for the rows holding mark after a tab.
std::set<int> ColumnStarts(int dialogId, int editId, const std::string& text, const std::string& mark,
                           std::string* rowsSeen) {
  HMODULE host = LoadLibraryExA(QV_DIST_DIR "/QvSystem.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HWND dialog = host ? CreateDialogParamA(host, MAKEINTRESOURCEA(dialogId), nullptr, QuietDialogProc, 0) : nullptr;
  std::set<int> starts;
  if (!dialog) return starts;
  SetColumnTabStops(dialog, editId);
  HWND edit = GetDlgItem(dialog, editId);
  SetWindowTextA(edit, text.c_str());
  size_t row = 0;
  while (row < text.size()) {
    const size_t end = text.find("\r\n", row);
    const std::string line = text.substr(row, end - row);
    const size_t at = line.rfind("\t" + mark);
    if (at != std::string::npos) {
      // The edit counts characters, not the Shift-JIS bytes.
      const std::string before = text.substr(0, row + at + 1);
      const int index = MultiByteToWideChar(932, 0, before.c_str(), int(before.size()), nullptr, 0);
      const int x = short(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, index, 0)));
      starts.insert(x);
      *rowsSeen += std::to_string(x) + ": " + line + "\n";
    }
    if (end == std::string::npos) break;
    row = end + 2;
  }
  DestroyWindow(dialog);
  FreeLibrary(host);
  return starts;
}

}  // namespace

TEST(Columns, TheKeyHelpMarksStandInOneColumn) {
  for (bool marks : {true, false}) {
    std::string rows;
    const std::set<int> starts = ColumnStarts(IDD_MAIN, IDC_KEY_HELP, KeyHelpText(marks, marks), marks ? "○" : "", &rows);
    EXPECT_EQ(starts.size(), 1u) << rows;
  }
}

// Every row of a full report: all drive letters, every host library, both graphics interfaces.
TEST(Columns, TheReportValuesStandInOneColumn) {
  NW32SystemInfo windows;
  for (char letter = 'a'; letter <= 'z'; ++letter) windows.drives.push_back({std::string(1, letter) + ":/", "ハードディスクドライブ"});
  NdxSIStateInfoType directX;
  directX.graphics.reset(new NdxSIGraphicsType);
  directX.graphics->directDrawCreated = true;
  directX.graphics->direct3DCreated = true;
  QvFileVersions files = {{"QvSystem.exe", "1.0.0"}};
  for (const char* name : {"QvGMCD.dll", "QvGServer.dll", "QvIptCfg.dll", "QvLogo.dll", "QvRes.dll", "QvSockC.dll"})
    files.push_back({name, "1.0.0"});
  const std::string report = BuildReportText("2026/12/15 12:00:00", windows, files, directX);
  std::string rows;
  const std::set<int> starts = ColumnStarts(IDD_INFO, IDC_REPORT, report, ":", &rows);
  EXPECT_EQ(starts.size(), 1u) << rows;
  EXPECT_GE(std::count(rows.begin(), rows.end(), '\n'), 50) << rows;
}
