/*
 * Turns a module handle into its folder, with forward slashes and a closing slash.
 */
#include <windows.h>

#include <string>

std::string ModuleFolder(HMODULE module) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  // A path cut off by the buffer returns the full size, so that counts as failure.
  if (length == 0 || length >= sizeof path) return std::string();
  std::string folder(path, length);
  for (char& c : folder)
    if (c == '\\') c = '/';
  const size_t slash = folder.rfind('/');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}
