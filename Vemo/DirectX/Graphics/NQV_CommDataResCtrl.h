#pragma once
#include <windows.h>

#include <cstdint>

// Loads the common-data library "QvGMCD.dll" (the white screen and the wipe patterns of the scene
// transitions, as "NCMP" resources) and hands out its images by index while it is loaded.
class NQV_CommDataResCtrl {
 public:
  static const int32_t kResourceCount = 9;

  NQV_CommDataResCtrl() : mc_module(nullptr) {}
  NQV_CommDataResCtrl(const NQV_CommDataResCtrl&) = delete;
  NQV_CommDataResCtrl& operator=(const NQV_CommDataResCtrl&) = delete;
  virtual ~NQV_CommDataResCtrl() { Release(); }

  bool Load(const char* folder);
  // The data of resource index (0 "WHITE", 1 to 8 "FA000" to "FA007"); null when it is missing. size, when
  // given, receives its length so that the decoder reads no further. Valid while the library is loaded.
  const uint8_t* GetResource(int32_t index, uint32_t* size = nullptr) const;
  void Release();
  bool IsLoaded() const { return mc_module != nullptr; }

 private:
  HMODULE mc_module;
};
