#include "Base/NIniCtrl2.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// A settings file holds a few hundred bytes; the profile functions read a file whole for every key, so
// one far larger than that is left alone.
constexpr uint64_t kMaxFileBytes = 1 << 20;

// The file the profile functions use for path: a bare file name lies in the Windows folder.
std::string stProfileFile(const char* path) {
  if (std::strpbrk(path, "\\/:")) return path;
  char folder[MAX_PATH + 1] = {};
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  if (length == 0 || length > MAX_PATH) return path;
  return std::string(folder) + "\\" + path;
}

// Judged from the file's attributes, without opening it; a missing file is not oversized.
bool stOversized(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(stProfileFile(path).c_str(), GetFileExInfoStandard, &data)) return false;
  return ((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow) > kMaxFileBytes;
}

}  // namespace

void NIniCtrl2::prvReadProfile(const char* section, const char* key, const char* defaultText, char* buffer,
                               uint32_t size, const char* path) {
  // An oversized file counts as missing: the default stands in.
  if (stOversized(path)) {
    std::strncpy(buffer, defaultText, size - 1);
    return;
  }
  GetPrivateProfileStringA(section, key, defaultText, buffer, size, path);
}

bool NIniCtrl2::prvWriteProfile(const char* section, const char* key, const char* value, const char* path) {
  // Writing would read an oversized file whole too; it is kept as it is and the save fails.
  if (stOversized(path)) return false;
  return WritePrivateProfileStringA(section, key, value, path) != 0;
}
