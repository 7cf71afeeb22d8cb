/*
 * Runs NIniCtrl2 against real files in a temp folder that the fixture makes and removes for each
 * test. The tests follow the order the class needs: Open binds a path, AddInt or AddString
 * registers a key and takes the file's value or the default, Get and Set work on the registered
 * value in memory, and Save writes it out. Write and Read bypass the class, so a test can prepare
 * a file or see what really reached the disk.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "Base/NIniCtrl2.h"

namespace {
// A fresh folder per test, named with '/' separators and a trailing '/' like the module's own folders.
class NIniCtrl2File : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    // The process id keeps test runs going on at the same time out of each other's folders.
    dir = std::string(temp) + "vemo_ini_" + std::to_string(GetCurrentProcessId()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CreateDirectoryA(dir.c_str(), nullptr);
    for (char& c : dir)
      if (c == '\\') c = '/';
    dir += "/";
  }
  // RemoveDirectoryA removes only empty folders, so a test that makes files other than config.ini
  // must delete them itself.
  void TearDown() override {
    DeleteFileA((dir + "config.ini").c_str());
    RemoveDirectoryA(dir.c_str());
  }
  // Binary mode keeps the \r\n in the text as given. An existing file is replaced whole.
  void Write(const std::string& text, const char* file = "config.ini") {
    std::FILE* f = std::fopen((dir + file).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // A missing file reads as an empty string, which the check before Save relies on.
  std::string Read() {
    std::string text;
    if (std::FILE* f = std::fopen((dir + "config.ini").c_str(), "rb")) {
      char buffer[4096];
      size_t got;
      while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
      std::fclose(f);
    }
    return text;
  }
  std::string dir;
};
}  // namespace

TEST_F(NIniCtrl2File, MissingFileGivesDefaultsAndSaveWritesInOrder) {
  {
    NIniCtrl2 ini;
    ASSERT_TRUE(ini.Open(dir.c_str(), "config.ini"));
    ASSERT_TRUE(ini.AddInt("System", "TexFmt", 1));
    ASSERT_TRUE(ini.AddInt("Option", "Se", 8));
    ASSERT_TRUE(ini.AddInt("Option", "Jingle", 9));
    ASSERT_TRUE(ini.AddInt("Option", "Bgm", 10));
    int value = 0;
    ASSERT_TRUE(ini.GetInt(value, "System", "TexFmt"));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(ini.SetInt("Option", "Bgm", 4));
    EXPECT_EQ(Read(), "");  // nothing reaches the file before Save
    ASSERT_TRUE(ini.Save());
  }
  const std::string text = Read();
  const size_t option = text.find("[Option]"), system = text.find("[System]");
  const size_t bgm = text.find("Bgm=4"), jingle = text.find("Jingle=9"), se = text.find("Se=8");
  // find gives npos, the largest value, for missing text. With system known to be found, the chain
  // of EXPECT_LT below also proves that the other four strings are there. The keys were registered
  // in the opposite order, so the sorting comes from the class.
  ASSERT_NE(system, std::string::npos) << text;
  EXPECT_LT(option, system) << text;
  EXPECT_LT(bgm, jingle) << text;
  EXPECT_LT(jingle, se) << text;
  EXPECT_LT(se, system) << text;

  NIniCtrl2 again;
  ASSERT_TRUE(again.Open(dir.c_str(), "config.ini"));
  // The default of 10 differs from the saved 4, so the value read shows which one won.
  ASSERT_TRUE(again.AddInt("Option", "Bgm", 10));
  int value = 0;
  ASSERT_TRUE(again.GetInt(value, "Option", "Bgm"));
  EXPECT_EQ(value, 4);
}

TEST_F(NIniCtrl2File, FileValueWinsAndOtherLinesSurviveSave) {
  Write("; the user's note\r\n[System]\r\nBootWin=0\r\nExtra=keep\r\n[Other]\r\nX=1\r\n");
  NIniCtrl2 ini;
  ASSERT_TRUE(ini.Open(dir.c_str(), "config.ini"));
  ASSERT_TRUE(ini.AddInt("System", "BootWin", 1));
  int value = -1;
  ASSERT_TRUE(ini.GetInt(value, "System", "BootWin"));
  // The default was 1, so 0 can only have come from the file.
  EXPECT_EQ(value, 0);

  // The file changes, yet a second registration keeps the first value.
  Write("[System]\r\nBootWin=5\r\nExtra=keep\r\n[Other]\r\nX=1\r\n");
  EXPECT_FALSE(ini.AddInt("System", "BootWin", 1));
  ASSERT_TRUE(ini.GetInt(value, "System", "BootWin"));
  EXPECT_EQ(value, 0);

  ASSERT_TRUE(ini.SetInt("System", "BootWin", 1));
  // Extra is in the file, but being there does not register it; only the Add calls do.
  EXPECT_FALSE(ini.SetString("System", "Extra", "gone"));  // never registered: never written
  ASSERT_TRUE(ini.Save());
  const std::string text = Read();
  EXPECT_NE(text.find("BootWin=1"), std::string::npos) << text;
  // Save changes the registered keys and leaves the rest of the file in place.
  EXPECT_NE(text.find("Extra=keep"), std::string::npos) << text;
  EXPECT_NE(text.find("[Other]"), std::string::npos) << text;
  EXPECT_NE(text.find("X=1"), std::string::npos) << text;
}

TEST_F(NIniCtrl2File, LongValueIsCutTo1023Characters) {
  const std::string value(1100, 'v');
  Write("[Data]\r\nLong=" + value + "\r\n");
  NIniCtrl2 ini;
  ASSERT_TRUE(ini.Open(dir.c_str(), "config.ini"));
  ASSERT_TRUE(ini.AddString("Data", "Long", "short"));
  std::string read;
  ASSERT_TRUE(ini.GetString(read, "Data", "Long"));
  // 1023 characters and a closing null make 1024 bytes; the rest of the value is dropped without
  // an error.
  EXPECT_EQ(read, value.substr(0, 1023));
}

TEST_F(NIniCtrl2File, SaveIntoAMissingFolderFails) {
  NIniCtrl2 ini;
  // Open succeeds without the folder, so a bad path first shows when Save fails.
  ASSERT_TRUE(ini.Open((dir + "no/such/folder/").c_str(), "config.ini"));
  ASSERT_TRUE(ini.AddInt("System", "TexFmt", 1));  // a missing file only means defaults
  std::string read;
  ASSERT_TRUE(ini.GetString(read, "System", "TexFmt"));
  // AddInt keeps its default as text, so it can be read back as a string.
  EXPECT_EQ(read, "1");
  EXPECT_FALSE(ini.Save());
}

// A settings file of more than 1 MiB counts as missing and is left alone; one of exactly 1 MiB is read and
// saved like any other. Each file is a real setting, then a comment line filling it to its size; past
// 2 MiB the rest is holes of a sparse file, which a whole read would have to fill.
TEST_F(NIniCtrl2File, FileOverOneMiBCountsAsMissingAndIsLeftAlone) {
  const std::string head = "[System]\r\nBootWin=0\r\n";
  const uint64_t kLimit = 1 << 20, kText = 2 << 20;
  const struct {
    const char* file;
    uint64_t size;
    bool read;
  } cases[] = {{"at.ini", kLimit, true}, {"over.ini", kLimit + 1, false}, {"huge.ini", 2ULL << 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir + c.file;
    // At most 2 MiB is written as text; the 2 GiB case gets the rest of its size from SetEndOfFile
    // below.
    const uint64_t text = c.size < kText ? c.size : kText;
    // The 3 taken off are the semicolon and the \r\n. With a 21-byte head, the 1 MiB file gets
    // 1048552 filler characters and comes out at exactly 1048576 bytes.
    Write(head + ";" + std::string(size_t(text) - head.size() - 3, 'x') + "\r\n", c.file);
    if (c.size > text) {
      const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      LARGE_INTEGER size;
      size.QuadPart = LONGLONG(c.size);
      // Moving the pointer past the end and setting the end there makes the file longer without
      // writing the bytes between.
      EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
      CloseHandle(file);
    }

    const DWORD start = GetTickCount();
    NIniCtrl2 ini;
    ASSERT_TRUE(ini.Open(dir.c_str(), c.file));
    ASSERT_TRUE(ini.AddInt("System", "BootWin", 1));
    ASSERT_TRUE(ini.AddString("System", "Name", "default"));
    // Covers Open and both registrations. Unsigned subtraction stays right even if the tick count
    // wraps in between.
    const DWORD took = GetTickCount() - start;
    int value = -1;
    ASSERT_TRUE(ini.GetInt(value, "System", "BootWin"));
    // The file says 0 and the default is 1, so 1 means that the file was not read.
    EXPECT_EQ(value, c.read ? 0 : 1);
    std::string name;
    ASSERT_TRUE(ini.GetString(name, "System", "Name"));
    EXPECT_EQ(name, "default");
    ASSERT_TRUE(ini.SetInt("System", "BootWin", 2));
    // For an oversized file Save must fail as well, or the user's file would be changed.
    EXPECT_EQ(ini.Save(), c.read);

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    const uint64_t size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string first(head.size(), '\0');
    // BootWin=2 is as long as BootWin=0, so reading the length of head still takes in the whole
    // setting after a save.
    EXPECT_EQ(std::fread(&first[0], 1, first.size(), f), first.size());
    std::fclose(f);
    if (c.read) {
      EXPECT_NE(first.find("BootWin=2"), std::string::npos) << first;
    } else {
      // The limit guards against reading 2 GiB before refusing it.
      EXPECT_LT(took, 1000u);
      EXPECT_EQ(size, c.size);
      EXPECT_EQ(first, head);
    }
    // TearDown deletes config.ini alone, and this file would keep the folder from being removed.
    DeleteFileA(path.c_str());
  }
}
