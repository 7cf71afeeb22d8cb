/*
 * Reads one text value from a file's version block, chosen by index, and also lists files by
 * pattern. The index is turned into a value name through a table before the block is read.
 */
#include "QvVersion.h"

#include <windows.h>

#include "Format/dll/NDllCtrl.h"

namespace {
// Must keep the order of QvVersionValue, which indexes it: kFileVersion is 7, and entry 7 is
// "FileVersion".
const char* const kValueNames[kVersionValueCount] = {
    "CompanyName",  "FileDescription", "LegalCopyright",  "Comments",
    "ProductName",  "InternalName",    "OriginalFilename", "FileVersion",
    "ProductVersion", "LegalTrademarks", "PrivateBuild",   "SpecialBuild",
};
constexpr size_t kMaxValueLength = 2047;
}  // namespace

bool GetVersionString(std::string& out, const char* folder, const char* file, unsigned index) {
  if (index >= kVersionValueCount || !file) return false;
  const std::string path = std::string(folder ? folder : "") + file;
  DWORD handle = 0;
  // A size of 0 means there is no version block; returning here, before out is assigned, leaves
  // the caller's text untouched.
  if (GetFileVersionInfoSizeA(path.c_str(), &handle) == 0) return false;
  out = ReadVersionString(path.c_str(), kValueNames[index]);
  if (out.size() > kMaxValueLength) out.resize(kMaxValueLength);
  return true;
}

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
  // "C:\a\*.dll" yields the prefix "C:/a/"; without a slash the prefix is empty.
  folder.erase(slash == std::string::npos ? 0 : slash + 1);
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    out.push_back(withFolder ? folder + name : name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}
