/*
 * Checks the logic of NIniStore without touching a disk. FakeIni overrides the two private virtual
 * functions through which the store reads and writes single values, and keeps the data in a map.
 * Registration reads through the first and Save writes through the second, so a test can put
 * values into file beforehand and compare writes afterwards. Between those two points the store
 * works on its own copy, which is why changing file after a key is registered has no effect.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/NIniStore.h"

namespace {
// A profile "file" in memory that records what the store writes and can refuse a chosen write.
class FakeIni : public NIniStore {
 public:
  // Keyed by section and key with exact case.
  std::map<std::pair<std::string, std::string>, std::string> file;
  std::vector<std::string> writes;  // "section/key=value" in the order written
  // Compared with the number of writes already recorded, which is never negative, so -1 lets every
  // write through.
  int failWriteAt = -1;             // index of the write that fails

 private:
  void prvReadProfile(const char* section, const char* key, const char* defaultText, char* buffer, uint32_t size,
                      const char* path) override {
    const auto found = file.find({section, key});
    // A missing entry gives the caller's default, and that is how defaults get into the store.
    const std::string value = found == file.end() ? defaultText : found->second;
    std::strncpy(buffer, value.c_str(), size - 1);
  }
  bool prvWriteProfile(const char* section, const char* key, const char* value, const char* path) override {
    // A refused write is not recorded, so writes lists only what succeeded.
    if (static_cast<int>(writes.size()) == failWriteAt) return false;
    writes.push_back(std::string(section) + "/" + key + "=" + value);
    file[{section, key}] = value;
    return true;
  }
};
}  // namespace

// Nothing works before Open, and failed reads leave the caller's variables alone.
TEST(NIniStore, EveryOperationFailsWhileUnbound) {
  FakeIni ini;
  std::string text = "untouched";
  int number = 5;
  EXPECT_FALSE(ini.AddString("S", "K", "d"));
  EXPECT_FALSE(ini.AddInt("S", "K", 1));
  EXPECT_FALSE(ini.GetString(text, "S", "K"));
  EXPECT_FALSE(ini.GetInt(number, "S", "K"));
  EXPECT_FALSE(ini.SetString("S", "K", "v"));
  EXPECT_FALSE(ini.SetInt("S", "K", 2));
  EXPECT_FALSE(ini.Save());
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(number, 5);
}

TEST(NIniStore, OpenJoinsThePathAndANullFileUnbinds) {
  FakeIni ini;
  ASSERT_TRUE(ini.Open(nullptr, "config.ini"));
  EXPECT_EQ(ini.GetPath(), "config.ini");
  ASSERT_TRUE(ini.Open("C:/game/", "config.ini"));
  // The two parts are joined as they are, so the folder has to bring its own trailing slash.
  EXPECT_EQ(ini.GetPath(), "C:/game/config.ini");
  ASSERT_TRUE(ini.AddInt("System", "BootWin", 1));

  EXPECT_FALSE(ini.Open("C:/game/", nullptr));
  EXPECT_EQ(ini.GetPath(), "");
  std::string text;
  // Opening with a null file name also makes the key registered before unreachable.
  EXPECT_FALSE(ini.GetString(text, "System", "BootWin"));
  EXPECT_FALSE(ini.Save());
}

TEST(NIniStore, RegistrationTakesTheFileValueOverTheDefaultOnce) {
  FakeIni ini;
  ini.file[{"System", "BootWin"}] = "0";
  ASSERT_TRUE(ini.Open("dir/", "config.ini"));
  ASSERT_TRUE(ini.AddInt("System", "BootWin", 1));
  ASSERT_TRUE(ini.AddInt("System", "TexFmt", 1));
  int value = -1;
  ASSERT_TRUE(ini.GetInt(value, "System", "BootWin"));
  EXPECT_EQ(value, 0);
  std::string text;
  ASSERT_TRUE(ini.GetString(text, "System", "TexFmt"));
  EXPECT_EQ(text, "1");

  // A second registration fails and keeps the first value, even though the file changed meanwhile.
  ini.file[{"System", "BootWin"}] = "7";
  EXPECT_FALSE(ini.AddString("System", "BootWin", "3"));
  ASSERT_TRUE(ini.GetInt(value, "System", "BootWin"));
  EXPECT_EQ(value, 0);

  // The pair S and K is not registered yet, so the null argument is the only reason for each
  // refusal.
  EXPECT_FALSE(ini.AddString(nullptr, "K", "d"));
  EXPECT_FALSE(ini.AddString("S", nullptr, "d"));
  EXPECT_FALSE(ini.AddString("S", "K", nullptr));
}

TEST(NIniStore, SetChangesOnlyRegisteredKeys) {
  FakeIni ini;
  ASSERT_TRUE(ini.Open(nullptr, "config.ini"));
  ASSERT_TRUE(ini.AddInt("Option", "Bgm", 10));
  ASSERT_TRUE(ini.SetInt("Option", "Bgm", -3));
  EXPECT_FALSE(ini.SetString("Option", "Se", "5"));   // key never registered
  EXPECT_FALSE(ini.SetString("Other", "Bgm", "5"));   // section never registered
  EXPECT_FALSE(ini.SetString("Option", "BGM", "5"));  // names are case-sensitive
  EXPECT_FALSE(ini.SetString("Option", "Bgm", nullptr));
  ASSERT_TRUE(ini.Save());
  // The refused calls must leave no trace, so Save writes one line with the last accepted value.
  EXPECT_EQ(ini.writes, std::vector<std::string>{"Option/Bgm=-3"});
}

// Registers the keys out of order and expects them sorted by unsigned byte: G (0x47) comes before
// g (0x67), and 0x8A after S (0x53). Compared as signed chars, the Shift-JIS section would come
// first.
TEST(NIniStore, SaveWritesSectionsAndKeysInByteOrder) {
  FakeIni ini;
  ASSERT_TRUE(ini.Open(nullptr, "config.ini"));
  ASSERT_TRUE(ini.AddInt("System", "TexFmt", 1));
  ASSERT_TRUE(ini.AddInt("Option", "Se", 3));
  ASSERT_TRUE(ini.AddInt("Option", "Jingle", 2));
  ASSERT_TRUE(ini.AddInt("Option", "Bgm", 1));
  ASSERT_TRUE(ini.AddInt("Option", "BGM", 0));        // capitals sort before small letters
  ASSERT_TRUE(ini.AddInt("\x8A\x4F", "K", 4));       // a Shift-JIS name: bytes above 127 sort last
  ASSERT_TRUE(ini.AddInt("System", "Tex", 5));        // a prefix sorts before the longer name
  ASSERT_TRUE(ini.Save());
  const std::vector<std::string> expected = {"Option/BGM=0",  "Option/Bgm=1",  "Option/Jingle=2", "Option/Se=3",
                                             "System/Tex=5",  "System/TexFmt=1", "\x8A\x4F/K=4"};
  EXPECT_EQ(ini.writes, expected);

  FakeIni empty;
  ASSERT_TRUE(empty.Open(nullptr, "config.ini"));
  EXPECT_TRUE(empty.Save());
  EXPECT_TRUE(empty.writes.empty());
}

TEST(NIniStore, SaveStopsAtTheFirstFailedWrite) {
  FakeIni ini;
  ASSERT_TRUE(ini.Open(nullptr, "config.ini"));
  for (const char* key : {"A", "B", "C"}) ASSERT_TRUE(ini.AddInt("S", key, 1));
  // Write 0, key A, goes through and write 1, key B, is refused; C must not be tried after that.
  ini.failWriteAt = 1;
  EXPECT_FALSE(ini.Save());
  EXPECT_EQ(ini.writes, std::vector<std::string>{"S/A=1"});
}

// Leading spaces and a sign are accepted, reading stops at the first other character, and numbers
// beyond the int range are clamped to its ends.
TEST(NIniStore, GetIntReadsTheLeadingNumber) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{" 12ab", 12}, {"abc", 0}, {"-7", -7}, {"", 0}, {"+42", 42},
               {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
  for (const auto& c : cases) {
    FakeIni ini;
    ASSERT_TRUE(ini.Open(nullptr, "config.ini"));
    ASSERT_TRUE(ini.AddString("S", "K", c.text));
    // Starts at a value no case expects, so a result of 0 for text without a number shows that the
    // output was really written.
    int value = 1234;
    ASSERT_TRUE(ini.GetInt(value, "S", "K")) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST(NIniStore, ReadsOfUnknownKeysLeaveTheOutputAlone) {
  FakeIni ini;
  ASSERT_TRUE(ini.Open(nullptr, "config.ini"));
  ASSERT_TRUE(ini.AddString("S", "K", "v"));
  std::string text = "keep";
  int number = 9;
  // Differs from the registered K only in case; the calls below try an unknown section and null
  // names.
  EXPECT_FALSE(ini.GetString(text, "S", "k"));
  EXPECT_FALSE(ini.GetString(text, "T", "K"));
  EXPECT_FALSE(ini.GetString(text, nullptr, "K"));
  EXPECT_FALSE(ini.GetInt(number, "S", nullptr));
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(number, 9);
}
