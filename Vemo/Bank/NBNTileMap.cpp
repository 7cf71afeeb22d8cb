/*
 * Turns one compressed bank entry into a tile map, freeing both the entry and the decoded buffer
 * whatever the outcome.
 */
#include "Bank/NBNCtrl.h"
#include "Format/Map/NMpcCtrl.h"
#include "Format/Ncmp/NcmpDecode.h"

bool LoadTileMapFromBank(NMpcCtrl* map, const char* fileName, int32_t index) {
  if (map == nullptr) return false;
  uint8_t* entry = nullptr;
  uint32_t entrySize = 0;
  if (!LoadBankEntry(&entry, fileName, index, &entrySize)) return false;
  void* decoded = nullptr;
  uint32_t decodedSize = 0;
  // The map is touched only when decoding succeeded.
  const bool ok = DecodeNcmp(&decoded, &decodedSize, entry, entrySize) &&
                  map->Load(static_cast<const uint8_t*>(decoded), decodedSize);
  FreeNcmp(&decoded);
  delete[] entry;
  return ok;
}
