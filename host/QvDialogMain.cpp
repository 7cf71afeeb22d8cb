// The launcher dialog: the list of found game modules and the selected one's picture, texts, keys and
// icons, with commands to run it, open its manual, the settings, the system report and the about box.
#include <windows.h>
#include <shellapi.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Format/dll/NDllCtrl.h"
#include "QvDialogs.h"
#include "QvResLibrary.h"
#include "QvResource.h"
#include "QvSystem.h"
#include "QvVersion.h"
#include "Util/NString.h"
#include "Windows/NDCBITMAP.h"

namespace {

// Edition codes a module lists in its SpecialBuild value, each shown as the resource library's icon
// "IDI_ICON_" + code.
const char* const kEditionCodes[] = {"WIN95", "WIN98", "WINME", "WIN2K", "WINXP", "DX7",  "DX8",
                                     "DX9",   "PAD",   "KEY",   "MOUSE", "NET",   "SAVE", "FULL"};

class QvDialogMain {
 public:
  QvDialogMain(HWND dialog, QvSystem& system) : mc_dialog(dialog), mc_system(system) {}
  ~QvDialogMain() { prvReleasePictures(); }

  bool Initialize();
  bool UpdateGameInfo();
  void UpdateExitLabel();
  bool OnCommand(WORD id, WORD code);
  int RunFlag() const { return mc_runFlag; }

 private:
  std::string prvSelectedKey() const;
  std::string prvItemText(LRESULT index) const;
  void prvSetEdit(int id, const std::string& text);
  void prvShowIcons(const std::vector<std::string>& codes);
  void prvEnableManual(bool enable);
  void prvReleasePictures();

  HWND mc_dialog;
  QvSystem& mc_system;
  std::map<std::string, std::string> mc_icons;
  const std::string* mc_manual = nullptr;
  NDCBITMAP mc_defaultPicture;
  HBITMAP mc_modulePicture = nullptr;
  std::vector<HICON> mc_shownIcons;
  int mc_runFlag = -1;
  bool mc_checkExit = false;
};

QvDialogMain* g_mainDialog = nullptr;

bool QvDialogMain::Initialize() {
  for (const char* code : kEditionCodes) mc_icons[code] = std::string("IDI_ICON_") + code;

  HWND list = GetDlgItem(mc_dialog, IDC_GAME_LIST);
  if (!list) return false;
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const auto& game : mc_system.Games()) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(game.first.c_str()));
  }
  // The remembered module by its whole key, letter case included: the list box's own searches match
  // prefixes and ignore case, so they could pick "Game" for "game".
  LRESULT index = 0;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (prvItemText(i) == mc_system.SelectedKey()) index = i;
  }
  SendMessageA(list, LB_SETCURSEL, index, 0);

  NDllCtrl resources;
  if (!resources.Initialize(nullptr, ResLibraryPath(mc_system.Instance()).c_str())) return false;
  if (!LoadNcmpPicture(mc_defaultPicture, mc_dialog, resources.Module(), "NCMP_DEFBMP")) return false;

  SetDlgItemTextA(mc_dialog, IDC_KEY_HELP, "");
  prvEnableManual(false);
  UpdateExitLabel();
  return true;
}

