#include "Windows/NWinUtil.h"

#include <imm.h>

bool CenterWindowInWorkArea(HWND window, HWND reference, bool repaint) {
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
  const int x = ((area.right - area.left) - width) >> 1;
  const int y = ((area.bottom - area.top) - height) >> 1;
  MoveWindow(window, x, y, width, height, repaint ? TRUE : FALSE);
  return true;
}

void CloseInputMethod(HWND window) {
  HIMC context = ImmGetContext(window);
  if (!context) return;
  ImmSetOpenStatus(context, FALSE);
  ImmReleaseContext(window, context);
}
