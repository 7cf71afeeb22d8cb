#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Format/Anim/NAniTypes.h"

// The loaded "NANI" animation banks, by name, each tagged with the resource group that loaded it.
class NAniCtrl {
 public:
  NAniCtrl() = default;
  virtual ~NAniCtrl();

  bool Initialize();
  // Releases and deletes every bank; readiness does not change.
  void Clear();
  // Parses the "NANI" image of size bytes and registers it under name. False, with nothing registered, for
  // a null name or data, a bad magic or version, a truncated image, a frame naming no cell of the bank, an
  // animation without frames or with more ticks than an i32 holds, or a name already registered.
  bool Load(int32_t group, const char* name, const void* data, uint32_t size);
  NAniBankCtrlType* Find(const char* name);
  bool Remove(const char* name);
  void RemoveGroup(int32_t group);
  size_t GetCount() const { return mc_banks.size(); }

 private:
  std::map<std::string, std::unique_ptr<NAniBankCtrlType>> mc_banks;
  bool mc_ready = false;
};
