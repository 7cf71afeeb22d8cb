#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/AllocationWatch.h"
#include "Base/NCrtRand.h"
#include "Container/NEncryptCtrl.h"

namespace {
using Bytes = std::vector<uint8_t>;

uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

Bytes Slot(const NEncryptCtrl& ctrl, int which) {
  const uint8_t* data;
  uint32_t size;
  if (!ctrl.GetData(data, size, which)) return {};
  return Bytes(data, data + size);
}

Bytes Scramble(const Bytes& plain) {
  NEncryptCtrl ctrl;
  EXPECT_TRUE(ctrl.SetData(plain.data(), static_cast<uint32_t>(plain.size()), NEncryptCtrl::kPlain));
  EXPECT_EQ(Slot(ctrl, NEncryptCtrl::kPlain), plain);
  return Slot(ctrl, NEncryptCtrl::kPacked);
}

// Unscrambles image; an empty result means the conversion failed, in which case both slots must be empty.
Bytes Unscramble(const Bytes& image) {
  NEncryptCtrl ctrl;
  if (!ctrl.SetData(image.data(), static_cast<uint32_t>(image.size()), NEncryptCtrl::kPacked)) {
    EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPlain).empty());
    EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPacked).empty());
    return {};
  }
  return Slot(ctrl, NEncryptCtrl::kPlain);
}

Bytes Counting(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 37 + 1);
  return b;
}

const Bytes kSaveText = {'V', 'e', 'm', 'o', ' ', 's', 'a', 'v', 'e', ' ', '0', '1', '2', '3'};
}  // namespace

// A save written by one build must read in every other: the seed the C-library stand-in deals after
// srand(1) (41), the generator and the two shift bounds all show in this image.
TEST(NEncryptCtrl, ScramblesToTheKnownImage) {
  const Bytes expected = {0x4E, 0x45, 0x4E, 0x43, 0x52, 0x59, 0x50, 0x54, 0x29, 0x00, 0x00, 0x00,
                          0xBB, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0xA4, 0x0E, 0xC3, 0x03,
                          0xFE, 0x00, 0x20, 0x3E, 0xB0, 0x0E, 0x4E, 0x01, 0xE8, 0x03, 0x3C, 0x11,
                          0x80, 0x09, 0xE4, 0x03, 0xAC, 0x07, 0x10, 0x03, 0xE0, 0x04, 0xB8, 0x0B};
  NCrtSrand(1);
  EXPECT_EQ(Scramble(kSaveText), expected);
  EXPECT_EQ(Unscramble(expected), kSaveText);
}

TEST(NEncryptCtrl, RoundTripWhateverTheSeed) {
  const Bytes plain = Counting(100);
  for (unsigned seed : {1u, 2u, 77u, 12345u, 0xFFFFFFFFu}) {
    NCrtSrand(seed);
    const Bytes image = Scramble(plain);
    ASSERT_EQ(image.size(), 220u) << seed;
    EXPECT_EQ(Get32(image, 16), 100u) << seed;
    EXPECT_EQ(Unscramble(image), plain) << seed;
  }
  // Every byte value survives every draw.
  Bytes all(256 * 8);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i / 8);
  EXPECT_EQ(Unscramble(Scramble(all)), all);
}

TEST(NEncryptCtrl, DifferentSeedsGiveDifferentImagesOfTheSameBytes) {
  NCrtSrand(5);
  const Bytes plain = Counting(64);
  const Bytes first = Scramble(plain), second = Scramble(plain);
  EXPECT_NE(Get32(first, 8), Get32(second, 8));
  EXPECT_NE(first, second);
  EXPECT_EQ(Unscramble(first), plain);
  EXPECT_EQ(Unscramble(second), plain);
}

TEST(NEncryptCtrl, ChecksumAddsEveryEighthByte) {
  Bytes plain(17);
  for (int i = 0; i < 17; ++i) plain[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(Get32(Scramble(plain), 12), 27u);  // 1 + 9 + 17
}

// The draws do not depend on the data, so a damaged word damages only its own byte, and the checksum sees
// it only at the positions it adds up.
TEST(NEncryptCtrl, DamagedWordChangesOnlyItsByte) {
  const Bytes plain = Counting(24);
  const Bytes image = Scramble(plain);
  for (size_t i : {3u, 8u, 13u}) {
    bool byteChanged = false;
    for (int bit = 0; bit < 16; ++bit) {
      Bytes damaged = image;
      damaged[20 + 2 * i + bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
      const Bytes read = Unscramble(damaged);
      if (read.empty()) {
        EXPECT_EQ(i % 8, 0u) << "word " << i << " bit " << bit;
        byteChanged = true;
        continue;
      }
      for (size_t k = 0; k < plain.size(); ++k) {
        if (k == i) {
          byteChanged |= read[k] != plain[k];
          if (i % 8 == 0) {
            EXPECT_EQ(read[k], plain[k]) << "a changed checked byte must fail";
          }
        } else {
          EXPECT_EQ(read[k], plain[k]) << "word " << i << " bit " << bit << " byte " << k;
        }
      }
    }
    EXPECT_TRUE(byteChanged) << "word " << i;
  }
}

TEST(NEncryptCtrl, StoredSeedZeroMeansOne) {
  // Find the srand seed whose first draw is 1, so that the image stores the seed 1.
  unsigned seed = 0;
  for (;; ++seed) {
    NCrtSrand(seed);
    if (NCrtRand() == 1) break;
  }
  NCrtSrand(seed);
  const Bytes plain = Counting(40);
  Bytes image = Scramble(plain);
  ASSERT_EQ(Get32(image, 8), 1u);
  Put32(image, 8, 0);
  EXPECT_EQ(Unscramble(image), plain);
  Put32(image, 8, 2);
  EXPECT_NE(Unscramble(image), plain);
}

TEST(NEncryptCtrl, BadInputLeavesBothSlotsEmpty) {
  NCrtSrand(1);
  const Bytes image = Scramble(kSaveText);
  const struct {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"wrong magic", 0, 0x434E454D},
      {"wrong checksum", 12, 0xBC},
      {"more words than stored", 16, 15},
      {"huge length", 16, 0xFFFFFFFF},
      {"no words", 16, 0},
  };
  for (const auto& c : cases) {
    Bytes bad = image;
    Put32(bad, c.at, c.value);
    EXPECT_TRUE(Unscramble(bad).empty()) << c.what;
  }

  NEncryptCtrl ctrl;
  const uint8_t byte = 1;
  EXPECT_FALSE(ctrl.SetData(&byte, 0, NEncryptCtrl::kPlain));
  EXPECT_FALSE(ctrl.SetData(nullptr, 1, NEncryptCtrl::kPlain));
  EXPECT_FALSE(ctrl.SetData(&byte, 1, 2));
  ASSERT_TRUE(ctrl.SetData(&byte, 1, NEncryptCtrl::kPlain));
  EXPECT_FALSE(ctrl.SetData(image.data(), 19, NEncryptCtrl::kPacked));
  EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPlain).empty());
  EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPacked).empty());
}

