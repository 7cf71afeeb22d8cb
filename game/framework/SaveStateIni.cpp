/*
 * Moves the five user settings between the settings record and the ini store, and turns levels and
 * format choices into the values used by sound and graphics. Loading and saving both find section
 * and key through GetSettingKey, so one table decides where a setting lives.
 */
#include "SaveStateIni.h"

#include "Base/NIniStore.h"

namespace {
struct SettingKey {
  const char* section;
  const char* key;
};
// The order has to match the index enum below and the values array in SaveSettings; a change in
// one place alone would store settings under the wrong key.
const SettingKey kKeys[kSettingCount] = {
    {"System", "TexFmt"}, {"System", "BootWin"}, {"Option", "Bgm"}, {"Option", "Jingle"}, {"Option", "Se"}};

enum { kTexFmt = 0, kBootWin = 1, kBgm = 2, kJingle = 3, kSe = 4 };
const uint32_t kTexFmtCount = 3;
const uint32_t kLevelCount = 4;

// Reads one setting into value; a value of limit or more (or below 0) is refused and value kept.
void prvLoad(NIniStore& ini, int index, uint32_t& value, uint32_t limit) {
  const char* section;
  const char* key;
  GetSettingKey(index, &section, &key);
  ini.AddInt(section, key, static_cast<int>(value));
  int read = 0;
  if (!ini.GetInt(read, section, key)) return;
  // With limit 3, a read of 2 is taken, while 3 and -1 leave value as it was.
  if (read >= 0 && static_cast<uint32_t>(read) < limit) value = static_cast<uint32_t>(read);
}
}  // namespace

bool GetSettingKey(int index, const char** section, const char** key) {
  const bool known = index >= 0 && index < kSettingCount;
  *section = known ? kKeys[index].section : "";
  *key = known ? kKeys[index].key : "";
  return known;
}

void LoadSettings(SaveStateIniType& settings, NIniStore& ini) {
  const char* section;
  const char* key;
  GetSettingKey(kBootWin, &section, &key);
  ini.AddInt(section, key, settings.BootWin);
  int bootWin = 0;
  // BootWin has no range check, just the cut to a byte: 257 becomes 1 and 256 becomes 0.
  if (ini.GetInt(bootWin, section, key)) settings.BootWin = static_cast<uint8_t>(bootWin);  // low byte
  prvLoad(ini, kTexFmt, settings.TexFmt, kTexFmtCount);
  prvLoad(ini, kBgm, settings.Bgm, kLevelCount);
  prvLoad(ini, kJingle, settings.Jingle, kLevelCount);
  prvLoad(ini, kSe, settings.Se, kLevelCount);
}

void SaveSettings(const SaveStateIniType& settings, NIniStore& ini) {
  const uint32_t values[kSettingCount] = {settings.TexFmt, settings.BootWin, settings.Bgm, settings.Jingle,
                                          settings.Se};
  // The write order differs from the index order, so values is looked up by index and not by loop
  // position.
  const int order[kSettingCount] = {kBootWin, kTexFmt, kBgm, kJingle, kSe};
  for (int index : order) {
    const char* section;
    const char* key;
    GetSettingKey(index, &section, &key);
    ini.SetInt(section, key, static_cast<int>(values[index]));
  }
}

float GetVolumeFactor(uint32_t level) {
  static const float kFactors[kLevelCount] = {0.0f, 0.8f, 0.93f, 1.0f};
  // A level past the table uses the last entry: level 7 reads index 3 and gives 1.0.
  return kFactors[level < kLevelCount ? level : kLevelCount - 1];
}

uint32_t GetTextureFormatCode(uint32_t texFmt) {
  static const uint32_t kFormats[kTexFmtCount] = {0, 21, 26};
  return texFmt < kTexFmtCount ? kFormats[texFmt] : 0;
}
