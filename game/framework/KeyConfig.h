#pragma once
// The key configuration's data: the default groups of named bindings, the saved binding sets of
// "keycfg.dat", and the record that the input-configuration plug-in edits in shared memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum { kKeyConfigMaxEntries = 16, kKeyConfigRecordCapacity = 1024, kKeyCount = 17 };

struct KeyConfigEntry {
  std::string name;
  int32_t keyboard = 0;
  int32_t controller = 0;
};

struct KeyConfigGroup {
  std::string name;
  int32_t count = 0;
  KeyConfigEntry entries[kKeyConfigMaxEntries];
};

struct KeyConfigBindingSet {
  struct Pair {
    int32_t keyboard = 0;
    int32_t controller = 0;
  };
  Pair pairs[kKeyConfigMaxEntries];
  int32_t count = 0;
};

// The game's two default groups, "システム" (key ids 0-5) and "アクション" (the ids of kActionKeyIds).
void AppendDefaultKeyGroups(std::vector<KeyConfigGroup>& groups);
// Key id of each entry of the action group, by entry index.
extern const int32_t kActionKeyIds[11];

enum class KeyConfigFileResult {
  Loaded,     // the sets of the file (none when it was malformed, which drops every saved binding)
  Created,    // there was no file: an empty one now exists, no sets
  Unwritable  // there was no file and none can be created
};
// Reads "keycfg.dat": magic "NQVCFGDT", version 1, a set count 1-255, then per set an entry count 1-16
// and that many {keyboard, controller} pairs of little-endian i32. A file larger than the largest such
// list (kKeyConfigFileMaxSize) is malformed.
constexpr size_t kKeyConfigFileMaxSize = 8 + 1 + 1 + 255 * (1 + kKeyConfigMaxEntries * 8);
KeyConfigFileResult LoadKeyConfigFile(const char* path, std::vector<KeyConfigBindingSet>& sets);
// The same from the file's bytes; false, with no sets, when they are malformed.
bool ParseKeyConfigFile(const uint8_t* data, size_t size, std::vector<KeyConfigBindingSet>& sets);
// Writes the sets in the same layout. False when the file cannot be written or there are more than 255
// sets or a set's count is outside 0-16 (nothing that reading would refuse is ever written).
bool SaveKeyConfigFile(const char* path, const std::vector<KeyConfigBindingSet>& sets);

// The saved bindings replace a group's defaults where set i and group i have the same count; when the
// numbers of sets and groups differ, the sets are rebuilt from the groups.
void ReconcileKeyConfig(std::vector<KeyConfigBindingSet>& sets, std::vector<KeyConfigGroup>& groups);

// The shared record: u8 version 1, title + NUL, u8 group count, per group name + NUL and u8 entry count,
// per entry name + NUL, i32 keyboard, i32 controller. Texts are copied byte for byte. False (out empty)
// when it would exceed kKeyConfigRecordCapacity bytes or a count is outside its range.
bool BuildKeyConfigRecord(std::vector<uint8_t>& out, const std::string& title,
                          const std::vector<KeyConfigGroup>& groups);
// Copies the counts and codes of a record of size bytes back into the sets, set i from group i. The whole
// record is checked first (version, every text terminated inside it, counts 0-16, one group per set);
// a record that fails leaves the sets as they were and returns false.
bool ReadKeyConfigRecord(const uint8_t* data, size_t size, std::vector<KeyConfigBindingSet>& sets);
// The whole record of size bytes as the title and the groups with names and codes, checked as above;
// false, with title and groups emptied, when it fails.
bool ParseKeyConfigRecord(const uint8_t* data, size_t size, std::string& title, std::vector<KeyConfigGroup>& groups);
// Overwrites in place the two codes of every entry with those of groups and changes no other byte. False,
// with nothing written, when the record fails to read or its group and entry counts differ from groups.
bool WriteKeyConfigRecordCodes(uint8_t* data, size_t size, const std::vector<KeyConfigGroup>& groups);
