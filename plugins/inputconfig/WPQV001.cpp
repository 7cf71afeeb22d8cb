/*
 * Runs one modal configuration session: a shared-memory record is parsed into g_model, shown as
 * tab pages, and its codes are written back on OK. A field that gains the focus starts a timer;
 * its ticks poll the keyboard or the pads, and a hit is sent to the page, which stores the code in
 * the field and takes the focus back, stopping the timer. Until OK, captured codes live in the
 * fields' user words alone. The window procedures are static and share the globals, so g_model
 * must be loaded before the dialog opens.
 */
#include "WPQV001.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>

#include "DirectX/Input/NdxInput.h"
#include "FocusEditColor.h"
#include "Format/dll/NDllCtrl.h"
#include "IptCfgIds.h"
#include "KeyCapture.h"
#include "KeyConfigPage.h"
#include "KeyNameTable.h"
#include "NFileMap/NFileMapClient.h"
#include "Windows/NWinUtil.h"

// One index names the same row in all three tables. 1035 is also the title's id in the main
// dialog, which does not clash because control ids are per dialog.
const int32_t KeyConfigPage::kKeyboardIds[kKeyConfigPageRows] = {1052, 1009, 1010, 1011, 1012, 1013, 1014, 1015,
                                                                  1027, 1028, 1029, 1030, 1031, 1032, 1034, 1035};
const int32_t KeyConfigPage::kLabelIds[kKeyConfigPageRows] = {1004, 1016, 1017, 1018, 1019, 1020, 1021, 1022,
                                                               1023, 1024, 1025, 1026, 1033, 1053, 1054, 1055};
const int32_t KeyConfigPage::kPadIds[kKeyConfigPageRows] = {1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043,
                                                             1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051};

