/*
 * Shows the modal start-up dialog and carries its choices into the settings. WM_INITDIALOG
 * allocates a state object and stores it in the dialog's user data, where later commands find it;
 * prvEnd clears that slot, frees the state and closes the dialog with 0 for Start or -1 for Quit.
 * The key configuration button loads a plug-in DLL on each click and leaves the dialog open.
 */
#include "BootDialog.h"

#include <new>
#include <string>

#include "Base/NIniStore.h"
#include "BootDialogIds.h"
#include "Format/dll/NDllCtrl.h"
#include "SaveStateIni.h"
#include "Util/NFileCtrl.h"
#include "Windows/Dialog/NDLGBASE.h"
#include "Windows/Dialog/NDLGCTRL.h"
#include "Windows/NWinUtil.h"

namespace {
struct BootDialogParams {
  NIniStore* ini;
  SaveStateIniType* settings;
  const char* hostDir;
};

// Alive while the dialog is open, kept in the dialog's user data.
struct BootDialogState {
  NDLGRADIO mode;
  NDLGRADIO texture;
  NDLGBUTTON keyConfig;
  NIniStore* ini = nullptr;
  SaveStateIniType* settings = nullptr;
  std::string pluginPath;
};

typedef bool(WINAPI* DllRunFn)(HWND parent);

int prvIniValue(NIniStore* ini, const char* section, const char* key) {
  // Stays 0 without a store, which presets full screen and the automatic texture format.
  int value = 0;
  if (ini) ini->GetInt(value, section, key);
  return value;
}

bool prvPluginExists(const std::string& path) {
  WIN32_FIND_DATAA found;
  // Looks for a directory entry and does not load the DLL, so an enabled button does not promise
  // that the plug-in will run.
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

void prvInit(HWND dialog, const BootDialogParams* params) {
  BootDialogState* state = new (std::nothrow) BootDialogState;
  if (!state) {
    // Ending the dialog during WM_INITDIALOG closes it before it is shown, and ShowBootDialog
    // returns false.
    EndDialog(dialog, -1);
    return;
  }
  SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  state->ini = params->ini;
  state->settings = params->settings;
  state->pluginPath = std::string(params->hostDir ? params->hostDir : "") + "QvIptCfg.dll";

  state->mode.Initialize(dialog);
  state->mode.AddButton(IDC_BOOT_WINDOW);
  state->mode.AddButton(IDC_BOOT_FULLSCREEN);
  state->keyConfig.Initialize(dialog, IDC_BOOT_KEYCONFIG);
  state->keyConfig.Enable(prvPluginExists(state->pluginPath));
  state->texture.Initialize(dialog);
  state->texture.AddButton(IDC_BOOT_TEX_AUTO);
  state->texture.AddButton(IDC_BOOT_TEX_32);
  state->texture.AddButton(IDC_BOOT_TEX_16);

  const bool windowed = prvIniValue(state->ini, "System", "BootWin") != 0;
  state->mode.Select(windowed ? IDC_BOOT_WINDOW : IDC_BOOT_FULLSCREEN);
  const int texFmt = prvIniValue(state->ini, "System", "TexFmt");
  // Any value other than 1 or 2 selects automatic; prvStart maps the buttons back to 1, 2 and 0.
  state->texture.Select(texFmt == 1 ? IDC_BOOT_TEX_32 : texFmt == 2 ? IDC_BOOT_TEX_16 : IDC_BOOT_TEX_AUTO);

  std::string productName;
  GetWindowModuleVersionString(&productName, dialog, 4);
  SetupVersionDialog(dialog, productName.c_str(), "ICON");
  SetFocus(GetDlgItem(dialog, windowed ? IDC_BOOT_WINDOW : IDC_BOOT_FULLSCREEN));
}

void prvEnd(HWND dialog, BootDialogState* state, INT_PTR result) {
  // Cleared before the delete, so a command that arrives while the dialog closes finds null and is
  // ignored.
  SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
  delete state;
  EndDialog(dialog, result);
}

void prvStart(HWND dialog, BootDialogState* state) {
  // Without settings the choices are dropped, yet Start still succeeds.
  if (state->settings) {
    state->settings->BootWin = state->mode.GetSelected() == IDC_BOOT_WINDOW ? 1 : 0;
    const int texture = state->texture.GetSelected();
    state->settings->TexFmt = texture == IDC_BOOT_TEX_32 ? 1 : texture == IDC_BOOT_TEX_16 ? 2 : 0;
  }
  prvEnd(dialog, state, 0);
}

INT_PTR CALLBACK prvBootDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    prvInit(dialog, reinterpret_cast<const BootDialogParams*>(lParam));
    // FALSE keeps the focus that prvInit set; TRUE would let the dialog manager choose the
    // control.
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* state = reinterpret_cast<BootDialogState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  if (!state) return TRUE;
  switch (LOWORD(wParam)) {
    case IDC_BOOT_START:
      prvStart(dialog, state);
      break;
    // This id equals IDCANCEL, so Escape and the close box also arrive here and the state is
    // freed.
    case IDC_BOOT_QUIT:
      prvEnd(dialog, state, -1);
      break;
    case IDC_BOOT_KEYCONFIG:
      RunInputConfigPlugin(dialog, state->pluginPath.c_str());
      break;
    default:
      break;
  }
  return TRUE;
}
}  // namespace

bool ShowBootDialog(HINSTANCE module, NIniStore* ini, SaveStateIniType* settings, const char* hostDir) {
  // May live on the stack because DialogBoxParamA returns only after the dialog has ended.
  BootDialogParams params = {ini, settings, hostDir};
  return DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_BOOT), nullptr, prvBootDialogProc,
                         reinterpret_cast<LPARAM>(&params)) == 0;
}

bool RunInputConfigPlugin(HWND parent, const char* path) {
  // Must outlive the call to run, whose code lies in the loaded library.
  NFileDllCtrl plugin;
  if (!plugin.Initialize(nullptr, path)) return false;
  const auto run = reinterpret_cast<DllRunFn>(reinterpret_cast<void*>(plugin.GetProcAddress("DLL_Run")));
  return run && run(parent);
}
