// Every dialog that the deliverables ship, made from its template with the fonts of this prefix: each
// static text and button label fits its control, and so does the about box's web link.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace {

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  return children;
}

// The room a control gives its label, or -1 when it shows no label: statics of a text style, and
// buttons less their check mark or frame.
int LabelRoom(HWND control, int clientWidth, bool* wraps) {
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  const std::string cls = ClassOf(control);
  *wraps = false;
  if (cls == "Static") {
    const LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
      return -1;
    *wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    return clientWidth;
  }
  if (cls != "Button") return -1;
  const LONG type = style & BS_TYPEMASK;
  const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                   type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
  if (box && !(style & BS_PUSHLIKE)) return clientWidth - GetSystemMetrics(SM_CXMENUCHECK) - 4;
  if (type == BS_GROUPBOX) return clientWidth - 16;
  return clientWidth - 4 * GetSystemMetrics(SM_CXEDGE);
}

// What does not fit, as "dialog id: text (needed > room)" lines.
std::vector<std::string> Misfits(HWND dialog, const std::string& where) {
  std::vector<std::string> misfits;
  for (HWND control : Children(dialog)) {
    const std::string text = TextOf(control);
    if (text.empty()) continue;
    RECT client;
    GetClientRect(control, &client);
    bool wraps = false;
    const int room = LabelRoom(control, client.right, &wraps);
    if (room < 0) continue;
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT need = {0, 0, room, 0};
    DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    if (need.right > room || need.bottom > client.bottom) {
      misfits.push_back(where + " " + std::to_string(GetDlgCtrlID(control)) + ": \"" + text + "\" needs " +
                        std::to_string(need.right) + " x " + std::to_string(need.bottom) + ", has " +
                        std::to_string(room) + " x " + std::to_string(client.bottom));
    }
  }
  return misfits;
}

struct Templates {
  HMODULE module;
  std::vector<LPCSTR> ids;
};

BOOL CALLBACK CollectDialog(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  reinterpret_cast<Templates*>(found)->ids.push_back(IS_INTRESOURCE(name) ? name : nullptr);
  return TRUE;
}

// Makes every dialog of the file from its template, under a hidden owner (pages need a parent).
std::vector<std::string> CheckFile(const std::string& file, HWND owner) {
  std::vector<std::string> misfits;
  Templates found{LoadLibraryExA((std::string(QV_DIST_DIR "/") + file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE),
                  {}};
  if (!found.module) return {file + ": cannot be loaded"};
  EnumResourceNamesA(found.module, RT_DIALOG, CollectDialog, reinterpret_cast<LONG_PTR>(&found));
  if (found.ids.empty()) misfits.push_back(file + ": no dialogs");
  for (LPCSTR id : found.ids) {
    const std::string where = file + " " + std::to_string(reinterpret_cast<uintptr_t>(id));
    HRSRC resource = id ? FindResourceA(found.module, id, RT_DIALOG) : nullptr;
    const void* data = resource ? LockResource(LoadResource(found.module, resource)) : nullptr;
    HWND dialog = data ? CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                                    static_cast<LPCDLGTEMPLATEA>(data), owner, QuietDialogProc, 0)
                       : nullptr;
    if (!dialog) {
      misfits.push_back(where + ": cannot be made");
      continue;
    }
    const std::vector<std::string> more = Misfits(dialog, where);
    misfits.insert(misfits.end(), more.begin(), more.end());
    DestroyWindow(dialog);
  }
  FreeLibrary(found.module);
  return misfits;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

}  // namespace

TEST(DialogTexts, EveryLabelFitsItsControl) {
  InitCommonControls();
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(owner, nullptr);
  for (const char* file : {"QvSystem.exe", "QvIptCfg.dll", "plugins/Korvamo/Korvamo.qvd"}) {
    const std::vector<std::string> misfits = CheckFile(file, owner);
    EXPECT_TRUE(misfits.empty()) << Lines(misfits);
  }
  DestroyWindow(owner);
}

// The web link of the about box and the empty dialog is drawn in its own font, from the host's
// string 3.
TEST(DialogTexts, TheWebLinkFitsItsControl) {
  HMODULE host = LoadLibraryExA(QV_DIST_DIR "/QvSystem.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(host, nullptr);
  char page[129] = "";
  ASSERT_GT(LoadStringA(host, 3, page, sizeof page), 0);
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontA(14, 0, 0, 0, 0, FALSE, TRUE, FALSE, SHIFTJIS_CHARSET, 0, 0, 2, 48, "Times New Roman");
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32A(dc, page, lstrlenA(page), &size);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  for (int dialogId : {106, 123}) {  // the empty dialog and the about box
    HWND dialog = CreateDialogParamA(host, MAKEINTRESOURCEA(dialogId), nullptr, QuietDialogProc, 0);
    ASSERT_NE(dialog, nullptr) << dialogId;
    RECT link;
    GetClientRect(GetDlgItem(dialog, 1000), &link);
    EXPECT_LE(size.cx, link.right) << dialogId << ": " << page;
    DestroyWindow(dialog);
  }
  FreeLibrary(host);
}

// The launcher shows the module's picture at its real size inside the etched frame around it.
TEST(DialogTexts, TheLauncherPictureFitsItsFrame) {
  HMODULE host = LoadLibraryExA(QV_DIST_DIR "/QvSystem.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMODULE module = LoadLibraryExA(QV_DIST_DIR "/plugins/Korvamo/Korvamo.qvd", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(module, nullptr);
  HWND dialog = CreateDialogParamA(host, MAKEINTRESOURCEA(107), nullptr, QuietDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HANDLE picture = LoadImageA(module, "TOPIMG", IMAGE_BITMAP, 0, 0, 0);
  ASSERT_NE(picture, nullptr);
  HWND control = GetDlgItem(dialog, 1017);
  SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  RECT shown;
  GetWindowRect(control, &shown);
  // The frame is the etched static that holds the picture's top left corner; its lines are 2 pixels.
  bool inside = false;
  for (HWND c : Children(dialog)) {
    RECT frame;
    GetWindowRect(c, &frame);
    if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) != SS_ETCHEDFRAME || !PtInRect(&frame, {shown.left, shown.top}))
      continue;
    InflateRect(&frame, -2, -2);
    inside = shown.left >= frame.left && shown.top >= frame.top && shown.right <= frame.right &&
             shown.bottom <= frame.bottom;
    EXPECT_TRUE(inside) << "picture " << shown.left << "," << shown.top << " - " << shown.right << "," << shown.bottom
                        << " frame " << frame.left << "," << frame.top << " - " << frame.right << "," << frame.bottom;
  }
  EXPECT_TRUE(inside);
  DestroyWindow(dialog);
  DeleteObject(picture);
  FreeLibrary(module);
  FreeLibrary(host);
}
