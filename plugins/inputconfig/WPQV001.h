#pragma once
// The input-configuration plug-in: reads the key table that the game module publishes in named shared
// memory, lets the user capture a key and a pad input for every action in a tabbed dialog, and writes
// the codes back in place when the user confirms.
#include <windows.h>

#include <string>
#include <vector>

#include "KeyConfig.h"

// One tab of the dialog per group of the record.
using KeyConfigTabData = KeyConfigGroup;

struct KeyConfigData {
  std::string title;
  std::vector<KeyConfigTabData> tabs;
};

class WPQV001 {
 public:
  explicit WPQV001(HINSTANCE instance) : mc_instance(instance) {}
  virtual ~WPQV001() {}

  // Reads the record and shows the dialog owned by parent. True when both succeeded (OK and Cancel both
  // end the dialog normally); false, with no dialog, when the record is missing or malformed.
  bool Run(HWND parent);

 private:
  bool prvLoadMapFile();
  static void stprvUpdateKeyData();
  static bool stprvUpdateFileMapData();
  static void stprvInitPage(HWND page);
  static INT_PTR CALLBACK stprvMainDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK stprvPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK stprvEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK stprvCaptureTimerProc(HWND edit, UINT message, UINT_PTR id, DWORD time);

  HINSTANCE mc_instance;
};
