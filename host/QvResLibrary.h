#pragma once
#include <windows.h>

#include <string>

class NDCBITMAP;

// The host's resource library (host string 5), always loaded from the host's own folder by full path.
std::string ResLibraryName(HINSTANCE host);
std::string ResLibraryPath(HINSTANCE host);

// Makes picture from the "NCMP" resource name of library: a compressed bitmap file image.
bool LoadNcmpPicture(NDCBITMAP& picture, HWND window, HMODULE library, const char* name);