std::string QvDialogMain::prvSelectedKey() const {
  const LRESULT index = SendDlgItemMessageA(mc_dialog, IDC_GAME_LIST, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? std::string() : prvItemText(index);
}

std::string QvDialogMain::prvItemText(LRESULT index) const {
  HWND list = GetDlgItem(mc_dialog, IDC_GAME_LIST);
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return std::string();
  std::vector<char> text(static_cast<size_t>(length) + 1);
  SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

void QvDialogMain::prvSetEdit(int id, const std::string& text) {
  HWND edit = GetDlgItem(mc_dialog, id);
  SetWindowTextA(edit, "");
  SetWindowTextA(edit, text.c_str());
  SendMessageA(edit, EM_SETSEL, 0, 0);
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

void QvDialogMain::prvEnableManual(bool enable) {
  EnableWindow(GetDlgItem(mc_dialog, IDC_MANUAL), enable);
  EnableMenuItem(GetMenu(mc_dialog), IDM_MANUAL, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void QvDialogMain::prvReleasePictures() {
  if (mc_modulePicture) DeleteObject(mc_modulePicture);
  mc_modulePicture = nullptr;
  for (HICON icon : mc_shownIcons) DestroyIcon(icon);
  mc_shownIcons.clear();
}

bool QvDialogMain::UpdateGameInfo() {
  const QvModuleEntry* entry = mc_system.Find(prvSelectedKey());
  if (!entry) return false;
  NDllCtrl module;
  if (!module.Initialize(nullptr, entry->modulePath.c_str())) return false;

  HBITMAP picture = LoadBitmapA(module.Module(), "TOPIMG");
  SendDlgItemMessageA(mc_dialog, IDC_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(picture ? picture : mc_defaultPicture.Handle()));
  prvReleasePictures();
  mc_modulePicture = picture;

  std::string keys = "　F1\t\t画面モード切替\t\t";
  keys += module.GetProcAddress("DLL_EX_ChangeDevice") ? "○" : "×";
  keys += "\r\n　Print Screen\tスクリーンショット\t\t";
  keys += module.GetProcAddress("DLL_EX_ScreenShot") ? "○" : "×";
  keys += "\r\n　ALT + Q\t\t強制終了\t\t\t○";
  SetDlgItemTextA(mc_dialog, IDC_KEY_HELP, keys.c_str());

  std::string values[kVersionValueCount];
  for (unsigned i : {kProductName, kFileVersion, kLegalCopyright, kComments, kSpecialBuild}) {
    GetVersionString(values[i], nullptr, entry->modulePath.c_str(), i);
  }
  for (unsigned i : {kProductName, kFileVersion, kLegalCopyright}) ReplaceAll(values[i], "\r\n", " ");
  std::string codes = values[kSpecialBuild];
  ReplaceAll(codes, "\r\n", "");
  ReplaceAll(codes, " ", "");
  std::vector<std::string> codeList;
  SplitString(codeList, codes.c_str(), ',');

  prvSetEdit(IDC_PRODUCT_NAME, values[kProductName]);
  prvSetEdit(IDC_FILE_VERSION, "Version " + values[kFileVersion]);
  prvSetEdit(IDC_COPYRIGHT, values[kLegalCopyright]);
  prvSetEdit(IDC_COMMENTS, values[kComments]);

  mc_manual = entry->manualPath.empty() ? nullptr : &entry->manualPath;
  prvEnableManual(mc_manual != nullptr);
  prvShowIcons(codeList);
  return true;
}

void QvDialogMain::prvShowIcons(const std::vector<std::string>& codes) {
  NDllCtrl resources;
  resources.Initialize(nullptr, ResLibraryPath(mc_system.Instance()).c_str());
  size_t next = 0;
  for (int id = IDC_ICON_FIRST; id <= IDC_ICON_LAST; ++id) {
    HWND slot = GetDlgItem(mc_dialog, id);
    HICON icon = nullptr;
    while (!icon && next < codes.size()) {
      auto known = mc_icons.find(codes[next++]);
      if (known == mc_icons.end()) continue;
      // A copy of our own: the library is unloaded below.
      if (HICON shared = LoadIconA(resources.Module(), known->second.c_str())) icon = CopyIcon(shared);
    }
    if (icon) mc_shownIcons.push_back(icon);
    SendMessageA(slot, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    ShowWindow(slot, icon ? SW_SHOW : SW_HIDE);
  }
}

void QvDialogMain::UpdateExitLabel() {
  mc_checkExit = mc_system.GetSetting("System", "CheckExit") != 0;
  const std::string label = mc_checkExit ? "終了(&X)..." : "終了(&X)";
  SetDlgItemTextA(mc_dialog, IDCANCEL, label.c_str());
  const std::string item = label + "\tCtrl+X";
  ModifyMenuA(GetMenu(mc_dialog), IDM_EXIT, MF_BYCOMMAND | MF_STRING, IDM_EXIT, item.c_str());
  DrawMenuBar(mc_dialog);
}

bool QvDialogMain::OnCommand(WORD id, WORD code) {
  HINSTANCE instance = mc_system.Instance();
  const LPARAM system = reinterpret_cast<LPARAM>(&mc_system);
  switch (id) {
    case IDOK:
    case IDM_RUN:
    case IDK_RUN:
      mc_system.SetSelected(prvSelectedKey().c_str());
      mc_runFlag = 1;
      DestroyWindow(mc_dialog);
      return true;
    case IDCANCEL:
    case IDM_EXIT:
    case IDK_EXIT:
      if (mc_checkExit && MessageBoxA(mc_dialog, "終了しますか？", "Exit QvSystem", MB_YESNO) != IDYES) return true;
      mc_runFlag = 0;
      DestroyWindow(mc_dialog);
      return true;
    case IDC_INFO:
    case IDM_INFO:
    case IDK_INFO:
      DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_INFO), mc_dialog, InfoDialogProc, system);
      SetFocus(mc_dialog);
      return true;
    case IDC_OPTION:
    case IDM_OPTION:
    case IDK_OPTION:
      DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_OPTION), mc_dialog, OptionDialogProc, system);
      SetFocus(mc_dialog);
      UpdateExitLabel();
      return true;
    case IDM_ABOUT:
      DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), mc_dialog, AboutDialogProc, system);
      SetFocus(mc_dialog);
      return true;
    case IDC_MANUAL:
    case IDM_MANUAL:
    case IDK_MANUAL:
      if (mc_manual) ShellExecuteA(mc_dialog, "open", mc_manual->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return true;
    default:
      if (code != LBN_SELCHANGE) return false;
      if (!UpdateGameInfo()) {
        MessageBoxA(mc_dialog, "プラグインファイルが不正です", "プラグインファイル解析エラー", MB_ICONHAND);
        DestroyWindow(mc_dialog);
      }
      return true;
  }
}

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      PrepareDialog(dialog, true);
      if (!g_mainDialog) g_mainDialog = new QvDialogMain(dialog, *reinterpret_cast<QvSystem*>(lParam));
      if (!g_mainDialog->Initialize() || !g_mainDialog->UpdateGameInfo()) {
        ShowInitFailure(dialog);
        DestroyWindow(dialog);
        return FALSE;
      }
      SetFocus(GetDlgItem(dialog, IDC_GAME_LIST));
      return FALSE;
    }
    case WM_COMMAND:
      return g_mainDialog && g_mainDialog->OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_ACTIVATEAPP:
      InvalidateRect(dialog, nullptr, TRUE);
      UpdateWindow(dialog);
      return FALSE;
    case WM_DESTROY: {
      const int runFlag = g_mainDialog ? g_mainDialog->RunFlag() : -1;
      delete g_mainDialog;
      g_mainDialog = nullptr;
      PostQuitMessage(runFlag);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

HWND CreateMainDialog(HINSTANCE instance, QvSystem& system) {
  HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainDialogProc,
                                   reinterpret_cast<LPARAM>(&system));
  // A launcher destroyed during its own initialisation has shown why and posted its quit code.
  return dialog && IsWindow(dialog) ? dialog : nullptr;
}
