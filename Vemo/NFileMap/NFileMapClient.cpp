/*
 * Opens an existing named mapping, maps it whole and asks the system for the size of the view.
 */
#include "NFileMap/NFileMapClient.h"

bool NFileMapClient::Initialize(const char* name) {
  Release();
  if (!name) return false;
  mc_mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
  if (!mc_mapping) return false;
  mc_view = MapViewOfFile(mc_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  MEMORY_BASIC_INFORMATION region = {};
  if (!mc_view || VirtualQuery(mc_view, &region, sizeof(region)) == 0 || region.RegionSize == 0) {
    Release();
    return false;
  }
  // RegionSize is rounded up to whole pages: with 4096-byte pages, a mapping created with 100
  // bytes reports 4096.
  mc_size = region.RegionSize;
  return true;
}

void NFileMapClient::Release() {
  if (mc_view) UnmapViewOfFile(mc_view);
  if (mc_mapping) CloseHandle(mc_mapping);
  mc_view = nullptr;
  mc_mapping = nullptr;
  mc_size = 0;
}
