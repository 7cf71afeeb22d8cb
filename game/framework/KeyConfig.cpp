/*
 * Converts key bindings between three forms: named groups, bare binding sets saved to disk, and a
 * byte record with names and codes for the plug-in. Groups and sets are matched by index and entry
 * count, not by name, so reordering a default table changes what saved codes apply to.
 * ReconcileKeyConfig lays loaded sets over default groups, BuildKeyConfigRecord turns groups into
 * the record, and ReadKeyConfigRecord brings edited codes back into sets. The parsers check each
 * count against 16 before filling the fixed arrays.
 */
#include "KeyConfig.h"

#include <cstdio>
#include <cstring>

#include "Container/NLittleEndian.h"
#include "Format/NByteReader.h"
#include "Util/NFileUtil.h"

namespace {
const char kMagic[8] = {'N', 'Q', 'V', 'C', 'F', 'G', 'D', 'T'};
const uint8_t kVersion = 1;

struct DefaultEntry {
  const char* name;
  int32_t keyboard;
  int32_t controller;
};
const DefaultEntry kSystemEntries[] = {
    {"決定", 13, 0x10000},     {"キャンセル", 27, 0x20000}, {"↑", 38, 0x1000000},
    {"↓", 40, 0x2000000},      {"←", 37, 0x3000000},        {"→", 39, 0x4000000}};
// Entries may share codes: the up arrow and the later "装置を操作" both hold 38 and 0x1000000.
const DefaultEntry kActionEntries[] = {
    {"攻撃", 90, 0x10000},          {"必殺技", 67, 0x30000},        {"ジャンプ", 88, 0x20000},
    {"↑", 38, 0x1000000},           {"↓", 40, 0x2000000},           {"←", 37, 0x3000000},
    {"→", 39, 0x4000000},           {"装置を操作", 38, 0x1000000},  {"必殺技選択：←", 65, 0x70000},
    {"必殺技選択：→", 83, 0x80000}, {"ポーズ", 27, 0x40000}};

// N comes from the table itself, so adding an entry also changes the group's count, and sets saved
// with the old count then no longer match it.
template <size_t N>
KeyConfigGroup prvGroup(const char* name, const DefaultEntry (&entries)[N]) {
  static_assert(N <= kKeyConfigMaxEntries, "a group holds at most 16 entries");
  KeyConfigGroup group;
  group.name = name;
  group.count = static_cast<int32_t>(N);
  for (size_t i = 0; i < N; ++i) group.entries[i] = {entries[i].name, entries[i].keyboard, entries[i].controller};
  return group;
}

void prvPutI32(std::vector<uint8_t>& out, int32_t value) {
  // Unsigned, so that shifting a negative value is well defined; the low byte goes first, making
  // 0x10000 the bytes 00 00 01 00.
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void prvPutText(std::vector<uint8_t>& out, const std::string& text) {
  // The text up to its first NUL, then one NUL: what the plug-in reads as one C string.
  out.insert(out.end(), text.c_str(), text.c_str() + std::strlen(text.c_str()) + 1);
}

// Searches just the unread bytes, so a text without its NUL fails here. After success the caller
// may treat the text's start as a C string; the + 1 steps over the NUL.
bool prvSkipText(NByteReader& in) {
  const void* end = std::memchr(in.Here(), 0, in.Remaining());
  return end && in.Skip(static_cast<const uint8_t*>(end) - in.Here() + 1);
}

bool prvValidCount(int32_t count) { return count >= 0 && count <= kKeyConfigMaxEntries; }
}  // namespace

// Runs parallel to kActionEntries, so the two must change together: entry 0 has key id 10 and
// entry 3 has key id 8.
const int32_t kActionKeyIds[11] = {10, 11, 12, 8, 9, 6, 7, 13, 14, 15, 16};

void AppendDefaultKeyGroups(std::vector<KeyConfigGroup>& groups) {
  groups.push_back(prvGroup("システム", kSystemEntries));
  groups.push_back(prvGroup("アクション", kActionEntries));
}

KeyConfigFileResult LoadKeyConfigFile(const char* path, std::vector<KeyConfigBindingSet>& sets) {
  sets.clear();
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    file = std::fopen(path, "wb");
    if (!file) return KeyConfigFileResult::Unwritable;
    return std::fclose(file) == 0 ? KeyConfigFileResult::Created : KeyConfigFileResult::Unwritable;
  }
  // A file larger than the largest set list is malformed, and is read no further than that.
  std::vector<uint8_t> bytes;
  // The limit is 10 + 255 * 129 = 32,905 bytes. A failed read also ends as Loaded with no sets, as
  // does an empty file like the one created above, which fails on the magic.
  const bool read = ReadFileUpTo(file, bytes, kKeyConfigFileMaxSize);
  std::fclose(file);
  if (read) ParseKeyConfigFile(bytes.data(), bytes.size(), sets);
  return KeyConfigFileResult::Loaded;
}

