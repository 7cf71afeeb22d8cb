#pragma once
#include <windows.h>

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
