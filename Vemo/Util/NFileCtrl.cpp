/*
 * Checks that a file exists, records its length and closes it again, keeping only the path, from
 * which the derived class loads a library when first needed.
 */
#include "Util/NFileCtrl.h"

#include "Util/NFileUtil.h"
#include "Util/NString.h"

NFileCtrl::~NFileCtrl() {
  if (mc_file) std::fclose(mc_file);
}

bool NFileCtrl::Initialize(const char* folder, const char* file) {
  if (!file || !mc_path.empty()) return false;
  JoinPath(mc_path, folder, file);
  ReplaceAll(mc_path, "/", "\\");
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(mc_path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  if (mc_file) std::fclose(mc_file);
  mc_file = std::fopen(mc_path.c_str(), "rb");
  if (!mc_file) return false;
  mc_size = GetFileLength(mc_file);
  std::fclose(mc_file);
  mc_file = nullptr;
  return true;
}

NFileDllCtrl::~NFileDllCtrl() {
  if (mc_module) FreeLibrary(mc_module);
}

bool NFileDllCtrl::Initialize(const char* folder, const char* file) {
  // When only the loading fails, the path stays set, so Load can be tried again although
  // Initialize cannot.
  return NFileCtrl::Initialize(folder, file) && Load();
}

bool NFileDllCtrl::Load() {
  if (mc_module) return true;
  if (mc_path.empty()) return false;
  mc_module = LoadLibraryA(mc_path.c_str());
  return mc_module != nullptr;
}

// The returned address is valid only while this object lives, as its destructor frees the library.
FARPROC NFileDllCtrl::GetProcAddress(const char* name) {
  if (!name || !Load()) return nullptr;
  return ::GetProcAddress(mc_module, name);
}
