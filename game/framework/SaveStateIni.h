#pragma once
#include <cstdint>

class NIniStore;

// The five user settings kept in the module's "config.ini".
struct SaveStateIniType {
  uint32_t TexFmt = 1;  // 0 each image's own format, 1 32-bit preferred, 2 16-bit preferred
  uint8_t BootWin = 0;  // 1 start in a window, 0 full screen
  uint32_t Bgm = 3;     // volume levels 0-3
  uint32_t Jingle = 3;
  uint32_t Se = 3;
};

enum { kSettingCount = 5 };

// Section and key of setting index 0-4 (TexFmt, BootWin, Bgm, Jingle, Se); false, with both names empty,
// for any other index.
bool GetSettingKey(int index, const char** section, const char** key);

// Registers the five keys with the record's values as defaults and copies the file's values back, in the
// order BootWin, TexFmt, Bgm, Jingle, Se. A texture format or a level outside its table keeps the value
// the record had, so the tables indexed by them are never read outside.
void LoadSettings(SaveStateIniType& settings, NIniStore& ini);
// Copies the record into the store; the caller writes the file with NIniStore::Save.
void SaveSettings(const SaveStateIniType& settings, NIniStore& ini);

// Direct3D format value of a texture-format choice: 0 (each image's own format), 21 (A8R8G8B8) or
// 26 (A4R4G4B4); a choice outside 0-2 counts as 0.
uint32_t GetTextureFormatCode(uint32_t texFmt);
// Volume factor of a level: 0 silent .. 3 full; a level outside 0-3 counts as full.
float GetVolumeFactor(uint32_t level);
