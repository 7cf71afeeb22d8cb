// launch_probe.exe CODE [ARG ...]: what tools/wine-run's launch hands a program. Writes each ARG on a line
// of its own in brackets (UTF-8) to standard output, "stderr" to standard error, and "own folder" when its
// current directory is its own folder; then exits with CODE, or never ends when CODE is "hang".
#include <windows.h>

#include <string>

#include "WriteUtf8.h"

namespace {
std::wstring OwnFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring CurrentFolder() {
  wchar_t path[MAX_PATH];
  std::wstring folder(path, GetCurrentDirectoryW(MAX_PATH, path));
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  for (int i = 2; i < argc; ++i) WriteUtf8(STD_OUTPUT_HANDLE, L"[" + std::wstring(argv[i]) + L"]\n");
  WriteUtf8(STD_ERROR_HANDLE, L"stderr\n");
  if (lstrcmpiW(CurrentFolder().c_str(), OwnFolder().c_str()) == 0) WriteUtf8(STD_OUTPUT_HANDLE, L"own folder\n");
  if (argc < 2) return 2;
  if (std::wstring(argv[1]) == L"hang") Sleep(INFINITE);
  return _wtoi(argv[1]);
}
