/*
 * Places windows, prepares version dialogs and writes debug text. SetupVersionDialog combines the
 * other helpers: it centres the dialog, sets caption and icons, then closes the input method.
 */
#include "Windows/NWinUtil.h"

#include <imm.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Format/dll/NDllCtrl.h"

bool CenterWindowInWorkArea(HWND window, HWND reference, bool repaint) {
  if (!window) return false;
  RECT area;
  if (reference) {
    GetWindowRect(reference, &area);
  } else {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Half of the spare width: a 400-wide window in a 1920-wide area gets x = 760. A window larger
  // than the area gets a negative position.
  const int x = ((area.right - area.left) - width) >> 1;
  const int y = ((area.bottom - area.top) - height) >> 1;
  MoveWindow(window, x, y, width, height, repaint ? TRUE : FALSE);
  return true;
}

void CloseInputMethod(HWND window) {
  HIMC context = ImmGetContext(window);
  // A window without an input context needs nothing closed; one that was obtained must be released
  // below.
  if (!context) return;
  ImmSetOpenStatus(context, FALSE);
  ImmReleaseContext(window, context);
}

bool SetupVersionDialog(HWND dialog, const char* title, const char* iconName) {
  // The centring also serves as the null check of dialog.
  if (!title || !CenterWindow(dialog, nullptr, true)) return false;
  std::string version;
  GetWindowModuleVersionString(&version, dialog, 7);
  const std::string caption = std::string(title) + " Version " + version;
  SetWindowTextA(dialog, caption.c_str());
  if (iconName) {
    // The icon is looked up in the module that owns the dialog, not necessarily the program.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    HICON icon = LoadIconA(instance, iconName);
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  CloseInputMethod(dialog);
  return true;
}

void DebugPrintf(const char* format, ...) {
  if (!format) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  OutputDebugStringA(text);
}
