/*
 * Checks the settings code without touching the disk, by giving it an ini store whose reads and
 * writes go to a map. LoadFrom opens such a store and loads a settings record from it; the tests
 * then save the record and look at the map, or fill the map first and look at the record. The
 * lookup tables for keys, volumes and texture formats are checked directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "Base/NIniStore.h"
#include "SaveStateIni.h"

namespace {
// A profile file in memory.
class MemoryIni : public NIniStore {
 public:
  std::map<std::pair<std::string, std::string>, std::string> file;

 private:
  void prvReadProfile(const char* section, const char* key, const char* defaultText, char* buffer, uint32_t size,
                      const char*) override {
    const auto found = file.find({section, key});
    // A missing key yields the caller's default text. At most size - 1 characters are copied, and
    // a shorter text is padded with zeros up to that length.
    std::strncpy(buffer, found == file.end() ? defaultText : found->second.c_str(), size - 1);
  }
  bool prvWriteProfile(const char* section, const char* key, const char* value, const char*) override {
    file[{section, key}] = value;
    return true;
  }
};

SaveStateIniType LoadFrom(MemoryIni& ini) {
  // The folder and file names do not affect the result, because both overrides ignore the path
  // they are given.
  ini.Open("mod/", "config.ini");
  SaveStateIniType settings;
  LoadSettings(settings, ini);
  return settings;
}
}  // namespace

TEST(ModuleSettings, FirstRunWritesTheDefaults) {
  MemoryIni ini;
  SaveStateIniType settings = LoadFrom(ini);
  SaveSettings(settings, ini);
  ASSERT_TRUE(ini.Save());
  const std::map<std::pair<std::string, std::string>, std::string> expected = {
      {{"Option", "Bgm"}, "3"},      {{"Option", "Jingle"}, "3"},  {{"Option", "Se"}, "3"},
      {{"System", "BootWin"}, "0"}, {{"System", "TexFmt"}, "1"}};
  // Comparing the whole map also catches an extra key or one filed under the wrong section.
  EXPECT_EQ(ini.file, expected);
}

TEST(ModuleSettings, ValuesFromTheFileStayInsideTheirTables) {
  struct Case {
    const char* section;
    const char* key;
    const char* text;
    uint32_t expected;
  };
  // Volumes outside 0 to 3 become 3, and TexFmt outside 0 to 2 becomes 1. The text "abc" stays 0
  // because 0 is itself a valid TexFmt. For BootWin, 257 is 0x101, whose low byte is 1.
  const Case cases[] = {
      {"System", "BootWin", "1", 1},   {"System", "BootWin", "257", 1},  // the low byte
      {"System", "TexFmt", "2", 2},    {"System", "TexFmt", "0", 0},     {"System", "TexFmt", "7", 1},
      {"System", "TexFmt", "-1", 1},   {"System", "TexFmt", "abc", 0},   // not a number reads as 0
      {"Option", "Bgm", "0", 0},       {"Option", "Bgm", "4", 3},        {"Option", "Jingle", "-5", 3},
      {"Option", "Se", "2", 2},        {"Option", "Se", "99999", 3},
  };
  for (const Case& c : cases) {
    // A new store for each case leaves the other four keys absent, so the case depends on one text
    // alone.
    MemoryIni ini;
    ini.file[{c.section, c.key}] = c.text;
    const SaveStateIniType s = LoadFrom(ini);
    const std::map<std::string, uint32_t> read = {
        {"BootWin", s.BootWin}, {"TexFmt", s.TexFmt}, {"Bgm", s.Bgm}, {"Jingle", s.Jingle}, {"Se", s.Se}};
    EXPECT_EQ(read.at(c.key), c.expected) << c.key << "=" << c.text;
  }
}

TEST(ModuleSettings, ChangedValuesRoundTrip) {
  MemoryIni ini;
  SaveStateIniType settings = LoadFrom(ini);
  settings = {2, 1, 0, 1, 2};
  SaveSettings(settings, ini);
  ASSERT_TRUE(ini.Save());
  // Reading through a second store that shares just the file contents shows that the values came
  // from the map and not from anything the first store still held.
  MemoryIni again;
  again.file = ini.file;
  const SaveStateIniType read = LoadFrom(again);
  EXPECT_EQ(read.TexFmt, 2u);
  EXPECT_EQ(read.BootWin, 1);
  EXPECT_EQ(read.Bgm, 0u);
  EXPECT_EQ(read.Jingle, 1u);
  EXPECT_EQ(read.Se, 2u);
}

TEST(ModuleSettings, KeyTableVolumeFactorsAndTextureFormats) {
  const char* section = nullptr;
  const char* key = nullptr;
  ASSERT_TRUE(GetSettingKey(4, &section, &key));
  EXPECT_STREQ(section, "Option");
  EXPECT_STREQ(key, "Se");
  // These are the indexes just outside the five keys. The pointers still hold "Option" and "Se"
  // from the call above, so the checks show that a refused index overwrites them with empty texts.
  for (int index : {-1, 5}) {
    EXPECT_FALSE(GetSettingKey(index, &section, &key));
    EXPECT_STREQ(section, "");
    EXPECT_STREQ(key, "");
  }
  EXPECT_EQ(GetVolumeFactor(0), 0.0f);
  EXPECT_EQ(GetVolumeFactor(1), 0.8f);
  EXPECT_EQ(GetVolumeFactor(2), 0.93f);
  EXPECT_EQ(GetVolumeFactor(3), 1.0f);
  // An index past the volume table gives full volume, the same as index 3.
  EXPECT_EQ(GetVolumeFactor(1000), 1.0f);
  EXPECT_EQ(GetTextureFormatCode(0), 0u);
  EXPECT_EQ(GetTextureFormatCode(1), 21u);
  EXPECT_EQ(GetTextureFormatCode(2), 26u);
  // An index past the format table gives 0, the same as index 0.
  EXPECT_EQ(GetTextureFormatCode(3), 0u);
}
