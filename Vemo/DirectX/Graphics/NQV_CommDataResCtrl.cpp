/*
 * Finds resources by name in a library mapped into the process, with a fixed table turning an
 * index into the name. Load gives up the module it holds before trying the new one, so a failed
 * Load leaves none.
 */
#include "DirectX/Graphics/NQV_CommDataResCtrl.h"

#include <string>

#include "Util/NString.h"

namespace {
const char* const kNames[NQV_CommDataResCtrl::kResourceCount] = {"WHITE", "FA000", "FA001", "FA002", "FA003",
                                                                 "FA004", "FA005", "FA006", "FA007"};
}

bool NQV_CommDataResCtrl::Load(const char* folder) {
  Release();
  std::string path;
  JoinPath(path, folder, "QvGMCD.dll");
  if (path.empty()) return false;
  mc_module = LoadLibraryA(path.c_str());
  return mc_module != nullptr;
}

const uint8_t* NQV_CommDataResCtrl::GetResource(int32_t index, uint32_t* size) const {
  if (!mc_module || index < 0 || index >= kResourceCount) return nullptr;
  HRSRC info = FindResourceA(mc_module, kNames[index], "NCMP");
  if (!info) return nullptr;
  HGLOBAL handle = LoadResource(mc_module, info);
  if (!handle) return nullptr;
  // LockResource gives an address inside the mapped module, so nothing is copied and the caller
  // frees nothing.
  const uint8_t* data = static_cast<const uint8_t*>(LockResource(handle));
  if (data && size) *size = SizeofResource(mc_module, info);
  return data;
}

void NQV_CommDataResCtrl::Release() {
  if (mc_module) FreeLibrary(mc_module);
  mc_module = nullptr;
}