bool ParseKeyConfigFile(const uint8_t* data, size_t size, std::vector<KeyConfigBindingSet>& sets) {
  sets.clear();
  NByteReader in(data, size);
  char magic[8];
  uint8_t version = 0, setCount = 0;
  if (!in.Bytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 || !in.U8(version) ||
      version != kVersion || !in.U8(setCount) || setCount == 0) {
    return false;
  }
  for (uint8_t s = 0; s < setCount; ++s) {
    KeyConfigBindingSet set;
    uint8_t count = 0;
    // Checked before the loop, which keeps k inside the 16 pairs.
    bool read = in.U8(count) && count >= 1 && count <= kKeyConfigMaxEntries;
    for (uint8_t k = 0; read && k < count; ++k) {
      read = in.I32(set.pairs[k].keyboard) && in.I32(set.pairs[k].controller);
    }
    if (!read) {
      // One bad set discards those already read, so the caller gets the whole list or nothing.
      sets.clear();
      return false;
    }
    set.count = count;
    sets.push_back(set);
  }
  return true;
}

bool SaveKeyConfigFile(const char* path, const std::vector<KeyConfigBindingSet>& sets) {
  if (sets.size() > 255) return false;
  std::vector<uint8_t> out(kMagic, kMagic + sizeof(kMagic));
  out.push_back(kVersion);
  out.push_back(static_cast<uint8_t>(sets.size()));
  for (const KeyConfigBindingSet& set : sets) {
    if (!prvValidCount(set.count)) return false;
    out.push_back(static_cast<uint8_t>(set.count));
    for (int32_t k = 0; k < set.count; ++k) {
      prvPutI32(out, set.pairs[k].keyboard);
      prvPutI32(out, set.pairs[k].controller);
    }
  }
  // Opening cuts the old content, so it waits until each set has passed the count check; a refused
  // list leaves the saved file as it was.
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // The close comes first in the expression, so it happens even after a short write, and a failure
  // while flushing counts too.
  return std::fclose(file) == 0 && written;
}

void ReconcileKeyConfig(std::vector<KeyConfigBindingSet>& sets, std::vector<KeyConfigGroup>& groups) {
  if (sets.size() == groups.size()) {
    for (size_t i = 0; i < sets.size(); ++i) {
      // A mismatch costs one group only: with saved counts 6 and 10 against groups of 6 and 11,
      // the first group takes its saved codes and the second keeps its defaults.
      if (sets[i].count != groups[i].count || !prvValidCount(sets[i].count)) continue;
      for (int32_t k = 0; k < sets[i].count; ++k) {
        groups[i].entries[k].keyboard = sets[i].pairs[k].keyboard;
        groups[i].entries[k].controller = sets[i].pairs[k].controller;
      }
    }
    return;
  }
  // Here the direction reverses: the groups stay as they are and the saved codes are replaced by
  // theirs.
  sets.clear();
  for (const KeyConfigGroup& group : groups) {
    KeyConfigBindingSet set;
    set.count = prvValidCount(group.count) ? group.count : 0;
    for (int32_t k = 0; k < set.count; ++k) set.pairs[k] = {group.entries[k].keyboard, group.entries[k].controller};
    sets.push_back(set);
  }
}

bool BuildKeyConfigRecord(std::vector<uint8_t>& out, const std::string& title,
                          const std::vector<KeyConfigGroup>& groups) {
  out.clear();
  // The record stores the number of groups in one byte.
  if (groups.size() > 255) return false;
  out.push_back(kVersion);
  prvPutText(out, title);
  out.push_back(static_cast<uint8_t>(groups.size()));
  for (const KeyConfigGroup& group : groups) {
    if (!prvValidCount(group.count)) {
      out.clear();
      return false;
    }
    prvPutText(out, group.name);
    out.push_back(static_cast<uint8_t>(group.count));
    for (int32_t k = 0; k < group.count; ++k) {
      prvPutText(out, group.entries[k].name);
      prvPutI32(out, group.entries[k].keyboard);
      prvPutI32(out, group.entries[k].controller);
    }
  }
  // The version byte is already in out, so an empty vector can only mean that the record was too
  // large.
  if (out.size() > kKeyConfigRecordCapacity) out.clear();
  return !out.empty();
}