namespace {
enum { kCaptureMessage = WM_USER + 1, kCaptureIntervalMs = 15 };

struct EditInfo {
  HWND page = nullptr;  // also the id of the field's capture timer
  uint8_t isPad = 0;
  // Set while the field captures; it decides whether painting shows the pulsing fill or the name.
  uint8_t focused = 0;
};

// The dialog runs once at a time on the caller's thread; its window procedures reach the run's state here.
HINSTANCE g_instance = nullptr;
std::string g_mappingName;
KeyConfigData g_model;
NDLGTAB g_tab;
NDLGSTATIC g_title;
FocusEditColor g_focusColor;
std::map<int32_t, const char*> g_codeNames;
std::map<HWND, EditInfo> g_edits;
// Owns the pages. Being ordered by handle, it says nothing about tab order.
std::map<HWND, KeyConfigPage*> g_pages;
NdxInput* g_input = nullptr;
// The procedure the edits had before stprvEditProc replaced it, read from the first edit and used
// for all.
WNDPROC g_editClassProc = nullptr;

// The high bit means down now; the low bit, a press since an earlier call, is masked out.
bool prvIsKeyHeld(int32_t virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// Shows the name of code in the field and keeps the code; a code without a name shows nothing and keeps 0.
void prvShowBinding(NDLGEDIT& edit, int32_t code) {
  const auto name = g_codeNames.find(code);
  edit.Clear();
  if (name == g_codeNames.end()) {
    // On OK this 0 is what goes back to the record, even if it held an unknown code.
    edit.SetUserWord(0);
    return;
  }
  edit.ReplaceSel(name->second);
  edit.SetUserWord(code);
}

int32_t prvCapturePad() {
  if (!g_input) return 0;
  g_input->Update();
  const int32_t count = std::min<int32_t>(g_input->GetPadCount(), 8);
  NdxiJoyStateType states[8];
  const NdxiJoyStateType* pads[8] = {};
  for (int32_t i = 0; i < count; ++i) {
    // A pad whose state cannot be copied keeps a null pointer, so FindPadCode skips it and its
    // unset state is not read.
    if (g_input->CopyPadState(i, &states[i])) pads[i] = &states[i];
  }
  return FindPadCode(pads, std::max(count, 0));
}

void prvReleaseInput() {
  if (!g_input) return;
  g_input->Release();
  delete g_input;
  g_input = nullptr;
}
}  // namespace

bool WPQV001::Run(HWND parent) {
  g_instance = mc_instance;
  try {
    if (!prvLoadMapFile()) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Both buttons end the dialog with 0, so Cancel also returns true; running out of memory during
  // set-up ends it with -1.
  return DialogBoxParamA(mc_instance, MAKEINTRESOURCEA(IDD_IPTCFG_MAIN), parent, stprvMainDlgProc, 0) == 0;
}

bool WPQV001::prvLoadMapFile() {
  g_model = KeyConfigData();  // every run starts from the record alone
  char name[64] = "";
  if (LoadStringA(mc_instance, IDS_MAPPING_NAME, name, sizeof(name)) <= 0) return false;
  g_mappingName = name;
  NFileMapClient client;
  // The record carries no length: the view's real size bounds every text and count read from it.
  return client.Initialize(name) && ParseKeyConfigRecord(client.GetView(), client.GetSize(), g_model.title, g_model.tabs);
}

void WPQV001::stprvUpdateKeyData() {
  for (size_t i = 0; i < g_model.tabs.size(); ++i) {
    const NDLTABCtrlStateType* state = g_tab.GetTabCtrlStatePtr(static_cast<int>(i));
    const auto found = state ? g_pages.find(state->page) : g_pages.end();
    // A tab without a page keeps the codes it was loaded with.
    if (found == g_pages.end()) continue;
    KeyConfigTabData& tab = g_model.tabs[i];
    // A group of 20 entries has only its first 16 updated here; the other four keep their loaded
    // codes.
    for (int32_t k = 0; k < tab.count && k < kKeyConfigPageRows; ++k) {
      tab.entries[k].keyboard = found->second->keyboard[k].GetUserWord();
      tab.entries[k].controller = found->second->pad[k].GetUserWord();
    }
  }
}

bool WPQV001::stprvUpdateFileMapData() {
  NFileMapClient client;
  return client.Initialize(g_mappingName.c_str()) &&
         WriteKeyConfigRecordCodes(client.GetView(), client.GetSize(), g_model.tabs);
}

void WPQV001::stprvInitPage(HWND window) {
  std::unique_ptr<KeyConfigPage> page(new KeyConfigPage);
  for (int r = 0; r < kKeyConfigPageRows; ++r) {
    page->labels[r].Initialize(window, KeyConfigPage::kLabelIds[r]);
    page->keyboard[r].Initialize(window, KeyConfigPage::kKeyboardIds[r]);
    page->pad[r].Initialize(window, KeyConfigPage::kPadIds[r]);
  }
  for (int r = 0; r < kKeyConfigPageRows; ++r) {
    page->keyboard[r].Clear();
    page->pad[r].Clear();
    g_edits[page->keyboard[r].GetItemHandle()] = {window, 0, 0};
    g_edits[page->pad[r].GetItemHandle()] = {window, 1, 0};
  }
  // Pages are made in tab order, so the pages made so far tell which group this one shows.
  const size_t index = g_pages.size();
  // This relies on the page not being in g_pages yet: the third page finds two there and takes
  // group 2, counting from 0.
  const KeyConfigTabData* tab = index < g_model.tabs.size() ? &g_model.tabs[index] : nullptr;
  for (int r = 0; r < kKeyConfigPageRows; ++r) {
    // A group of 5 entries leaves rows 5 to 15 disabled; with no group, every row is.
    if (!tab || r >= tab->count) {
      page->keyboard[r].Enable(false);
      page->pad[r].Enable(false);
      continue;
    }
    page->labels[r].SetText(tab->entries[r].name.c_str());
    prvShowBinding(page->keyboard[r], tab->entries[r].keyboard);
    prvShowBinding(page->pad[r], tab->entries[r].controller);
  }
  KeyConfigPage* kept = page.get();
  // The map takes over ownership here; an allocation failing earlier in this function leaves the
  // page to the unique_ptr.
  g_pages[window] = page.release();
  for (int r = 0; r < kKeyConfigPageRows; ++r) {
    for (HWND edit : {kept->keyboard[r].GetItemHandle(), kept->pad[r].GetItemHandle()}) {
      // Read once, before the first edit is replaced: reading it from an edit already replaced
      // would yield stprvEditProc, which would then call itself without end.
      if (!g_editClassProc) g_editClassProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(stprvEditProc));
    }
  }
}

INT_PTR CALLBACK WPQV001::stprvMainDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      try {
        std::string version;
        GetWindowModuleVersionString(&version, dialog, 7);
        SetWindowTextA(dialog, (std::string("インプットコンフィグ") + " Version " + version).c_str());
        HICON icon = LoadIconA(g_instance, MAKEINTRESOURCEA(IDI_IPTCFG));
        SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        CloseInputMethod(dialog);
        g_pages.clear();
        g_edits.clear();
        g_codeNames.clear();
        // Without pad input the dialog still works for keys, since prvCapturePad then finds
        // nothing.
        g_input = new (std::nothrow) NdxInput(20, 4);
        if (g_input) {
          g_input->Initialize(dialog);
          g_input->SetScreenSize(0, 0);
        }
        const int32_t* codes = KeyNameTableCodes();
        const char* const* names = KeyNameTableNames();
        // Needed before the tabs are added, as each page looks up its names while it initialises.
        // The closing 0 is not added, so an unbound field stays blank.
        for (int32_t i = 0; codes[i] != 0; ++i) g_codeNames.emplace(codes[i], names[i]);
        g_title.Initialize(dialog, IDC_IPTCFG_TITLE);
        g_title.SetText(g_model.title.c_str());
        g_tab.Initialize(dialog, IDC_IPTCFG_TAB);
        for (const KeyConfigTabData& tab : g_model.tabs) g_tab.PushBack(tab.name.c_str(), IDD_IPTCFG_PAGE, stprvPageDlgProc);
      } catch (const std::bad_alloc&) {
        EndDialog(dialog, -1);
      }
      // The dialog is left only through its two buttons.
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      SetFocus(nullptr);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_IPTCFG_OK) {
        // The fields must be read into g_model before the write, and while the pages still exist,
        // as WM_DESTROY deletes them.
        stprvUpdateKeyData();
        stprvUpdateFileMapData();
        EndDialog(dialog, 0);
      } else if (LOWORD(wParam) == IDC_IPTCFG_CANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_NOTIFY:
      g_tab.OnNotify(reinterpret_cast<const NMHDR*>(lParam));
      return TRUE;
    case WM_DESTROY:
      g_tab.Release();
      // A page that handled its own WM_DESTROY has already left g_pages, so no page is deleted
      // twice; one destroyed later finds nothing to delete.
      for (auto& page : g_pages) delete page.second;
      g_pages.clear();
      g_edits.clear();
      prvReleaseInput();
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK WPQV001::stprvPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      try {
        stprvInitPage(page);
      } catch (const std::bad_alloc&) {
        // The page stays empty; its fields capture nothing.
      }
      return TRUE;
    case kCaptureMessage: {
      const auto found = g_pages.find(page);
      const auto name = g_codeNames.find(static_cast<int32_t>(lParam));
      if (found == g_pages.end() || name == g_codeNames.end()) return 0;
      const HWND edit = reinterpret_cast<HWND>(wParam);
      for (int r = 0; r < kKeyConfigPageRows; ++r) {
        for (NDLGEDIT* field : {&found->second->keyboard[r], &found->second->pad[r]}) {
          if (field->GetItemHandle() == edit) prvShowBinding(*field, name->first);
        }
      }
      // The field has its binding: the page takes the focus back, which ends the capture.
      SetFocus(page);
      return 0;
    }
    case WM_SETFOCUS:
      return TRUE;  // the page keeps the focus itself rather than handing it to its first field
    case WM_DESTROY: {
      const auto found = g_pages.find(page);
      if (found != g_pages.end()) {
        delete found->second;
        g_pages.erase(found);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

LRESULT CALLBACK WPQV001::stprvEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto info = g_edits.find(edit);
  const bool known = info != g_edits.end();
  switch (message) {
    case WM_SETFOCUS:
      if (!known) break;
      // One colour object serves all fields because one window has the focus at a time; Init
      // restarts the pulse.
      g_focusColor.Init(info->second.isPad != 0);
      info->second.focused = 1;
      // Timer ids are per window, so fields of one page can share the page's handle; KillTimer
      // must get the same pair.
      SetTimer(edit, reinterpret_cast<UINT_PTR>(info->second.page), kCaptureIntervalMs, stprvCaptureTimerProc);
      InvalidateRect(edit, nullptr, TRUE);
      return 0;  // not passed on: a capturing field shows no caret
    case WM_KILLFOCUS:
      if (!known) break;
      // Cleared before the repaint so that the name shows again instead of the fill.
      info->second.focused = 0;
      KillTimer(edit, reinterpret_cast<UINT_PTR>(info->second.page));
      InvalidateRect(edit, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      if (!known || !info->second.focused) break;
      {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(edit, &paint);
        RECT client;
        GetClientRect(edit, &client);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(g_focusColor.GetColor()));
        if (brush) {
          FillRect(dc, &client, brush);
          DeleteObject(brush);
        }
        EndPaint(edit, &paint);
      }
      return 0;
    case WM_SETCURSOR:
      SetCursor(LoadCursor(nullptr, IDC_CROSS));
      return TRUE;
    case WM_CHAR:
      return 0;  // the fields capture; nothing is typed
    default:
      break;
  }
  return CallWindowProcA(g_editClassProc, edit, message, wParam, lParam);
}

void CALLBACK WPQV001::stprvCaptureTimerProc(HWND edit, UINT, UINT_PTR, DWORD) {
  const auto info = g_edits.find(edit);
  if (info != g_edits.end()) {
    const int32_t code = info->second.isPad ? prvCapturePad() : FindHeldKeyCode(prvIsKeyHeld);
    // SendMessageA returns after the page has stored the code and moved the focus, so the timer is
    // already stopped and the repaint below shows the name.
    if (code != 0) SendMessageA(info->second.page, kCaptureMessage, reinterpret_cast<WPARAM>(edit), code);
  }
  g_focusColor.Step();
  InvalidateRect(edit, nullptr, TRUE);
}
