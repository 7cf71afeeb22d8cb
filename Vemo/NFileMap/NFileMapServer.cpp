/*
 * Creates or joins a named mapping, checks that it is large enough, and copies the caller's data
 * in.
 */
#include "NFileMap/NFileMapServer.h"

#include <cstring>

bool NFileMapServer::Initialize(const char* name, const void* data, uint32_t size) {
  Release();
  if (!name || !data || size == 0) return false;
  mc_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
  if (!mc_mapping) return false;
  // Read at once, because the next system call may overwrite the last error; creation succeeds
  // even when the name already exists.
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  mc_view = MapViewOfFile(mc_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (!mc_view) {
    Release();
    return false;
  }
  // Someone else's mapping of the same name keeps its own size, which may be smaller than ours.
  MEMORY_BASIC_INFORMATION region = {};
  if (existed && (VirtualQuery(mc_view, &region, sizeof(region)) == 0 || region.RegionSize < size)) {
    Release();
    return false;
  }
  std::memcpy(mc_view, data, size);
  // This is the caller's size, not the page-rounded one: 100 stays 100.
  mc_size = size;
  return true;
}

void NFileMapServer::Release() {
  if (mc_view) UnmapViewOfFile(mc_view);
  if (mc_mapping) CloseHandle(mc_mapping);
  mc_view = nullptr;
  mc_mapping = nullptr;
  mc_size = 0;
}
