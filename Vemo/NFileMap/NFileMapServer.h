#pragma once
// Named shared memory that this process creates and fills for another module to read and edit.
#include <windows.h>

#include <cstdint>

class NFileMapServer {
 public:
  NFileMapServer() {}
  virtual ~NFileMapServer() { Release(); }
  NFileMapServer(const NFileMapServer&) = delete;
  NFileMapServer& operator=(const NFileMapServer&) = delete;

  // Creates the named memory of size bytes and copies data into it. A mapping of that name that exists
  // already is used only when its view holds at least size bytes. False for a null name or data or a
  // size of 0, and on every failure, which leaves nothing open.
  bool Initialize(const char* name, const void* data, uint32_t size);
  void Release();

  const uint8_t* GetView() const { return static_cast<const uint8_t*>(mc_view); }
  uint32_t GetSize() const { return mc_size; }

 private:
  HANDLE mc_mapping = nullptr;
  void* mc_view = nullptr;
  uint32_t mc_size = 0;
};
