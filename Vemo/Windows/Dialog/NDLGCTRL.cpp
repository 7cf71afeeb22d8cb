/*
 * Drives the richer dialog controls by sending them window messages. Most methods fetch the
 * control through prvItem and give up when it is null; the radio group and the menu item keep
 * their own binding and checks. The list and the tab control also hold a vector that runs parallel
 * to the control's items, so the two have to change together. Tab pages are owned by NDLGTAB,
 * which destroys them in Release.
 */
#include "Windows/Dialog/NDLGCTRL.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

#include "Windows/NDiag.h"

// Overrides the base behaviour of replacing the whole text, so calls through NDLGBASE3 insert at
// the selection as well.
bool NDLGEDIT::SetText(const char* text) { return ReplaceSel(text); }

bool NDLGEDIT::ReplaceSel(const char* text) {
  HWND item = prvItem("NDLGEDIT::ReplaceSel");
  if (!item || !text) return false;
  SendMessageA(item, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
  return true;
}

bool NDLGEDIT::AppendFormat(const char* format, ...) {
  if (!format || !prvItem("NDLGEDIT::AppendFormat")) return false;
  char text[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts at the buffer size and still terminates the text.
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return SetText(text);
}

bool NDLGEDIT::Clear() {
  HWND item = prvItem("NDLGEDIT::Clear");
  // Uses SetWindowTextA directly because SetText would replace just the selection.
  return item && SetWindowTextA(item, "") != FALSE;
}

bool NDLGEDIT::SetSel(int start, int end) {
  HWND item = prvItem("NDLGEDIT::SetSel");
  if (!item) return false;
  // The edit control takes 0 and -1 as a selection of the whole text, and a start of -1 as no
  // selection.
  SendMessageA(item, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  return true;
}

int NDLGEDIT::GetLineCount() const {
  HWND item = prvItem("NDLGEDIT::GetLineCount");
  return item ? static_cast<int>(SendMessageA(item, EM_GETLINECOUNT, 0, 0)) : 0;
}

bool NDLGEDIT::LineScroll(int columns, int lines) {
  HWND item = prvItem("NDLGEDIT::LineScroll");
  if (!item) return false;
  SendMessageA(item, EM_LINESCROLL, static_cast<WPARAM>(columns), static_cast<LPARAM>(lines));
  return true;
}

bool NDLGIMAGE::SetBitmap(HBITMAP bitmap) {
  HWND item = prvItem("NDLGIMAGE::SetBitmap");
  if (!item || !bitmap) return false;
  // The control borrows the bitmap, so the caller keeps it alive while it is shown and deletes it
  // afterwards.
  SendMessageA(item, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  return true;
}

bool NDLGIMAGE::SetIcon(HICON icon) {
  HWND item = prvItem("NDLGIMAGE::SetIcon");
  if (!item || !icon) return false;
  SendMessageA(item, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  return true;
}

NDLGLIST::~NDLGLIST() {}

bool NDLGLIST::AddString(const char* text) {
  HWND item = prvItem("NDLGLIST::AddString");
  if (!item || !text) return false;
  mc_texts.push_back(text);
  // Inserting at -1 appends without sorting, which keeps list box index i equal to mc_texts[i].
  // LB_ADDSTRING would break that in a sorting list box.
  SendMessageA(item, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  return true;
}

bool NDLGLIST::Clear() {
  HWND item = prvItem("NDLGLIST::Clear");
  if (!item) return false;
  // Both copies are emptied together, or GetItemText would return texts of removed items.
  mc_texts.clear();
  SendMessageA(item, LB_RESETCONTENT, 0, 0);
  return true;
}

bool NDLGLIST::SelectString(const char* text) {
  HWND item = prvItem("NDLGLIST::SelectString");
  if (!item || !text) return false;
  return SendMessageA(item, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(text)) != LB_ERR;
}

std::string NDLGLIST::GetItemText(int index) const {
  if (!prvItem("NDLGLIST::GetItemText")) return std::string();
  if (index < 0 || index >= static_cast<int>(mc_texts.size())) return std::string();
  return mc_texts[static_cast<size_t>(index)];
}

bool NDLGSPIN::Initialize(HWND dialog, int itemId) {
  if (!NDLGBASE2::Initialize(dialog, itemId)) return false;
  SetPos(5);
  SetRange(0, 10);
  return true;
}

bool NDLGSPIN::SetPos(int position) {
  HWND item = prvItem("NDLGSPIN::SetPos");
  if (!item) return false;
  SendMessageA(item, UDM_SETPOS, 0, MAKELPARAM(position, 0));
  return true;
}

bool NDLGSPIN::SetRange(int lower, int upper) {
  HWND item = prvItem("NDLGSPIN::SetRange");
  if (!item || lower >= upper) return false;
  // The upper bound goes in the low word and the lower bound in the high word. Each is cut to 16
  // bits, although the comparison above uses the full ints.
  SendMessageA(item, UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
  return true;
}

short NDLGSPIN::GetPos() const {
  HWND item = prvItem("NDLGSPIN::GetPos");
  // The low word holds the position; the cast to short restores the sign, so 0xFFFB reads as -5.
  return item ? static_cast<short>(LOWORD(SendMessageA(item, UDM_GETPOS, 0, 0))) : 0;
}

bool NDLGRADIO::Initialize(HWND dialog) {
  if (!dialog) return false;
  mc_dialog = dialog;
  return true;
}

bool NDLGRADIO::IsInitialize() const { return mc_dialog != nullptr && !mc_ids.empty(); }

bool NDLGRADIO::AddButton(int id) {
  // Tests mc_dialog rather than IsInitialize, which stays false until the first button has been
  // added.
  if (!mc_dialog || id < 0 || Contains(id)) {
    NDIAG("NDLGRADIO::AddButton", "メンバチェック");
    return false;
  }
  mc_ids.push_back(id);
  CheckDlgButton(mc_dialog, id, BST_UNCHECKED);
  return true;
}

bool NDLGRADIO::Contains(int id) const { return std::find(mc_ids.begin(), mc_ids.end(), id) != mc_ids.end(); }

bool NDLGRADIO::Select(int id) {
  if (!IsInitialize() || !Contains(id)) {
    NDIAG("NDLGRADIO::Select", "初期化チェック");
    return false;
  }
  // The membership check comes first, so an unknown id leaves the ticks as they are instead of
  // clearing the group.
  for (int button : mc_ids) CheckDlgButton(mc_dialog, button, button == id ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

int NDLGRADIO::GetSelected() const {
  if (!IsInitialize()) return -1;
  for (int button : mc_ids) {
    if (IsDlgButtonChecked(mc_dialog, button) == BST_CHECKED) return button;
  }
  return -1;
}

NDLGTAB::~NDLGTAB() { Release(); }

bool NDLGTAB::Initialize(HWND dialog, int itemId) {
  // The up-down class is registered here too, although this control needs just the tab class.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  return NDLGBASE2::Initialize(dialog, itemId);
}

// Inserts the tab, creates its page, then records both. A failure at a later step undoes the
// earlier ones, so tab indexes and mc_tabs stay in step.
bool NDLGTAB::PushBack(const char* name, int templateId, DLGPROC procedure) {
  HWND tab = prvItem("NDLGTAB::PushBack");
  if (!tab || !name || !procedure || templateId < 0) return false;
  const int index = GetCount();
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(name);
  if (SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) < 0) {
    return false;
  }
  // The page template is taken from the module that made the dialog, which may be a DLL rather
  // than the program.
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(mc_dialog, GWLP_HINSTANCE));
  HWND page = CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), mc_dialog, procedure, 0);
  if (!page) {
    SendMessageA(tab, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    return false;
  }
  RECT tabRect, dialogRect, display;
  GetWindowRect(tab, &tabRect);
  GetWindowRect(mc_dialog, &dialogRect);
  GetClientRect(tab, &display);
  // With FALSE the message reduces the rectangle to the display area beside the tabs; its width
  // and height become the page's size.
  SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  SetWindowPos(page, nullptr, tabRect.left - dialogRect.left, tabRect.top - dialogRect.top,
               display.right - display.left, display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(page, SW_HIDE);
  try {
    // The unique_ptr owns the state until push_back has succeeded. If the vector cannot grow, the
    // state is freed and the handler removes the page and the tab.
    std::unique_ptr<NDLTABCtrlStateType> state(new NDLTABCtrlStateType());
    state->name = name;
    state->page = page;
    state->procedure = procedure;
    mc_tabs.push_back(state.get());
    state.release();
  } catch (const std::bad_alloc&) {
    DestroyWindow(page);
    SendMessageA(tab, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    return false;
  }
  // The control selects its first tab by itself without sending TCN_SELCHANGE, so the page has to
  // be shown here.
  if (index == 0) prvChangeSheet(0);
  return true;
}

bool NDLGTAB::prvChangeSheet(int index) {
  if (index < 0 || index >= GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i) ShowWindow(mc_tabs[static_cast<size_t>(i)]->page, i == index ? SW_SHOW : SW_HIDE);
  SetFocus(nullptr);
  return true;
}

bool NDLGTAB::OnNotify(const NMHDR* header) {
  HWND tab = prvItem("NDLGTAB::OnNotify");
  if (!tab || !header || header->hwndFrom != tab || header->code != static_cast<UINT>(TCN_SELCHANGE)) return false;
  // TCN_SELCHANGE arrives after the selection has moved, so TCM_GETCURSEL gives the new tab. A
  // result of -1 is refused by prvChangeSheet.
  return prvChangeSheet(static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0)));
}

NDLTABCtrlStateType* NDLGTAB::GetTabCtrlStatePtr(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return mc_tabs[static_cast<size_t>(index)];
}

void NDLGTAB::Release() {
  for (NDLTABCtrlStateType* state : mc_tabs) {
    // Windows destroys child windows along with their dialog, so a page may already be gone while
    // its state still has to be deleted.
    if (IsWindow(state->page)) DestroyWindow(state->page);
    delete state;
  }
  mc_tabs.clear();
  // With the binding cleared a second call finds nothing to do, as when the destructor follows an
  // explicit Release.
  mc_dialog = nullptr;
  mc_itemId = -1;
}

bool NMenuItemCtrl::Initialize(HWND window, int commandId) {
  // A failed call also drops an earlier binding, since the menu and the id are reset together.
  mc_menu = window && commandId >= 0 ? GetMenu(window) : nullptr;
  mc_commandId = mc_menu ? commandId : -1;
  return mc_menu != nullptr;
}

bool NMenuItemCtrl::Enable(bool enable) {
  if (!mc_menu) return false;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE;
  // The current state is read first so that flags such as the check mark survive the write below.
  if (!GetMenuItemInfoA(mc_menu, static_cast<UINT>(mc_commandId), FALSE, &info)) return false;
  if (enable) {
    info.fState &= ~static_cast<UINT>(MFS_DISABLED | MFS_GRAYED);
  } else {
    info.fState |= MFS_DISABLED | MFS_GRAYED;
  }
  return SetMenuItemInfoA(mc_menu, static_cast<UINT>(mc_commandId), FALSE, &info) != FALSE;
}
