#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Container/NChunkCtrl.h"

namespace {
using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Chunks "B" = {7, 8, 9} and "A" = {5, 6}, packed and sorted as the writer lays them out.
const Bytes kExample = {'N', 'C', 'H', 'U', 'N', 'K', 'D', 'T', 2,  0, 0, 0,
                        44,  0,   0,   0,   1,   0,   0,   0,   45, 0, 0, 0, 2, 0, 0, 0,
                        47,  0,   0,   0,   1,   0,   0,   0,   48, 0, 0, 0, 3, 0, 0, 0,
                        'A', 5,   6,   'B', 7,   8,   9};

NChunkCtrl& AddExample(NChunkCtrl& chunks) {
  const uint8_t b[] = {7, 8, 9}, a[] = {5, 6};
  EXPECT_TRUE(chunks.Add("B", b, 3, false));
  EXPECT_TRUE(chunks.Add("A", a, 2, false));
  return chunks;
}

Bytes Serialized(const NChunkCtrl& chunks) {
  Bytes image(chunks.GetSerializedSize());
  EXPECT_TRUE(chunks.Serialize(image.data()));
  return image;
}

Bytes Chunk(const NChunkCtrl& chunks, const char* name) {
  const uint8_t* data;
  uint32_t size;
  if (!chunks.Find(data, size, name)) return {};
  return Bytes(data, data + size);
}

// A container that holds something, to show that a failed read empties it.
void Fill(NChunkCtrl& chunks) {
  const uint8_t x = 1;
  ASSERT_TRUE(chunks.Add("old", &x, 1, false));
}
}  // namespace

TEST(NChunkCtrl, SerializesTheExampleImage) {
  NChunkCtrl chunks;
  AddExample(chunks);
  EXPECT_EQ(chunks.GetSerializedSize(), 51u);
  EXPECT_EQ(Serialized(chunks), kExample);
}

TEST(NChunkCtrl, RoundTripKeepsNamesAndBytes) {
  NChunkCtrl chunks;
  Bytes big(70000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31);
  ASSERT_TRUE(chunks.Add("JYCK_COMM", "\x01\x02\x03\x04", 4, false));
  ASSERT_TRUE(chunks.Add("JYCK_STAGE07", big.data(), static_cast<uint32_t>(big.size()), false));
  ASSERT_TRUE(chunks.Add("jyck_comm", "\x09", 1, false));  // differs only in case: another chunk
  const Bytes image = Serialized(chunks);

  NChunkCtrl read;
  ASSERT_TRUE(read.Deserialize(image.data(), static_cast<uint32_t>(image.size())));
  EXPECT_EQ(Chunk(read, "JYCK_COMM"), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(Chunk(read, "JYCK_STAGE07"), big);
  EXPECT_EQ(Chunk(read, "jyck_comm"), Bytes{9});
  EXPECT_FALSE(read.Contains("Jyck_Comm"));
  EXPECT_EQ(Serialized(read), image);
}

TEST(NChunkCtrl, EmptyContainerHasAHeaderButNoImage) {
  NChunkCtrl chunks;
  EXPECT_EQ(chunks.GetSerializedSize(), 12u);
  Bytes out(16, 0xAA);
  EXPECT_FALSE(chunks.Serialize(out.data()));
  EXPECT_EQ(out, Bytes(16, 0xAA));

  // An image with no chunks reads as an empty container.
  Bytes image(kExample.begin(), kExample.begin() + 12);
  Put32(image, 8, 0);
  Fill(chunks);
  EXPECT_TRUE(chunks.Deserialize(image.data(), 12));
  EXPECT_FALSE(chunks.Contains("old"));
}

TEST(NChunkCtrl, AddRemoveAndFind) {
  NChunkCtrl chunks;
  AddExample(chunks);
  const uint8_t other[] = {1, 1, 1, 1};
  EXPECT_FALSE(chunks.Add("A", other, 4, false));
  EXPECT_EQ(Chunk(chunks, "A"), (Bytes{5, 6}));
  EXPECT_TRUE(chunks.Add("A", other, 4, true));
  EXPECT_EQ(Chunk(chunks, "A"), (Bytes{1, 1, 1, 1}));

  EXPECT_FALSE(chunks.Add(nullptr, other, 4, false));
  EXPECT_FALSE(chunks.Add("C", nullptr, 4, false));
  EXPECT_FALSE(chunks.Add("C", other, 0, false));
  EXPECT_FALSE(chunks.Contains("C"));
  EXPECT_FALSE(chunks.Contains(nullptr));

  EXPECT_TRUE(chunks.Remove("A"));
  EXPECT_FALSE(chunks.Remove("A"));
  EXPECT_FALSE(chunks.Remove(nullptr));
  const uint8_t* data = other;
  uint32_t size = 99;
  EXPECT_FALSE(chunks.Find(data, size, "A"));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);

  // The container keeps its own copy of the bytes.
  uint8_t source[] = {3, 4};
  ASSERT_TRUE(chunks.Add("D", source, 2, false));
  source[0] = 0;
  EXPECT_EQ(Chunk(chunks, "D"), (Bytes{3, 4}));

  EXPECT_TRUE(chunks.Reset());
  EXPECT_EQ(chunks.GetSerializedSize(), 12u);
}

