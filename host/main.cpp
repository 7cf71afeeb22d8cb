#include <windows.h>
#include <objbase.h>

#include <string>

#include "QvGame.h"

// Runs the first game module found under "plugins/" beside the host.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  char exe[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return -1;
  std::string folder(exe, n);
  folder.erase(folder.find_last_of("\\/") + 1);

  WIN32_FIND_DATAA found;
  std::string dir;
  HANDLE search = FindFirstFileA((folder + "plugins\\*").c_str(), &found);
  std::string module;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || found.cFileName[0] == '.') continue;
      dir = folder + "plugins\\" + found.cFileName + "\\";
      WIN32_FIND_DATAA qvd;
      HANDLE inner = FindFirstFileA((dir + "*.qvd").c_str(), &qvd);
      if (inner != INVALID_HANDLE_VALUE) {
        module = dir + qvd.cFileName;
        FindClose(inner);
      }
    } while (module.empty() && FindNextFileA(search, &found));
    FindClose(search);
  }
  if (module.empty()) {
    MessageBoxA(nullptr, "plugins にゲームモジュールがありません。", "QvSystem", MB_ICONWARNING);
    return -1;
  }
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const std::string name = ReadVersionString(module.c_str(), "ProductName");
  QvGame game(instance, name.c_str(), name.empty() ? "QvSystem" : name.c_str(), "Korvamo", 0, 0, false, true,
              false, true);
  if (game.Initialize(module.c_str(), 60, 3, false)) game.RunWindow();
  game.Cleanup();
  CoUninitialize();
  return 0;
}
