#pragma once
// Named shared memory that another module of this process created: opened and mapped whole.
#include <windows.h>

#include <cstddef>
#include <cstdint>

class NFileMapClient {
 public:
  NFileMapClient() {}
  virtual ~NFileMapClient() { Release(); }
  NFileMapClient(const NFileMapClient&) = delete;
  NFileMapClient& operator=(const NFileMapClient&) = delete;

  // Releases any earlier view, opens the named mapping with all access and maps all of it. False, with
  // nothing open, for a null name or when either step fails.
  bool Initialize(const char* name);
  void Release();

  uint8_t* GetView() const { return static_cast<uint8_t*>(mc_view); }
  // The bytes the view really holds (whole pages): the only bound a reader of the memory can trust.
  size_t GetSize() const { return mc_size; }

 private:
  HANDLE mc_mapping = nullptr;
  void* mc_view = nullptr;
  size_t mc_size = 0;
};
