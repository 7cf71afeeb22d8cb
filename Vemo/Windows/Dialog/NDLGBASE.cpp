/*
 * Binds objects to dialog controls and forwards simple operations to the Windows API. A control's
 * window is not stored: prvItem looks it up by dialog and id on each call, after the IsInitialize
 * check. Initialize therefore has to come first.
 */
#include "Windows/Dialog/NDLGBASE.h"

#include "Windows/NDiag.h"

namespace {
const char kInitCheck[] = "初期化チェック";
}  // namespace

bool NDLGBASE::prvEnable(int itemId, bool enable) {
  if (!IsInitialize()) {
    NDIAG("NDLGBASE::prvEnable", kInitCheck);
    return false;
  }
  EnableWindow(GetDlgItem(mc_dialog, itemId), enable ? TRUE : FALSE);
  return true;
}

bool NDLGBASE2::IsInitialize() const { return mc_dialog != nullptr && mc_itemId >= 0; }

bool NDLGBASE2::Initialize(HWND dialog, int itemId) {
  if (!dialog) {
    NDIAG("NDLGBASE2::Initialize", "メンバチェック");
    return false;
  }
  // A negative item id is stored and still returns true, but IsInitialize then stays false.
  mc_dialog = dialog;
  mc_itemId = itemId;
  return true;
}

HWND NDLGBASE2::prvItem(const char* where) const {
  if (!IsInitialize()) {
    NDIAG(where, kInitCheck);
    return nullptr;
  }
  // Also null when the dialog has no such item, so callers test the handle and not just the
  // binding.
  return GetDlgItem(mc_dialog, mc_itemId);
}

HWND NDLGBASE2::GetItemHandle() const { return prvItem("NDLGBASE2::GetItemHandle"); }

bool NDLGBASE2::Show(bool show) {
  HWND item = prvItem("NDLGBASE2::Show");
  if (!item) return false;
  ShowWindow(item, show ? SW_SHOW : SW_HIDE);
  return true;
}

bool NDLGBASE3::SetText(const char* text) {
  HWND item = prvItem("NDLGBASE3::SetText");
  if (!item || !text) return false;
  return SetWindowTextA(item, text) != FALSE;
}

bool NDLGCHECK::SetCheck(bool check) {
  if (!prvItem("NDLGCHECK::SetCheck")) return false;
  return CheckDlgButton(mc_dialog, mc_itemId, check ? BST_CHECKED : BST_UNCHECKED) != FALSE;
}

bool NDLGCHECK::IsChecked() const {
  if (!prvItem("NDLGCHECK::IsChecked")) return false;
  // Nonzero includes the indeterminate state of a three-state box.
  return IsDlgButtonChecked(mc_dialog, mc_itemId) != 0;
}