namespace {
// Reads a whole record; codeOffsets (when given) receives where each entry's two codes lie, in record
// order. Every text must end inside the record and every entry count lie in 0-16.
bool prvParseRecord(const uint8_t* data, size_t size, std::string& title, std::vector<KeyConfigGroup>& groups,
                    std::vector<size_t>* codeOffsets) {
  NByteReader in(data, size);
  uint8_t version = 0, groupCount = 0;
  const size_t titleAt = 1;
  if (!in.U8(version) || version != kVersion || !prvSkipText(in) || !in.U8(groupCount)) return false;
  // Safe to read as a C string because prvSkipText has found the NUL inside the record; the group
  // and entry names below rely on the same check.
  title.assign(reinterpret_cast<const char*>(data + titleAt));
  groups.assign(groupCount, KeyConfigGroup());
  for (KeyConfigGroup& group : groups) {
    const size_t nameAt = in.Position();
    uint8_t count = 0;
    if (!prvSkipText(in) || !in.U8(count) || count > kKeyConfigMaxEntries) return false;
    group.name.assign(reinterpret_cast<const char*>(data + nameAt));
    group.count = count;
    for (uint8_t k = 0; k < count; ++k) {
      KeyConfigEntry& entry = group.entries[k];
      const size_t entryAt = in.Position();
      if (!prvSkipText(in)) return false;
      // With the name skipped, the position is that of the keyboard code, and the controller code
      // follows 4 bytes later.
      if (codeOffsets) codeOffsets->push_back(in.Position());
      if (!in.I32(entry.keyboard) || !in.I32(entry.controller)) return false;
      entry.name.assign(reinterpret_cast<const char*>(data + entryAt));
    }
  }
  return true;
}
}  // namespace

bool ParseKeyConfigRecord(const uint8_t* data, size_t size, std::string& title, std::vector<KeyConfigGroup>& groups) {
  // A failing parse may have filled title and some groups already, hence the clearing below.
  if (prvParseRecord(data, size, title, groups, nullptr)) return true;
  title.clear();
  groups.clear();
  return false;
}

bool WriteKeyConfigRecordCodes(uint8_t* data, size_t size, const std::vector<KeyConfigGroup>& groups) {
  std::string title;
  std::vector<KeyConfigGroup> read;
  std::vector<size_t> offsets;
  // This first pass only reads, so a refusal here or in the count check below leaves the record
  // untouched.
  if (!prvParseRecord(data, size, title, read, &offsets) || read.size() != groups.size()) return false;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (read[i].count != groups[i].count) return false;
  }
  size_t next = 0;
  for (const KeyConfigGroup& group : groups) {
    for (int32_t k = 0; k < group.count; ++k) {
      // Equal counts make the offsets line up with the groups: with 6 and 11 entries, the second
      // group's first entry uses offset 6. Overwriting 8 bytes in place moves nothing, so later
      // offsets stay valid.
      uint8_t* at = data + offsets[next++];
      NPutLE32(at, static_cast<uint32_t>(group.entries[k].keyboard));
      NPutLE32(at + 4, static_cast<uint32_t>(group.entries[k].controller));
    }
  }
  return true;
}

bool ReadKeyConfigRecord(const uint8_t* data, size_t size, std::vector<KeyConfigBindingSet>& sets) {
  std::string title;
  std::vector<KeyConfigGroup> groups;
  // The sets must already number as many as the groups. Parsing goes into local groups, so nothing
  // reaches the sets before the whole record has passed.
  if (!ParseKeyConfigRecord(data, size, title, groups) || groups.size() != sets.size()) return false;
  for (size_t i = 0; i < groups.size(); ++i) {
    KeyConfigBindingSet& set = sets[i];
    // Clears old codes, so pairs beyond the new count are zero.
    set = KeyConfigBindingSet();
    set.count = groups[i].count;
    for (int32_t k = 0; k < set.count; ++k) {
      set.pairs[k] = {groups[i].entries[k].keyboard, groups[i].entries[k].controller};
    }
  }
  return true;
}
