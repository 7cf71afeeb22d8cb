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
#include "QvModuleFiles.h"
#include "Util/NString.h"
#include "Windows/Dialog/NDLGCTRL.h"
#include "Windows/NDCBITMAP.h"

namespace {

// Edition codes a module lists in its SpecialBuild value, each shown as the resource library's icon
// "IDI_ICON_" + code.
const char* const kEditionCodes[] = {"E01", "E02", "E03", "E04", "E05", "E06", "E07",
                                     "E08", "E09", "E10", "E11", "E12", "E13", "E14"};

// Holds the dialog's controls and the pictures on show for as long as the window exists:
// MainDialogProc creates the object on WM_INITDIALOG and deletes it on WM_DESTROY. Initialize must
// succeed before UpdateGameInfo, as it binds the controls and loads the default picture that
// UpdateGameInfo uses.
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
  void prvSetEdit(NDLGEDIT& edit, const std::string& text);
  void prvShowIcons(const std::vector<std::string>& codes);
  void prvEnableManual(bool enable);
  void prvReleasePictures();

  HWND mc_dialog;
  QvSystem& mc_system;
  std::map<std::string, std::string> mc_icons;
  // Points into the selected module's entry in mc_system, not at a copy; null when that module has
  // no manual.
  const std::string* mc_manual = nullptr;
  NDLGBUTTON mc_manualButton;
  NMenuItemCtrl mc_manualItem;
  NDLGEDIT mc_keyHelp;
  NDLGLIST mc_list;
  NDLGEDIT mc_productName, mc_fileVersion, mc_copyright, mc_comments;
  NDLGIMAGE mc_picture;
  NDCBITMAP mc_defaultPicture;
  // The selected module's own bitmap, deleted by this class; null while the default picture is
  // shown, so that one is never deleted here.
  HBITMAP mc_modulePicture = nullptr;
  std::vector<HICON> mc_shownIcons;
  // Posted as the quit code when the window is destroyed: 1 to run the selected module, 0 to exit,
  // and -1 when the dialog closes without either choice, as after a failed start.
  int mc_runFlag = -1;
  bool mc_checkExit = false;
};

// The dialog procedure gets no object pointer with its messages, so the one launcher is kept here.
QvDialogMain* g_mainDialog = nullptr;

bool QvDialogMain::Initialize() {
  for (const char* code : kEditionCodes) mc_icons[code] = std::string("IDI_ICON_") + code;

  if (!mc_list.Initialize(mc_dialog, IDC_GAME_LIST) || !mc_list.Clear()) return false;
  for (const auto& game : mc_system.Games()) mc_list.AddString(game.first.c_str());
  // The remembered module by its whole key, letter case included: the list box's own search matches
  // prefixes and ignores case, so it could pick "Game" for "game".
  int index = 0;
  for (int i = 0; i < static_cast<int>(mc_system.Games().size()); ++i) {
    if (mc_list.GetItemText(i) == mc_system.SelectedKey()) index = i;
  }
  // LB_SETCURSEL sends no LBN_SELCHANGE, which is why the WM_INITDIALOG handler calls
  // UpdateGameInfo itself.
  SendMessageA(mc_list.GetItemHandle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);

  NDllCtrl resources;
  if (!resources.Initialize(nullptr, ResLibraryPath(mc_system.Instance()).c_str())) return false;
  if (!LoadNcmpPicture(mc_defaultPicture, mc_dialog, resources.Module(), "NCMP_DEFBMP")) return false;

  if (!mc_keyHelp.Initialize(mc_dialog, IDC_KEY_HELP) || !mc_keyHelp.Clear()) return false;
  SetColumnTabStops(mc_dialog, IDC_KEY_HELP);
  if (!mc_manualButton.Initialize(mc_dialog, IDC_MANUAL) || !mc_manualItem.Initialize(mc_dialog, IDM_MANUAL)) {
    return false;
  }
  // Stays disabled until UpdateGameInfo finds a manual path for the selected module.
  prvEnableManual(false);
  if (!mc_productName.Initialize(mc_dialog, IDC_PRODUCT_NAME) || !mc_fileVersion.Initialize(mc_dialog, IDC_FILE_VERSION) ||
      !mc_copyright.Initialize(mc_dialog, IDC_COPYRIGHT) || !mc_comments.Initialize(mc_dialog, IDC_COMMENTS) ||
      !mc_picture.Initialize(mc_dialog, IDC_PICTURE)) {
    return false;
  }
  UpdateExitLabel();
  return true;
}

