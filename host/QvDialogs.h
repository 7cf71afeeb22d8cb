#pragma once
#include <windows.h>

#include <string>

class QvSystem;

// The launcher: modeless; when it is destroyed it posts the quit message with its run flag (1 run the
// selected game, 0 quit, -1 it failed).
HWND CreateMainDialog(HINSTANCE instance, QvSystem& system);

// Modal dialogs; lParam of DialogBoxParam is the QvSystem object.
INT_PTR CALLBACK EmptyDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OptionDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK InfoDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Centres the dialog in the work area, gives it the host's icon and closes its input method; with
// withVersionCaption its caption becomes "QvSystem Version " and the host's FileVersion.
void PrepareDialog(HWND dialog, bool withVersionCaption);
// The failure box of a dialog that could not be initialised.
void ShowInitFailure(HWND dialog);
// Tab stops of the multi-line edits whose rows are columns joined by tabs (the launcher's key help, the
// report): wide enough that every row's head ends before the stop its tabs count on.
void SetColumnTabStops(HWND dialog, int editId);
// The launcher's key help: the F1, Print Screen and Alt+Q rows, each marked "○" or "×".
std::string KeyHelpText(bool changeDevice, bool screenShot);

// The object behind a modal dialog lives from WM_INITDIALOG to the end of the dialog. Opening makes it
// (lParam is the QvSystem object) and initialises it; a failure is shown and ends the dialog with -1.
template <class T>
void CloseDialogObject(T*& object, HWND dialog, INT_PTR result) {
  delete object;
  object = nullptr;
  EndDialog(dialog, result);
}

template <class T>
bool OpenDialogObject(T*& object, HWND dialog, LPARAM lParam) {
  if (!object) object = new T(dialog, *reinterpret_cast<QvSystem*>(lParam));
  if (object->Initialize()) return true;
  ShowInitFailure(dialog);
  CloseDialogObject(object, dialog, -1);
  return false;
}
