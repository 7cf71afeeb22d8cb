/*
 * Lists the names matching a wildcard pattern through the Win32 file search; finding nothing still
 * counts as success, and only a null pattern fails.
 */
#include "QvModuleFiles.h"

#include <windows.h>

bool FindFiles(std::vector<std::string>& out, const char* pattern, bool withFolder, bool append) {
  if (!append) out.clear();
  if (!pattern) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  std::string folder = pattern;
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  const size_t slash = folder.find_last_of('/');
  // "C:\a\*.chm" becomes "C:/a/"; a pattern without a slash gives an empty prefix.
  folder.erase(slash == std::string::npos ? 0 : slash + 1);
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    out.push_back(withFolder ? folder + name : name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}