// Gives an empty key when no row is selected.
std::string QvDialogMain::prvSelectedKey() const {
  const LRESULT index = SendMessageA(mc_list.GetItemHandle(), LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? std::string() : mc_list.GetItemText(static_cast<int>(index));
}

// After the text is set, the caret goes to the start and the view is scrolled back left and up, so
// the field shows its beginning.
void QvDialogMain::prvSetEdit(NDLGEDIT& edit, const std::string& text) {
  edit.Clear();
  edit.SetText(text.c_str());
  edit.SetSel(0, 0);
  edit.LineScroll(-1000, -edit.GetLineCount());
}

void QvDialogMain::prvEnableManual(bool enable) {
  mc_manualButton.Enable(enable);
  mc_manualItem.Enable(enable);
}

void QvDialogMain::prvReleasePictures() {
  if (mc_modulePicture) DeleteObject(mc_modulePicture);
  mc_modulePicture = nullptr;
  for (HICON icon : mc_shownIcons) DestroyIcon(icon);
  mc_shownIcons.clear();
}

// Shows the selected module's data. The module is loaded only for this call, to read its picture
// and look up its exports. False means that the key is unknown or the file cannot be loaded; both
// callers then close the launcher.
bool QvDialogMain::UpdateGameInfo() {
  const QvModuleEntry* entry = mc_system.Find(prvSelectedKey());
  if (!entry) return false;
  NDllCtrl module;
  if (!module.Initialize(nullptr, entry->modulePath.c_str())) return false;

  HBITMAP picture = LoadBitmapA(module.Module(), "TOPIMG");
  // The control gets its new bitmap before the old one is deleted, so it is not left holding a
  // deleted handle.
  mc_picture.SetBitmap(picture ? picture : mc_defaultPicture.Handle());
  prvReleasePictures();
  mc_modulePicture = picture;

  mc_keyHelp.Clear();
  // The key help depends on which of these two functions the module exports.
  mc_keyHelp.SetText(KeyHelpText(module.GetProcAddress("DLL_EX_ChangeDevice") != nullptr,
                                 module.GetProcAddress("DLL_EX_ScreenShot") != nullptr)
                         .c_str());

  std::string productName, fileVersion, copyright, comments, codes;
  const char* path = entry->modulePath.c_str();
  GetFileVersionString(&productName, nullptr, path, kProductName);
  GetFileVersionString(&fileVersion, nullptr, path, kFileVersion);
  GetFileVersionString(&copyright, nullptr, path, kLegalCopyright);
  GetFileVersionString(&comments, nullptr, path, kComments);
  GetFileVersionString(&codes, nullptr, path, kSpecialBuild);
  // Line breaks become spaces in these three texts, while the comments keep theirs.
  for (std::string* text : {&productName, &fileVersion, &copyright}) ReplaceAll(*text, "\r\n", " ");
  // Removes breaks and spaces so that the pieces match the icon table exactly: "E01, E05" becomes
  // "E01,E05".
  ReplaceAll(codes, "\r\n", "");
  ReplaceAll(codes, " ", "");
  std::vector<std::string> codeList;
  SplitString(codeList, codes.c_str(), ',');

  prvSetEdit(mc_productName, productName);
  prvSetEdit(mc_fileVersion, "Version " + fileVersion);
  prvSetEdit(mc_copyright, copyright);
  prvSetEdit(mc_comments, comments);

  mc_manual = entry->manualPath.empty() ? nullptr : &entry->manualPath;
  prvEnableManual(mc_manual != nullptr);
  prvShowIcons(codeList);
  return true;
}

// Fills the icon slots from the left. Unknown codes and icons that fail to load are passed over
// without leaving a gap: "E01", "X99", "E03" put E01 in the first slot and E03 in the second, and
// the remaining slots are hidden. Codes beyond the last slot are dropped.
void QvDialogMain::prvShowIcons(const std::vector<std::string>& codes) {
  NDllCtrl resources;
  resources.Initialize(nullptr, ResLibraryPath(mc_system.Instance()).c_str());
  size_t next = 0;
  for (int id = IDC_ICON_FIRST; id <= IDC_ICON_LAST; ++id) {
    HICON icon = nullptr;
    // next carries on from slot to slot, so no list entry is used twice.
    while (!icon && next < codes.size()) {
      auto known = mc_icons.find(codes[next++]);
      if (known == mc_icons.end()) continue;
      // A copy of our own: the library is unloaded below.
      if (HICON shared = LoadIconA(resources.Module(), known->second.c_str())) icon = CopyIcon(shared);
    }
    NDLGIMAGE slot;
    slot.Initialize(mc_dialog, id);
    if (icon) {
      // Remembered because a copied icon must be destroyed by its owner; prvReleasePictures does
      // so.
      mc_shownIcons.push_back(icon);
      slot.SetIcon(icon);
    }
    slot.Show(icon != nullptr);
  }
}

// Reads the setting again and caches it for OnCommand. The dots in the label announce the
// confirmation question; the tab in the menu text puts the shortcut in its own column.
void QvDialogMain::UpdateExitLabel() {
  mc_checkExit = mc_system.GetSetting("System", "CheckExit") != 0;
  const std::string label = mc_checkExit ? "終了(&X)..." : "終了(&X)";
  NDLGBUTTON exit;
  exit.Initialize(mc_dialog, IDCANCEL);
  exit.SetText(label.c_str());
  const std::string item = label + "\tCtrl+X";
  ModifyMenuA(GetMenu(mc_dialog), IDM_EXIT, MF_BYCOMMAND | MF_STRING, IDM_EXIT, item.c_str());
  DrawMenuBar(mc_dialog);
}

// Returns true when the command was handled. The cases that call DestroyWindow must not touch
// members afterwards: WM_DESTROY is handled inside that call and deletes this object.
bool QvDialogMain::OnCommand(WORD id, WORD code) {
  HINSTANCE instance = mc_system.Instance();
  const LPARAM system = reinterpret_cast<LPARAM>(&mc_system);
  switch (id) {
    case IDOK:
    case IDM_RUN:
    case IDK_RUN:
      // Selection and run flag are stored before the window goes, since WM_DESTROY reads the flag
      // and the list is gone afterwards.
      mc_system.SetSelected(prvSelectedKey().c_str());
      mc_runFlag = 1;
      DestroyWindow(mc_dialog);
      return true;
    case IDCANCEL:
    case IDM_EXIT:
    case IDK_EXIT:
      // Any answer but Yes keeps the launcher open, and the command still counts as handled.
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
      // The options dialog may have changed the exit confirmation.
      UpdateExitLabel();
      return true;
    case IDM_ABOUT:
      DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), mc_dialog, AboutDialogProc, system);
      SetFocus(mc_dialog);
      return true;
    case IDC_MANUAL:
    case IDM_MANUAL:
    case IDK_MANUAL:
      // prvEnableManual disables only the button and the menu item, not IDK_MANUAL, so the pointer
      // is tested here.
      if (mc_manual) ShellExecuteA(mc_dialog, "open", mc_manual->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return true;
    default:
      // What remains is the list's selection change; other notifications are left to the dialog
      // manager.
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
      // On failure DestroyWindow runs the WM_DESTROY case below before it returns, so the object
      // is already deleted and -1 posted.
      if (!g_mainDialog->Initialize() || !g_mainDialog->UpdateGameInfo()) {
        ShowInitFailure(dialog);
        DestroyWindow(dialog);
        return FALSE;
      }
      SetFocus(GetDlgItem(dialog, IDC_GAME_LIST));
      // FALSE keeps the focus just set on the list; TRUE would let the dialog manager choose the
      // control.
      return FALSE;
    }
    case WM_COMMAND:
      return g_mainDialog && g_mainDialog->OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_ACTIVATEAPP:
      InvalidateRect(dialog, nullptr, TRUE);
      UpdateWindow(dialog);
      return FALSE;
    case WM_DESTROY: {
      // Read before the object is deleted. The pointer is then cleared so that a late WM_COMMAND
      // finds no object.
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

// The dialog is modeless, so it works only while the caller runs a message loop; the quit message
// that ends the loop carries the run flag.
HWND CreateMainDialog(HINSTANCE instance, QvSystem& system) {
  HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainDialogProc,
                                   reinterpret_cast<LPARAM>(&system));
  // A launcher destroyed during its own initialisation has shown why and posted its quit code.
  return dialog && IsWindow(dialog) ? dialog : nullptr;
}
