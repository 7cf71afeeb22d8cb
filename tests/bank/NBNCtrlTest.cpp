/*
 * Checks the bank reader, LoadBankEntry and LoadTileMapFromBank against images made in memory and
 * files written to the test temp folder. Encode builds well-formed banks through EncodeBank, while
 * MakeBank writes whatever header and directory it is told, which is how the malformed cases
 * arise. An image is an 8-byte magic, a total size, an entry count, one offset and size pair per
 * entry, then the data; offsets count from the start of the image. LoadBankEntry and
 * LoadTileMapFromBank take no folder, so tests that use them call SetBankDataDir first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Bank/NBNCtrl.h"
#include "Bank/NBNWriter.h"
#include "Format/Map/NMpcCtrl.h"
#include "MapAnimEncode.h"
#include "NcmpEncode.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Stores v with its low byte first, so 48 becomes 30 00 00 00 in hex. The caller must have sized b
// to hold at + 4 bytes.
void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A hand-made bank image: header, directory records as given, then dataBytes bytes 0, 1, 2, ...
Bytes MakeBank(uint32_t total, const std::vector<NBNEntryRange>& dir, size_t dataBytes) {
  // Neither total nor the records affect the real size, so a test can make the header disagree
  // with the bytes present. Two records and 16 data bytes give 16 + 16 + 16 = 48.
  Bytes b(16 + 8 * dir.size() + dataBytes);
  std::memcpy(b.data(), "VEMOBIN_", 8);
  PutU32(b, 8, total);
  PutU32(b, 12, uint32_t(dir.size()));
  for (size_t i = 0; i < dir.size(); ++i) {
    PutU32(b, 16 + 8 * i, dir[i].offset);
    PutU32(b, 20 + 8 * i, dir[i].size);
  }
  // Each data byte holds its distance from the start of the data, so a value read back tells where
  // it came from: with two records the data starts at 32 and the byte at offset 40 is 8.
  for (size_t i = 0; i < dataBytes; ++i) b[16 + 8 * dir.size() + i] = uint8_t(i);
  return b;
}

// EXPECT is used because ASSERT cannot return from a function that has a result; after a failed
// encode the test goes on with whatever out holds.
Bytes Encode(const std::vector<Bytes>& entries) {
  Bytes out;
  EXPECT_TRUE(EncodeBank(out, entries));
  return out;
}

// The empty entry sits between others, so a reader that skipped it would shift the later indices.
// The size 300 needs more than one byte in the directory.
const std::vector<Bytes> kEntries = {{1, 2, 3}, {}, {0xAA}, Bytes(300, 0x5C), {9, 8, 7, 6, 5}};

// Ends the path with a separator because callers append the bare file name to it.
std::string TempFolder() {
  std::string dir = ::testing::TempDir();
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

// A failed ASSERT leaves this helper but not the calling test, which is marked as failed and runs
// on.
void WriteFile(const std::string& path, const Bytes& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
  std::fclose(f);
}
}  // namespace

// Loads one image from a file and from memory and expects the same entries from both, then reads
// them again one at a time through LoadBankEntry.
TEST(NBNCtrl, RoundTripFromFileAndMemory) {
  const Bytes image = Encode(kEntries);
  const std::string folder = TempFolder();
  WriteFile(folder + "roundtrip.nbn", image);

  NBNCtrl fromFile, fromMemory;
  ASSERT_TRUE(fromFile.Load(folder.c_str(), "roundtrip.nbn", true));
  ASSERT_TRUE(fromMemory.LoadFromMemory(image.data(), image.size(), true));
  for (NBNCtrl* bank : {&fromFile, &fromMemory}) {
    ASSERT_EQ(bank->GetCount(), int32_t(kEntries.size()));
    for (size_t i = 0; i < kEntries.size(); ++i) {
      NBNEntryData e;
      ASSERT_TRUE(bank->GetEntry(&e, int32_t(i)));
      EXPECT_EQ(Bytes(e.data, e.data + e.size), kEntries[i]) << "entry " << i;
      NBNEntryRange r;
      ASSERT_TRUE(bank->GetEntryRange(&r, int32_t(i)));
      // The range is checked by cutting the original image with it, which works because offsets
      // count from the image's first byte, not from the data area.
      EXPECT_EQ(Bytes(image.begin() + r.offset, image.begin() + r.offset + r.size), kEntries[i]);
    }
  }

  SetBankDataDir(folder.c_str());
  for (size_t i = 0; i < kEntries.size(); ++i) {
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(LoadBankEntry(&buffer, "roundtrip.nbn", int32_t(i), &size));
    EXPECT_EQ(Bytes(buffer, buffer + size), kEntries[i]);
    // The caller owns the buffer and frees it as an array, also for the empty entry.
    delete[] buffer;
  }
  for (int32_t bad : {-1, int32_t(kEntries.size())}) {
    uint8_t stale = 0;
    // Starts non-null, so the check below proves that a failed call resets the pointer.
    uint8_t* buffer = &stale;
    EXPECT_FALSE(LoadBankEntry(&buffer, "roundtrip.nbn", bad));
    EXPECT_EQ(buffer, nullptr);
  }
  uint8_t* buffer = nullptr;
  EXPECT_FALSE(LoadBankEntry(&buffer, "missing.nbn", 0));
  EXPECT_EQ(buffer, nullptr);
}

TEST(NBNCtrl, EntryOperationsRespectCountAndLoadedData) {
  // Two entries at offsets 32 and 40 with a gap-free data area starting at 32.
  const Bytes image = MakeBank(48, {{32, 8}, {40, 8}}, 16);
  NBNCtrl bank;
  ASSERT_TRUE(bank.LoadFromMemory(image.data(), image.size(), true));
  NBNEntryData e0, e1;
  ASSERT_TRUE(bank.GetEntry(&e0, 0));
  ASSERT_TRUE(bank.GetEntry(&e1, 1));
  // Both pointers lead into one loaded block, as far apart as the offsets: 40 - 32 = 8.
  EXPECT_EQ(e1.data, e0.data + 8);
  EXPECT_EQ(e1.data[0], 8);

  NBNEntryData e;
  NBNEntryRange r;
  // 2 is the count itself, the first index past the end. A failed lookup must also clear its
  // output.
  for (int32_t bad : {-1, 2, 1000}) {
    EXPECT_FALSE(bank.GetEntry(&e, bad));
    EXPECT_EQ(e.data, nullptr);
    EXPECT_EQ(e.size, 0u);
    EXPECT_FALSE(bank.GetEntryRange(&r, bad));
    EXPECT_EQ(r.offset, 0u);
  }

  // Directory only: ranges are there, data is not.
  ASSERT_TRUE(bank.LoadFromMemory(image.data(), image.size(), false));
  // The same object held data from the load before, so this also shows that a directory-only load
  // drops the old data.
  EXPECT_FALSE(bank.GetEntry(&e, 0));
  ASSERT_TRUE(bank.GetEntryRange(&r, 1));
  EXPECT_EQ(r.offset, 40u);
  EXPECT_EQ(r.size, 8u);

  // An empty bank loads either way and has no entries.
  const Bytes empty = Encode({});
  for (bool withData : {false, true}) {
    ASSERT_TRUE(bank.LoadFromMemory(empty.data(), empty.size(), withData));
    EXPECT_EQ(bank.GetCount(), 0);
    EXPECT_FALSE(bank.GetEntry(&e, 0));
    EXPECT_FALSE(bank.GetEntryRange(&r, 0));
  }

  bank.Close();
  EXPECT_EQ(bank.GetCount(), 0);
  EXPECT_FALSE(bank.GetEntryRange(&r, 0));
}

TEST(NBNCtrl, EntriesMayLieInAnyOrderWithGaps) {
  // Entry 0 after entry 1, four unused bytes between them, trailing bytes past the total size.
  Bytes image = MakeBank(48, {{40, 8}, {32, 4}}, 20);
  NBNCtrl bank;
  ASSERT_TRUE(bank.LoadFromMemory(image.data(), image.size(), true));
  NBNEntryData e;
  ASSERT_TRUE(bank.GetEntry(&e, 0));
  // The data starts at 32, so offset 40 holds 8, and the last byte of the other entry, at 35,
  // holds 3.
  EXPECT_EQ(e.data[0], 8);
  ASSERT_TRUE(bank.GetEntry(&e, 1));
  EXPECT_EQ(e.size, 4u);
  EXPECT_EQ(e.data[3], 3);
}

// Each image breaks a rule of the header or directory, and a refused load must leave the count at
// 0. The wrapping entry matters most: 24 + 0xFFFFFFF0 is 8 in 32 bits, which would pass a plain
// check against the total of 32.
TEST(NBNCtrl, RefusesMalformedHeadersAndDirectories) {
  struct Case {
    const char* what;
    Bytes image;
  };
  const std::vector<Case> cases = {
      {"count beyond the input", MakeBank(32, {{24, 8}}, 0)},
      {"count near 2^32", [] {
         Bytes b = MakeBank(16, {}, 64);
         // In 32 bits 16 + 8 * 0xFFFFFFFF wraps to 8, so a directory size worked out that way
         // would seem to fit.
         PutU32(b, 12, 0xFFFFFFFFu);
         return b;
       }()},
      {"total size inside the directory", MakeBank(20, {{24, 0}}, 8)},
      {"total size past the input", MakeBank(64, {{24, 8}}, 8)},
      {"entry starting inside the directory", MakeBank(32, {{16, 8}}, 8)},
      {"entry ending past the total size", MakeBank(32, {{24, 9}}, 16)},
      {"entry offset and size wrapping 32 bits", MakeBank(32, {{24, 0xFFFFFFF0u}}, 8)},
      {"entry starting past the total size", MakeBank(32, {{40, 0}}, 16)},
  };
  for (const Case& c : cases) {
    for (bool withData : {false, true}) {
      NBNCtrl bank;
      EXPECT_FALSE(bank.LoadFromMemory(c.image.data(), c.image.size(), withData)) << c.what;
      EXPECT_EQ(bank.GetCount(), 0) << c.what;
    }
  }

  const Bytes good = Encode(kEntries);
  for (size_t i = 0; i < 8; ++i) {
    Bytes bad = good;
    // Flipping this bit turns a capital into its small letter, so the magic must match in case and
    // in all eight bytes.
    bad[i] ^= 0x20;
    NBNCtrl bank;
    EXPECT_FALSE(bank.LoadFromMemory(bad.data(), bad.size(), false)) << "magic byte " << i;
  }
}

// Tries each length from 0 to one byte short of the image, with and without data; the total size
// in the header then exceeds the input or the header itself is cut.
TEST(NBNCtrl, EveryTruncationFailsCleanly) {
  const Bytes image = Encode(kEntries);
  const std::string folder = TempFolder();
  for (size_t length = 0; length < image.size(); ++length) {
    for (bool withData : {false, true}) {
      NBNCtrl bank;
      EXPECT_FALSE(bank.LoadFromMemory(image.data(), length, withData)) << "length " << length;
    }
  }
  // The file path measures the real file, so a short file fails the same way.
  const Bytes cut(image.begin(), image.end() - 1);
  WriteFile(folder + "truncated.nbn", cut);
  NBNCtrl bank;
  EXPECT_FALSE(bank.Load(folder.c_str(), "truncated.nbn", false));
  SetBankDataDir(folder.c_str());
  uint8_t* buffer = nullptr;
  EXPECT_FALSE(LoadBankEntry(&buffer, "truncated.nbn", 0));
  EXPECT_EQ(buffer, nullptr);
}

TEST(LoadTileMapFromBank, LoadsCompressedMapEntriesAndRefusesOthers) {
  NmpcImage map;
  map.width = 3;
  map.height = 2;
  map.chipWidth = map.chipHeight = 32;
  map.layers = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  const Bytes nmpc = EncodeNmpc(map);
  const std::string folder = TempFolder();
  // Entry 0 is the map compressed, entry 1 the same map as plain bytes and entry 2 is empty.
  WriteFile(folder + "maps.nbn", Encode({EncodeNcmp(nmpc, NcmpKind::Lz, 2), nmpc, {}}));
  SetBankDataDir(folder.c_str());

  NMpcCtrl loaded;
  ASSERT_TRUE(LoadTileMapFromBank(&loaded, "maps.nbn", 0));
  EXPECT_EQ(loaded.GetHeader().width, 3u);
  EXPECT_EQ(loaded.GetHeader().layerCount, 2);
  ASSERT_NE(loaded.GetLayer(1), nullptr);
  // Index 5 is the last of the 3 x 2 cells, so the second layer was unpacked to its end.
  EXPECT_EQ(loaded.GetLayer(1)[5], 12);

  // A map stored without compression, an empty entry, an index past the count, a missing bank.
  NMpcCtrl other;
  EXPECT_FALSE(LoadTileMapFromBank(&other, "maps.nbn", 1));
  EXPECT_FALSE(LoadTileMapFromBank(&other, "maps.nbn", 2));
  EXPECT_FALSE(LoadTileMapFromBank(&other, "maps.nbn", 3));
  EXPECT_FALSE(LoadTileMapFromBank(&other, "missing.nbn", 0));
  // Entry 0 loaded fine above, so the null target alone causes this failure.
  EXPECT_FALSE(LoadTileMapFromBank(nullptr, "maps.nbn", 0));
}
