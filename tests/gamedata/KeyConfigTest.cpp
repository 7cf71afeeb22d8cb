/*
 * These tests pin down the two byte formats of the key configuration and the rules for merging
 * them with the defaults. The binding file holds only codes, while the exchange record also
 * carries the title and the names. Loading yields binding sets, ReconcileKeyConfig fits them to
 * the groups, and the record functions build, parse, read back and patch the packed bytes. Bad
 * input is refused as a whole: a file leaves no sets, and a damaged record leaves the sets being
 * read into untouched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/AllocationWatch.h"
#include "GameDataTestUtil.h"
#include "KeyConfig.h"

namespace {
// Starts from no saved sets, which cannot match the two groups, so reconciling fills the sets with
// the default codes.
std::vector<KeyConfigBindingSet> DefaultSets() {
  std::vector<KeyConfigGroup> groups;
  AppendDefaultKeyGroups(groups);
  std::vector<KeyConfigBindingSet> sets;
  ReconcileKeyConfig(sets, groups);
  return sets;
}

// Compares only the pairs below each set's count. What the unused places of the array hold does
// not matter.
bool SameSets(const std::vector<KeyConfigBindingSet>& a, const std::vector<KeyConfigBindingSet>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].count != b[i].count) return false;
    for (int32_t k = 0; k < a[i].count; ++k) {
      if (a[i].pairs[k].keyboard != b[i].pairs[k].keyboard || a[i].pairs[k].controller != b[i].pairs[k].controller)
        return false;
    }
  }
  return true;
}

// Ten bytes: eight of magic, the version at index 8 and the number of sets at index 9. The tests
// below damage the header by these positions.
std::vector<uint8_t> FileHeader(uint8_t version, uint8_t sets) {
  std::vector<uint8_t> b = {'N', 'Q', 'V', 'C', 'F', 'G', 'D', 'T', version, sets};
  return b;
}

// Writes one count byte and then eight bytes per pair, so 6 pairs take 49 bytes. The count is not
// checked, which lets the tests write sets of 0 or 17 entries.
void PutPairs(std::vector<uint8_t>& b, int count) {
  b.push_back(static_cast<uint8_t>(count));
  for (int k = 0; k < count; ++k) {
    PutI32(b, 'A' + k);
    PutI32(b, 0x10000 * (k + 1));
  }
}

// Gives entry k codes that tell it apart: the second gets 0x41 + 1 = 0x42 and 0x10000 << 1 =
// 0x20000. Numbering restarts in each group. The list must not be longer than the fixed entries
// array.
KeyConfigGroup Group(const std::string& name, std::vector<std::string> entries) {
  KeyConfigGroup g;
  g.name = name;
  g.count = static_cast<int32_t>(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) g.entries[k] = {entries[k], int32_t(0x41 + k), int32_t(0x10000 << k)};
  return g;
}
}  // namespace

TEST(KeyConfigDefaults, TwoGroupsWithTheGamesBindings) {
  std::vector<KeyConfigGroup> groups;
  AppendDefaultKeyGroups(groups);
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(groups[0].count, 6);
  ASSERT_EQ(groups[1].count, 11);
  const int32_t systemKeys[6] = {13, 27, 38, 40, 37, 39};
  // Codes need not be unique within a group: entries 3 and 7 share both 38 and 0x1000000. Code 27
  // also occurs in both groups.
  const int32_t actionKeys[11] = {90, 67, 88, 38, 40, 37, 39, 38, 65, 83, 27};
  const int32_t actionPads[11] = {0x10000,   0x30000,   0x20000, 0x1000000, 0x2000000, 0x3000000,
                                  0x4000000, 0x1000000, 0x70000, 0x80000,   0x40000};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(groups[0].entries[k].keyboard, systemKeys[k]) << k;
  EXPECT_EQ(groups[0].entries[1].controller, 0x20000);
  EXPECT_EQ(groups[0].entries[5].controller, 0x4000000);
  for (int k = 0; k < 11; ++k) {
    EXPECT_EQ(groups[1].entries[k].keyboard, actionKeys[k]) << k;
    EXPECT_EQ(groups[1].entries[k].controller, actionPads[k]) << k;
  }
}

TEST(KeyConfigFile, RoundTripOfTheDefaultsIs148Bytes) {
  TempFolder dir;
  const std::string path = dir.File("keycfg.dat");
  std::vector<KeyConfigBindingSet> sets = DefaultSets();
  sets[1].pairs[3].keyboard = -7;  // any i32 survives
  ASSERT_TRUE(SaveKeyConfigFile(path.c_str(), sets));
  // The header takes 10 bytes, the first set 1 + 6 x 8 = 49 and the second 1 + 11 x 8 = 89, which
  // makes 148.
  EXPECT_EQ(ReadBytes(path).size(), 148u);
  std::vector<KeyConfigBindingSet> read;
  EXPECT_EQ(LoadKeyConfigFile(path.c_str(), read), KeyConfigFileResult::Loaded);
  EXPECT_TRUE(SameSets(read, sets));
}

TEST(KeyConfigFile, MissingFileIsCreatedEmpty) {
  TempFolder dir;
  const std::string path = dir.File("keycfg.dat");
  // The list starts filled, so finding it empty afterwards shows that loading clears what the
  // caller passed in.
  std::vector<KeyConfigBindingSet> sets = DefaultSets();
  EXPECT_EQ(LoadKeyConfigFile(path.c_str(), sets), KeyConfigFileResult::Created);
  EXPECT_TRUE(sets.empty());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  // An empty file is read like any malformed one: no sets.
  EXPECT_EQ(LoadKeyConfigFile(path.c_str(), sets), KeyConfigFileResult::Loaded);
  EXPECT_TRUE(sets.empty());
}

TEST(KeyConfigFile, FolderThatTakesNoFileIsReported) {
  TempFolder dir;
  const std::string path = dir.File("missing/keycfg.dat");
  std::vector<KeyConfigBindingSet> sets;
  // Neither loading nor saving creates the missing folder.
  EXPECT_EQ(LoadKeyConfigFile(path.c_str(), sets), KeyConfigFileResult::Unwritable);
  EXPECT_FALSE(SaveKeyConfigFile(path.c_str(), DefaultSets()));
}

TEST(KeyConfigFile, MalformedFilesDropEverySavedBinding) {
  // A well-formed file of 148 bytes. Most cases below change one thing in a copy of it or build a
  // similar file with one wrong count.
  std::vector<uint8_t> good = FileHeader(1, 2);
  PutPairs(good, 6);
  PutPairs(good, 11);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  std::vector<uint8_t> b = good;
  b[0] = 'X';
  cases.push_back({"wrong magic", b});
  b = good;
  b[8] = 2;
  cases.push_back({"version 2", b});
  cases.push_back({"no sets", FileHeader(1, 0)});
  b = FileHeader(1, 2);
  PutPairs(b, 6);
  PutPairs(b, 0);
  cases.push_back({"a set of no entries", b});
  b = FileHeader(1, 1);
  PutPairs(b, 17);
  cases.push_back({"a set of 17 entries", b});
  // The header announces three sets but only two follow, so the reader runs out of bytes where the
  // third count should be.
  b = FileHeader(1, 3);
  PutPairs(b, 6);
  PutPairs(b, 11);
  cases.push_back({"fewer sets than announced", b});
  // The cuts fall inside the magic, before the set count, right after the header, after the first
  // set's count byte, and one byte before the end.
  for (size_t cut : {size_t(3), size_t(9), size_t(10), size_t(11), good.size() - 1}) {
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(cut))});
  }
  TempFolder dir;
  const std::string path = dir.File("keycfg.dat");
  for (const Case& c : cases) {
    WriteBytes(path, c.bytes);
    std::vector<KeyConfigBindingSet> sets = DefaultSets();
    // A malformed file still reports Loaded. A caller learns that nothing usable was in it only
    // from the empty list.
    EXPECT_EQ(LoadKeyConfigFile(path.c_str(), sets), KeyConfigFileResult::Loaded) << c.what;
    EXPECT_TRUE(sets.empty()) << c.what << " (" << c.bytes.size() << " bytes)";
  }
  // The undamaged bytes load, so the refusals above come from the damage and not from the way the
  // file was put together.
  WriteBytes(path, good);
  std::vector<KeyConfigBindingSet> sets;
  LoadKeyConfigFile(path.c_str(), sets);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[1].count, 11);
  EXPECT_EQ(sets[1].pairs[10].keyboard, 'A' + 10);
}

TEST(KeyConfigFile, FilesLargerThanTheLargestSetListAreNotRead) {
  TempFolder dir;
  const std::string path = dir.File("keycfg.dat");
  // The largest file the format allows, 255 sets of 16 entries, loads.
  std::vector<KeyConfigBindingSet> largest(255);
  for (KeyConfigBindingSet& set : largest) set.count = kKeyConfigMaxEntries;
  ASSERT_TRUE(SaveKeyConfigFile(path.c_str(), largest));
  std::vector<uint8_t> bytes = ReadBytes(path);
  // With 255 sets of 1 + 16 x 8 = 129 bytes after the 10-byte header, this is 32905 bytes.
  ASSERT_EQ(bytes.size(), kKeyConfigFileMaxSize);
  std::vector<KeyConfigBindingSet> sets;
  LoadKeyConfigFile(path.c_str(), sets);
  EXPECT_EQ(sets.size(), 255u);
  // The same with anything after it, up to 4 MiB, is refused without reading it all.
  for (size_t extra : {size_t(1), size_t(4) << 20}) {
    std::vector<uint8_t> longer = bytes;
    longer.resize(bytes.size() + extra);
    WriteBytes(path, longer);
    // Created after the test's own large buffer is built, so the peak reflects the load. Four
    // times the maximum leaves room for ordinary buffers but not for reading in the 4 MiB file.
    const AllocationWatch watch;
    EXPECT_EQ(LoadKeyConfigFile(path.c_str(), sets), KeyConfigFileResult::Loaded);
    EXPECT_TRUE(sets.empty()) << extra;
    if (AllocationWatch::Available()) {
      EXPECT_LT(watch.PeakBytes(), 4 * kKeyConfigFileMaxSize) << extra;
    }
  }
#ifndef _WIN32
  // An endless special file.
  const AllocationWatch watch;
  // This device never reaches an end, so a reader that looked for the end before checking the size
  // would not return. The limit has to apply to the bytes read so far.
  EXPECT_EQ(LoadKeyConfigFile("/dev/zero", sets), KeyConfigFileResult::Loaded);
  EXPECT_TRUE(sets.empty());
  if (AllocationWatch::Available()) {
    EXPECT_LT(watch.PeakBytes(), 4 * kKeyConfigFileMaxSize);
  }
#endif
}

TEST(KeyConfigFile, NothingUnreadableIsWritten) {
  TempFolder dir;
  const std::string path = dir.File("keycfg.dat");
  std::vector<KeyConfigBindingSet> sets(1);
  // Loading refuses a set of 17 entries, so saving must refuse it as well. Otherwise it would
  // leave a file whose bindings are all dropped at the next start.
  sets[0].count = 17;
  EXPECT_FALSE(SaveKeyConfigFile(path.c_str(), sets));
}

TEST(KeyConfigReconcile, SavedSetsReplaceDefaultsOnlyWhereTheyFit) {
  struct Case {
    const char* what;
    std::vector<int32_t> savedCounts;
    bool systemSaved, actionSaved;
  };
  // Two checks decide. The number of saved sets must equal the number of groups, or none is used.
  // After that each set is judged alone by its count: {6, 10} keeps the saved system set and falls
  // back to the defaults for the action group, which needs 11.
  const Case cases[] = {
      {"both fit", {6, 11}, true, true},
      {"action set of 10", {6, 10}, true, false},
      {"one set only", {6}, false, false},
      {"three sets", {6, 11, 4}, false, false},
      {"no file", {}, false, false},
  };
  for (const Case& c : cases) {
    std::vector<KeyConfigGroup> groups;
    AppendDefaultKeyGroups(groups);
    std::vector<KeyConfigBindingSet> sets;
    for (int32_t count : c.savedCounts) {
      KeyConfigBindingSet set;
      set.count = count;
      // Codes from 1000 and 2000 upwards occur in no default, so the first entry of a group tells
      // where its codes came from.
      for (int32_t k = 0; k < count; ++k) set.pairs[k] = {1000 + k, 2000 + k};
      sets.push_back(set);
    }
    ReconcileKeyConfig(sets, groups);
    EXPECT_EQ(groups[0].entries[0].keyboard, c.systemSaved ? 1000 : 13) << c.what;
    EXPECT_EQ(groups[1].entries[0].keyboard, c.actionSaved ? 1000 : 90) << c.what;
    EXPECT_EQ(groups[1].entries[0].controller, c.actionSaved ? 2000 : 0x10000) << c.what;
    // Whatever was saved, the sets now match the groups one to one, so the record can be read back.
    ASSERT_EQ(sets.size(), 2u) << c.what;
    // With two saved sets at least one was taken over here, so the result differs from the
    // defaults and is not compared with them.
    if (c.savedCounts.size() != 2) {
      EXPECT_TRUE(SameSets(sets, DefaultSets())) << c.what;
    }
  }
}

TEST(KeyConfigRecord, LayoutIsBytePackedAndTextsAreCopiedAsTheyAre) {
  std::vector<KeyConfigGroup> groups = {Group("Sys", {"ok", "100%s"}), Group("", {})};
  std::vector<uint8_t> record;
  ASSERT_TRUE(BuildKeyConfigRecord(record, "T", groups));
  // In order: version 1, the title with its NUL, the number of groups, then the first group's name
  // with its NUL and its entry count. An entry is its name, a NUL and two little-endian 32-bit
  // codes, with no padding. The percent sign in the second name must come through unformatted.
  std::vector<uint8_t> expected = {1, 'T', 0, 2, 'S', 'y', 's', 0, 2, 'o', 'k', 0};
  PutI32(expected, 0x41);
  PutI32(expected, 0x10000);
  for (char ch : std::string("100%s")) expected.push_back(static_cast<uint8_t>(ch));
  expected.push_back(0);
  PutI32(expected, 0x42);
  PutI32(expected, 0x20000);
  expected.insert(expected.end(), {0, 0});  // the empty group: its name's NUL and count 0
  EXPECT_EQ(record, expected);
}

TEST(KeyConfigRecord, NeverLargerThan1024Bytes) {
  std::vector<KeyConfigGroup> groups;
  groups.push_back(Group("G", std::vector<std::string>(16, std::string(60, 'n'))));
  std::vector<uint8_t> record;
  EXPECT_FALSE(BuildKeyConfigRecord(record, "T", groups));  // 16 x (61 + 8) bytes alone is over the limit
  EXPECT_TRUE(record.empty());
  groups[0].count = 17;
  EXPECT_FALSE(BuildKeyConfigRecord(record, "T", groups));
  groups = {Group("G", std::vector<std::string>(16, std::string(40, 'n')))};
  // The title length is what remains of 1024: 2 bytes for version and group count, 2 for the name
  // "G" with its NUL, 1 for the entry count, 16 x (41 + 8) = 784 for the entries and 1 for the
  // title's own NUL. That leaves 234 characters, and one more is refused.
  EXPECT_TRUE(BuildKeyConfigRecord(record, std::string(1024 - 2 - 2 - 1 - 16 * 49 - 1, 't'), groups));
  EXPECT_EQ(record.size(), 1024u);
  EXPECT_FALSE(BuildKeyConfigRecord(record, std::string(1024 - 2 - 2 - 1 - 16 * 49, 't'), groups));
}

TEST(KeyConfigRecord, ReadBackTakesTheEditedCodes) {
  std::vector<KeyConfigGroup> groups = {Group("A", {"x", "y"}), Group("B", {"z"})};
  std::vector<uint8_t> record;
  ASSERT_TRUE(BuildKeyConfigRecord(record, "Title", groups));
  // The plug-in's edit: the second code pair of group A, in place.
  const size_t pairAt = 1 + 6 + 1 + 2 + 1 + (2 + 8) + 2;
  record[pairAt] = 'Q';
  // Skips the four keyboard bytes and changes the third byte of the controller code. In
  // little-endian order that turns 0x20000 into 0x50000.
  record[pairAt + 4 + 2] = 0x05;
  // The caller supplies the sets, and there must be enough for the record's groups. The counts are
  // filled in from the record.
  std::vector<KeyConfigBindingSet> sets(2);
  ASSERT_TRUE(ReadKeyConfigRecord(record.data(), record.size(), sets));
  EXPECT_EQ(sets[0].count, 2);
  EXPECT_EQ(sets[0].pairs[0].keyboard, 0x41);
  EXPECT_EQ(sets[0].pairs[1].keyboard, 'Q');
  EXPECT_EQ(sets[0].pairs[1].controller, 0x50000);
  EXPECT_EQ(sets[1].count, 1);
  EXPECT_EQ(sets[1].pairs[0].keyboard, 0x41);
}

TEST(KeyConfigRecord, DamagedRecordsLeaveTheSetsAlone) {
  std::vector<KeyConfigGroup> groups = {Group("A", {"x", "y"}), Group("B", {"z"})};
  std::vector<uint8_t> good;
  ASSERT_TRUE(BuildKeyConfigRecord(good, "Title", groups));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  std::vector<uint8_t> b = good;
  b[0] = 2;
  cases.push_back({"version 2", b});
  b = good;
  // Index 7 is the group count, after the version byte and the six bytes of the title. Index 10,
  // changed in the next case, is the entry count of group A.
  b[7] = 3;
  cases.push_back({"more groups than sets", b});
  b = good;
  b[10] = 17;
  cases.push_back({"17 entries", b});
  // No NUL is left anywhere, so the search for the title's end must stop at the record's size. The
  // version byte is put back so that the title is reached at all.
  b = std::vector<uint8_t>(good.size(), 'x');
  b[0] = 1;
  cases.push_back({"a title without its end", b});
  // Tries each length from 0 to one byte short of the whole. The late cuts matter most: group A is
  // complete in them, so the reader must check the entire record before it stores anything.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(cut))});
  }
  for (const Case& c : cases) {
    std::vector<KeyConfigBindingSet> sets(2);
    // Values that the record does not contain. If they survive, a refused record was not applied
    // even in part.
    sets[0].count = 5;
    sets[0].pairs[0].keyboard = 77;
    EXPECT_FALSE(ReadKeyConfigRecord(c.bytes.data(), c.bytes.size(), sets)) << c.what << " " << c.bytes.size();
    EXPECT_EQ(sets[0].count, 5) << c.what;
    EXPECT_EQ(sets[0].pairs[0].keyboard, 77) << c.what;
  }
}

TEST(KeyConfigRecord, ParsesNamesAndRewritesOnlyTheCodesInPlace) {
  std::vector<KeyConfigGroup> groups = {Group("A", {"x", "y"}), Group("B", {"z"})};
  std::vector<uint8_t> record;
  ASSERT_TRUE(BuildKeyConfigRecord(record, "Title", groups));
  std::string title;
  std::vector<KeyConfigGroup> read;
  ASSERT_TRUE(ParseKeyConfigRecord(record.data(), record.size(), title, read));
  EXPECT_EQ(title, "Title");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "A");
  EXPECT_EQ(read[0].entries[1].name, "y");
  EXPECT_EQ(read[1].count, 1);

  read[0].entries[1].keyboard = 0x12345678;
  read[1].entries[0].controller = -1;
  ASSERT_TRUE(WriteKeyConfigRecordCodes(record.data(), record.size(), read));
  std::vector<uint8_t> expected;
  // The same two edits go into the source groups, and a record built from them must equal the
  // patched one byte for byte. This shows that names, counts and the title were not touched.
  groups[0].entries[1].keyboard = 0x12345678;
  groups[1].entries[0].controller = -1;
  ASSERT_TRUE(BuildKeyConfigRecord(expected, "Title", groups));
  EXPECT_EQ(record, expected);

  // Groups that no longer match the record's counts write nothing.
  const std::vector<uint8_t> before = record;
  // First an entry count differs, 2 against the record's 1, then a whole group is missing. Both
  // must be noticed before the first code is written.
  read[1].count = 2;
  EXPECT_FALSE(WriteKeyConfigRecordCodes(record.data(), record.size(), read));
  read.pop_back();
  EXPECT_FALSE(WriteKeyConfigRecordCodes(record.data(), record.size(), read));
  EXPECT_EQ(record, before);
  // A record that no longer reads well is neither parsed nor written.
  EXPECT_FALSE(ParseKeyConfigRecord(record.data(), record.size() - 1, title, read));
  EXPECT_TRUE(title.empty() && read.empty());
  // Uses the original groups because the failed parse has emptied the other list. Their counts
  // fit, so it is the missing last byte that causes the refusal.
  EXPECT_FALSE(WriteKeyConfigRecordCodes(record.data(), record.size() - 1, groups));
  EXPECT_EQ(record, before);
}
