/*
 * Loads one library at a time and reads text values from the version blocks of files. Initialize
 * drops the previous library, loads the new one and then caches its ProductVersion, which Release
 * clears together with the handle and the path. The version functions need no loaded NDllCtrl: a
 * module or window is first turned into its file path, an index into a key name, and each lookup
 * ends in ReadVersionValue.
 */
#include "Format/dll/NDllCtrl.h"

#include <cstdio>
#include <vector>

#include "Util/NString.h"
#include "Windows/NDiag.h"

NDllCtrl::~NDllCtrl() { Release(); }

bool NDllCtrl::Initialize(const char* folder, const char* file) {
  Release();
  if (!file) return false;
  // Folder and file are joined without a separator, so folder has to end in one: "C:\app\" and
  // "a.dll" give "C:\app\a.dll".
  mc_path = std::string(folder ? folder : "") + file;
  mc_module = LoadLibraryExA(mc_path.c_str(), nullptr, 0);
  // After a failed load mc_path still holds the name that was tried, so only Module() tells
  // whether a library is loaded.
  if (!mc_module) {
    NDIAG("NDllCtrl::Initialize", "LoadLibraryExA");
    return false;
  }
  prvProductVersion();
  return true;
}

void NDllCtrl::Release() {
  if (mc_module) FreeLibrary(mc_module);
  mc_module = nullptr;
  mc_path.clear();
  mc_productVersion.clear();
}

FARPROC NDllCtrl::GetProcAddress(const char* name) const {
  if (!mc_module || !name) return nullptr;
  // The leading :: reaches the Windows function; the bare name would find this member.
  return ::GetProcAddress(mc_module, name);
}

void NDllCtrl::prvProductVersion() { mc_productVersion = ReadVersionString(mc_path.c_str(), "ProductVersion"); }

std::string ReadVersionString(const char* path, const char* name) {
  std::string value;
  ReadVersionValue(&value, path, name);
  return value;
}

bool ReadVersionValue(std::string* out, const char* path, const char* name) {
  if (!out) return false;
  out->clear();
  if (!path || !name) return false;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return false;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path, 0, size, block.data())) return false;

  struct LangCodePage {
    WORD language;
    WORD codePage;
  };
  LangCodePage* translation = nullptr;
  UINT length = 0;
  // The block lists pairs of language and code page. At least one whole pair must be there before
  // its fields are read, and the first one is used.
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &length) ||
      length < sizeof(LangCodePage)) {
    return false;
  }
  char query[128];
  // The pair becomes eight hex digits in the query: language 0x0409 and code page 0x04B0 with
  // "FileVersion" give "\StringFileInfo\040904b0\FileVersion".
  std::snprintf(query, sizeof(query), "\\StringFileInfo\\%04x%04x\\%s", translation->language,
                translation->codePage, name);
  char* value = nullptr;
  if (!VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&value), &length) || !value) {
    return false;
  }
  // The length counts characters including the terminator; the value may also end earlier.
  const size_t kMaxValue = 2047;
  // value points into block, so the text is copied out before block is freed on return.
  out->assign(value, strnlen(value, length < kMaxValue ? length : kMaxValue));
  return true;
}

const char* GetVersionKeyName(int key) {
  static const char* const kKeys[] = {"CompanyName", "FileDescription", "LegalCopyright", "Comments",
                                      "ProductName", "InternalName",    "OriginalFilename", "FileVersion",
                                      "ProductVersion", "LegalTrademarks", "PrivateBuild", "SpecialBuild"};
  if (key < 0 || key >= static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]))) return nullptr;
  return kKeys[key];
}

bool GetFileVersionString(std::string* out, const char* folder, const char* file, int key) {
  if (out) out->clear();
  std::string path;
  if (!out || !JoinPath(path, folder, file)) return false;
  // An index outside the table gives a null name, which ReadVersionValue refuses, leaving out
  // empty.
  return ReadVersionValue(out, path.c_str(), GetVersionKeyName(key));
}

bool GetModuleVersionString(std::string* out, HMODULE module, int key) {
  if (out) out->clear();
  if (!out || !module) return false;
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) return false;  // a cut path names another file
  return GetFileVersionString(out, nullptr, path, key);
}

bool GetWindowModuleVersionString(std::string* out, HWND window, int key) {
  if (out) out->clear();
  if (!out || !window) return false;
  char path[MAX_PATH] = {};
  const UINT length = GetWindowModuleFileNameA(window, path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) return false;
  return GetFileVersionString(out, nullptr, path, key);
}
