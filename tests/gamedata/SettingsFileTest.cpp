/*
 * Runs the settings code against a real config.ini in a temporary folder, from a first run with no
 * file through a change and a reload. Each pass opens the file, loads, and, when it writes, saves
 * the settings before calling Save on the ini object. The first result is checked as raw text, the
 * second through a fresh reader.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/NIniCtrl2.h"
#include "GameDataTestUtil.h"
#include "SaveStateIni.h"

TEST(ModuleSettingsFile, FirstRunCreatesConfigIniWithTheDefaultsAndReadsItBack) {
  TempFolder dir;
  SaveStateIniType settings;
  {
    NIniCtrl2 ini;
    ASSERT_TRUE(ini.Open(dir.Dir().c_str(), "config.ini"));
    LoadSettings(settings, ini);
    SaveSettings(settings, ini);
    ASSERT_TRUE(ini.Save());
  }
  const std::vector<uint8_t> bytes = ReadBytes(dir.File("config.ini"));
  const std::string text(bytes.begin(), bytes.end());
  for (const char* line : {"[Option]", "Bgm=3", "Jingle=3", "Se=3", "[System]", "BootWin=0", "TexFmt=1"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_LT(text.find("[Option]"), text.find("[System]"));

  // The order is TexFmt, BootWin, Bgm, Jingle, Se, and each value differs from its default (1, 0,
  // 3, 3, 3), so a key that was not rewritten shows up below.
  settings = {2, 1, 0, 1, 2};
  {
    NIniCtrl2 ini;
    ASSERT_TRUE(ini.Open(dir.Dir().c_str(), "config.ini"));
    SaveStateIniType ignored;
    LoadSettings(ignored, ini);
    SaveSettings(settings, ini);
    ASSERT_TRUE(ini.Save());
  }
  NIniCtrl2 ini;
  ASSERT_TRUE(ini.Open(dir.Dir().c_str(), "config.ini"));
  SaveStateIniType read;
  LoadSettings(read, ini);
  EXPECT_EQ(read.TexFmt, 2u);
  EXPECT_EQ(read.BootWin, 1);
  EXPECT_EQ(read.Bgm, 0u);
  EXPECT_EQ(read.Jingle, 1u);
  EXPECT_EQ(read.Se, 2u);
}
