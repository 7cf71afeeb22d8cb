#pragma once
// A build of the room server library loaded by path, so that builds are measured side by side in one run on one
// machine.
#include <windows.h>

#include <string>

struct RoomLibrary {
  std::string name;
  bool (*create)(unsigned short, const char*);
  void (*shutdown)();
};

// Loads the library at path (a Windows path) by its exports' names, as the x86_64 compiler gives them; false
// when it cannot be loaded.
inline bool LoadRoomLibrary(const std::string& name, const std::string& path, RoomLibrary& library) {
  const HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return false;
  const auto create = reinterpret_cast<bool (*)(unsigned short, const char*)>(
      reinterpret_cast<void*>(GetProcAddress(module, "_Z11QVGS_CreatetPKc")));
  const auto shutdown =
      reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "_Z13QVGS_Shutdownv")));
  if (!create || !shutdown) return false;
  library = {name, create, shutdown};
  return true;
}