TEST(NEncryptCtrl, EveryTruncationOfAnImageFails) {
  NCrtSrand(3);
  const Bytes image = Scramble(Counting(30));
  for (size_t length = 0; length < image.size(); ++length) {
    const Bytes cut(image.begin(), image.begin() + length);  // its own allocation: ASan sees overreads
    NEncryptCtrl ctrl;
    EXPECT_FALSE(ctrl.SetData(cut.empty() ? image.data() : cut.data(), static_cast<uint32_t>(length),
                              NEncryptCtrl::kPacked))
        << length;
    EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPlain).empty()) << length;
    EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPacked).empty()) << length;
  }
}

// A fresh folder for the files LoadFile reads.
class NEncryptCtrlFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("vemo_encrypt_" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    folder = dir.generic_string() + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const char* name, const Bytes& bytes) {
    std::FILE* f = std::fopen((folder + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }
  std::filesystem::path dir;
  std::string folder;
};

TEST_F(NEncryptCtrlFile, LoadFileReadsEitherForm) {
  const Bytes plain = Counting(300);
  const Bytes image = Scramble(plain);
  Write("save_jy.dat", image);
  Write("plain.bin", plain);
  Bytes damaged = image;
  damaged[20] ^= 0x40;
  Write("damaged.dat", damaged);
  Write("empty.dat", {});

  NEncryptCtrl ctrl;
  ASSERT_TRUE(ctrl.LoadFile(folder.c_str(), "save_jy.dat", NEncryptCtrl::kPacked));
  EXPECT_EQ(Slot(ctrl, NEncryptCtrl::kPlain), plain);
  ASSERT_TRUE(ctrl.LoadFile(folder.c_str(), "plain.bin", NEncryptCtrl::kPlain));
  EXPECT_EQ(Unscramble(Slot(ctrl, NEncryptCtrl::kPacked)), plain);
  ASSERT_TRUE(ctrl.LoadFile(nullptr, (folder + "save_jy.dat").c_str(), NEncryptCtrl::kPacked));

  for (const char* name : {"damaged.dat", "empty.dat", "missing.dat"}) {
    EXPECT_FALSE(ctrl.LoadFile(folder.c_str(), name, NEncryptCtrl::kPacked)) << name;
    EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPlain).empty()) << name;
    EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPacked).empty()) << name;
  }
  EXPECT_FALSE(ctrl.LoadFile(folder.c_str(), nullptr, NEncryptCtrl::kPacked));
}

// Without a bound of the caller's, a file of exactly the default bound loads and one byte more is refused,
// though an image followed by a stray byte loads within a bound that allows it; a caller's own bound holds
// the same way. An endless device is refused having read little more than the bound.
TEST_F(NEncryptCtrlFile, LoadFileIsBoundedByDefault) {
  const uint32_t limit = NEncryptCtrl::kDefaultMaxFileSize;
  const Bytes plain = Counting((limit - 20) / 2);
  Bytes image = Scramble(plain);
  ASSERT_EQ(image.size(), limit);
  Write("at.dat", image);
  image.push_back(0);
  Write("over.dat", image);

  NEncryptCtrl ctrl;
  ASSERT_TRUE(ctrl.LoadFile(folder.c_str(), "at.dat", NEncryptCtrl::kPacked));
  EXPECT_EQ(Slot(ctrl, NEncryptCtrl::kPlain), plain);
  // Stops here when unbounded: the device below would be read until memory runs out.
  ASSERT_FALSE(ctrl.LoadFile(folder.c_str(), "over.dat", NEncryptCtrl::kPacked));
  EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPlain).empty());
  EXPECT_TRUE(Slot(ctrl, NEncryptCtrl::kPacked).empty());
  EXPECT_TRUE(ctrl.LoadFile(folder.c_str(), "over.dat", NEncryptCtrl::kPacked, limit + 1));
  EXPECT_EQ(Slot(ctrl, NEncryptCtrl::kPlain), plain);
  EXPECT_FALSE(ctrl.LoadFile(folder.c_str(), "at.dat", NEncryptCtrl::kPacked, limit - 1));
#ifndef _WIN32
  const AllocationWatch watch;
  EXPECT_FALSE(ctrl.LoadFile(nullptr, "/dev/zero", NEncryptCtrl::kPacked));
  if (AllocationWatch::Available()) {
    EXPECT_LT(watch.PeakBytes(), 4u * size_t(limit));
  }
#endif
}
