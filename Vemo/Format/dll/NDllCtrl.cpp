#include "Format/dll/NDllCtrl.h"

#include <cstdio>
#include <vector>

#include "Windows/NDiag.h"

NDllCtrl::~NDllCtrl() { Release(); }

bool NDllCtrl::Initialize(const char* folder, const char* file) {
  Release();
  if (!file) return false;
  mc_path = std::string(folder ? folder : "") + file;
  mc_module = LoadLibraryExA(mc_path.c_str(), nullptr, 0);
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
  return ::GetProcAddress(mc_module, name);
}

void NDllCtrl::prvProductVersion() { mc_productVersion = ReadVersionString(mc_path.c_str(), "ProductVersion"); }

std::string ReadVersionString(const char* path, const char* name) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return std::string();
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path, 0, size, block.data())) return std::string();

  struct LangCodePage {
    WORD language;
    WORD codePage;
  };
  LangCodePage* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &length) ||
      length < sizeof(LangCodePage)) {
    return std::string();
  }
  char query[128];
  std::snprintf(query, sizeof(query), "\\StringFileInfo\\%04x%04x\\%s", translation->language,
                translation->codePage, name);
  char* value = nullptr;
  if (!VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&value), &length) || !value) {
    return std::string();
  }
  // The length counts characters including the terminator; the value may also end earlier.
  return std::string(value, strnlen(value, length));
}