TEST(NChunkCtrl, ReadsRowsInAnyOrderWithGaps) {
  // Row 0 names "B" and row 1 "A"; the pieces lie in reverse order with unused bytes between them.
  Bytes image(12 + 32 + 20, 0xEE);
  std::memcpy(image.data(), "NCHUNKDT", 8);
  Put32(image, 8, 2);
  const uint32_t rows[2][4] = {{60, 1, 61, 3}, {46, 1, 50, 2}};
  for (int r = 0; r < 2; ++r)
    for (int f = 0; f < 4; ++f) Put32(image, 12 + 16 * r + 4 * f, rows[r][f]);
  image[60] = 'B';
  image[61] = 7, image[62] = 8, image[63] = 9;
  image[46] = 'A';
  image[50] = 5, image[51] = 6;

  NChunkCtrl chunks;
  ASSERT_TRUE(chunks.Deserialize(image.data(), static_cast<uint32_t>(image.size())));
  EXPECT_EQ(Serialized(chunks), kExample);
}

TEST(NChunkCtrl, ImageRowsMayBeEmpty) {
  // Row 1 ("B") keeps its name but points at no data; the writer lays such a chunk out like any other.
  Bytes image = kExample;
  Put32(image, 40, 0);
  NChunkCtrl chunks;
  ASSERT_TRUE(chunks.Deserialize(image.data(), static_cast<uint32_t>(image.size())));
  EXPECT_TRUE(chunks.Contains("B"));
  EXPECT_EQ(chunks.GetSerializedSize(), 48u);
  const Bytes rewritten = Serialized(chunks);
  NChunkCtrl again;
  ASSERT_TRUE(again.Deserialize(rewritten.data(), static_cast<uint32_t>(rewritten.size())));
  EXPECT_EQ(Chunk(again, "A"), (Bytes{5, 6}));
  EXPECT_TRUE(again.Contains("B"));
}

TEST(NChunkCtrl, BadImagesLeaveTheContainerEmpty) {
  // Rows start at 12 and 28: nameOffset, nameLength, dataOffset, dataSize at +0, +4, +8, +12.
  const struct {
    const char* what;
    std::vector<std::pair<size_t, uint32_t>> changes;
  } cases[] = {
      {"wrong magic", {{0, 0x4B4E5543}}},
      {"duplicate name", {{28, 44}}},  // row 1 names the same byte "A" as row 0
      {"count beyond the table", {{8, 3}}},
      {"huge count", {{8, 0xFFFFFFFF}}},
      {"name past the end", {{12, 51}}},
      {"data past the end", {{24, 7}}},
      {"offset wrapping past 2^32", {{36, 0xFFFFFFFF}}},
      {"size wrapping past 2^32", {{40, 0xFFFFFFFE}}},
      // Every row inside the image, but the pieces add up to more than it holds.
      {"pieces larger than the image", {{36, 0}, {40, 51}}},
  };
  for (const auto& c : cases) {
    Bytes image = kExample;
    for (const auto& change : c.changes) Put32(image, change.first, change.second);
    NChunkCtrl chunks;
    Fill(chunks);
    EXPECT_FALSE(chunks.Deserialize(image.data(), static_cast<uint32_t>(image.size()))) << c.what;
    EXPECT_EQ(chunks.GetSerializedSize(), 12u) << c.what;
  }
  NChunkCtrl chunks;
  Fill(chunks);
  EXPECT_FALSE(chunks.Deserialize(nullptr, 51));
  EXPECT_FALSE(chunks.Contains("old"));
}

TEST(NChunkCtrl, EveryTruncationOfAnImageFails) {
  for (uint32_t length = 0; length < kExample.size(); ++length) {
    const Bytes cut(kExample.begin(), kExample.begin() + length);  // its own allocation: ASan sees overreads
    NChunkCtrl chunks;
    Fill(chunks);
    EXPECT_FALSE(chunks.Deserialize(cut.data(), length)) << length;
    EXPECT_EQ(chunks.GetSerializedSize(), 12u) << length;
  }
}
