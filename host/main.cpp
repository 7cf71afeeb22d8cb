/*
 * Enters the program and hands the instance straight to QvHostMain.
 */
#include <windows.h>

#include "QvHost.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return QvHostMain(instance); }
