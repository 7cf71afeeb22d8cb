/*
 * Finds the host's resource library by a name kept in the host's string table, and turns its
 * compressed pictures into bitmaps.
 */
#include "QvResLibrary.h"

#include <cstdint>

#include "Format/Ncmp/NcmpDecode.h"
#include "QvResource.h"
#include "QvSystem.h"
#include "Windows/NDCBITMAP.h"

std::string ResLibraryName(HINSTANCE host) {
  // Holds 15 characters and the terminator; it stays empty when the string is missing.
  char name[16] = "";
  LoadStringA(host, IDS_RESOURCE_LIBRARY, name, sizeof(name));
  return name;
}

std::string ResLibraryPath(HINSTANCE host) { return ModuleFolder(host) + ResLibraryName(host); }

bool LoadNcmpPicture(NDCBITMAP& picture, HWND window, HMODULE library, const char* name) {
  HRSRC found = library ? FindResourceA(library, name, "NCMP") : nullptr;
  HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return false;
  void* image = nullptr;
  uint32_t size = 0;
  if (!DecodeNcmp(&image, &size, bytes, SizeofResource(library, found))) return false;
  const bool ok = picture.LoadImage(window, image, size);
  // The decoded image belongs to this function and is freed whether or not LoadImage succeeded.
  FreeNcmp(&image);
  return ok;
}
