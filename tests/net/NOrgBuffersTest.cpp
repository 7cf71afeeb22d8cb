/*
 * Pins down the byte layout of messages and how a byte stream is cut into them. The NOrgBuffers
 * tests poke items and compare the send buffer byte by byte, or load a received message and peek
 * items off its front, each successful read moving on to the next. The NOrgFramer tests feed
 * length-prefixed frames in pieces: a finished message has to be taken before more bytes go in,
 * and a broken framer needs a reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NSocket/NOrgBuffers.h"

using Bytes = std::vector<uint8_t>;

TEST(NOrgBuffers, PokeWritesBigEndianItems) {
  NOrgBuffers b;
  b.Poke8(static_cast<uint8_t>(0xAB));
  b.Poke8(static_cast<int8_t>(-2));
  b.Poke16(static_cast<uint16_t>(0x1234));
  b.Poke16(static_cast<int16_t>(-2));
  b.Poke32(static_cast<uint32_t>(258));
  b.Poke32(static_cast<int32_t>(-2));
  const uint8_t a8[] = {1, 2};
  const uint16_t a16[] = {0x0102, 0xA0B0};
  const int32_t a32[] = {0x01020304, -1};
  EXPECT_TRUE(b.PokeArray8(a8, 2));
  EXPECT_TRUE(b.PokeArray16(a16, 2));
  EXPECT_TRUE(b.PokeArray32(a32, 2));
  EXPECT_TRUE(b.PokeString("abc"));
  EXPECT_TRUE(b.PokeString(""));
  // Items lie back to back, high byte first: 258 is 0x0102, so it gives 00 00 01 02. A string is a
  // 16-bit count and its characters without a terminator, so the empty one is just 00 00.
  EXPECT_EQ(b.SendBuffer(), (Bytes{0xAB, 0xFE, 0x12, 0x34, 0xFF, 0xFE, 0x00, 0x00, 0x01, 0x02, 0xFF, 0xFF, 0xFF, 0xFE,
                                   1, 2, 0x01, 0x02, 0xA0, 0xB0, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0x00, 0x03, 'a', 'b', 'c', 0x00, 0x00}));
  b.ClearSendBuffer();
  EXPECT_TRUE(b.SendBuffer().empty());
}

TEST(NOrgBuffers, RefusedPokesAppendNothing) {
  NOrgBuffers b;
  const uint16_t v16[] = {1};
  EXPECT_FALSE(b.PokeArray8(static_cast<const uint8_t*>(nullptr), 1));
  EXPECT_FALSE(b.PokeArray16(v16, 0));
  EXPECT_FALSE(b.PokeArray16(v16, -1));
  EXPECT_FALSE(b.PokeArray32(static_cast<const uint32_t*>(nullptr), 3));
  EXPECT_FALSE(b.PokeString(nullptr));
  EXPECT_FALSE(b.PokeString(std::string(kNOrgMaxString + 1, 'x').c_str()));
  EXPECT_TRUE(b.SendBuffer().empty());
  // The longest string fills the longest message exactly.
  EXPECT_TRUE(b.PokeString(std::string(kNOrgMaxString, 'x').c_str()));
  // The count takes two bytes of the payload, so kNOrgMaxString has to stay two below
  // kNOrgMaxPayload.
  EXPECT_EQ(b.SendBuffer().size(), static_cast<size_t>(kNOrgMaxPayload));
}

TEST(NOrgBuffers, PeekReadsItemsAndNeverPastTheMessage) {
  NOrgBuffers b;
  b.SetRecvMessage({0x12, 0x34, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0x01, 0x02, 0x03});
  uint16_t u16 = 0;
  int16_t i16 = 0;
  int32_t i32 = 0;
  ASSERT_TRUE(b.Peek16(u16));
  EXPECT_EQ(u16, 0x1234);
  ASSERT_TRUE(b.Peek16(i16));
  EXPECT_EQ(i16, -2);
  ASSERT_TRUE(b.Peek32(i32));
  EXPECT_EQ(i32, -3);
  // Three bytes left: a 32-bit read fails and consumes nothing, so the bytes are still there.
  uint32_t u32 = 77;
  EXPECT_FALSE(b.Peek32(u32));
  EXPECT_EQ(u32, 77u);
  uint16_t pair[2] = {};
  // Two items need four bytes and three are left. The array is refused as a whole, and the
  // three-byte read below shows that not even its first item was consumed.
  EXPECT_FALSE(b.PeekArray16(pair, 2));
  uint8_t rest[3] = {};
  ASSERT_TRUE(b.PeekArray8(rest, 3));
  EXPECT_EQ(rest[2], 3);
  uint8_t u8 = 9;
  EXPECT_FALSE(b.Peek8(u8));
  EXPECT_EQ(u8, 9);
  EXPECT_FALSE(b.PeekArray8(rest, 0));
}

TEST(NOrgBuffers, PeekArraysAssembleBigEndian) {
  NOrgBuffers b;
  b.SetRecvMessage({0x00, 0x01, 0x80, 0x00, 0xDE, 0xAD, 0xBE, 0xEF, 0x7F});
  int16_t v16[2] = {};
  uint32_t v32[1] = {};
  int8_t v8[1] = {};
  ASSERT_TRUE(b.PeekArray16(v16, 2));
  EXPECT_EQ(v16[0], 1);
  EXPECT_EQ(v16[1], -32768);
  ASSERT_TRUE(b.PeekArray32(v32, 1));
  EXPECT_EQ(v32[0], 0xDEADBEEFu);
  // Four and four of the nine bytes are gone; the one left is too few, and stays for the 8-bit
  // read.
  EXPECT_FALSE(b.PeekArray32(v32, 1));
  ASSERT_TRUE(b.PeekArray8(v8, 1));
  EXPECT_EQ(v8[0], 0x7F);
  EXPECT_FALSE(b.PeekArray16(static_cast<int16_t*>(nullptr), 1));
}

TEST(NOrgBuffers, PeekString) {
  NOrgBuffers b;
  std::string out = "old";
  b.SetRecvMessage({0x00});
  EXPECT_FALSE(b.PeekString(out));  // not even the count: out unchanged
  EXPECT_EQ(out, "old");
  b.SetRecvMessage({0x00, 0x04, 'a', 'b', 'c'});
  EXPECT_FALSE(b.PeekString(out));  // count but too few bytes: out emptied, nothing consumed
  EXPECT_EQ(out, "");
  EXPECT_EQ(b.RecvLeft(), 5u);
  // Loading a message replaces the five bytes still unread. The two strings then take 5 and 2 of
  // these 8 bytes, leaving 1.
  b.SetRecvMessage({0x00, 0x03, 'a', 'b', 'c', 0x00, 0x00, 0x01});
  ASSERT_TRUE(b.PeekString(out));
  EXPECT_EQ(out, "abc");
  ASSERT_TRUE(b.PeekString(out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(b.RecvLeft(), 1u);
}

namespace {

// Puts the payload's size in front as two bytes, high byte first: five bytes get 00 05. The casts
// keep 16 bits, so a payload above 65535 bytes would get a wrong length.
Bytes Frame(const Bytes& payload) {
  Bytes wire = {static_cast<uint8_t>(payload.size() >> 8), static_cast<uint8_t>(payload.size())};
  wire.insert(wire.end(), payload.begin(), payload.end());
  return wire;
}

// Feeds the stream in pieces of the given size and collects the messages.
std::vector<Bytes> FeedInPieces(NOrgFramer& framer, const Bytes& stream, size_t piece) {
  std::vector<Bytes> messages;
  size_t at = 0;
  while (at < stream.size() && framer.GetState() != NOrgFramer::kBroken) {
    const size_t size = std::min(piece, stream.size() - at);
    size_t used = 0;
    // A piece may hold several messages, and Feed stops at the end of each, so the rest is offered
    // again after the message is taken out. Without that, the framer would accept nothing more.
    while (used < size) {
      const size_t taken = framer.Feed(stream.data() + at + used, size - used);
      Bytes payload;
      if (framer.TakeMessage(payload)) messages.push_back(payload);
      if (taken == 0) break;
      used += taken;
    }
    // A piece of which nothing was taken would be offered forever.
    if (used == 0) break;
    at += used;
  }
  return messages;
}

}  // namespace

TEST(NOrgFramer, MessagesComeOutWholeHoweverTheStreamIsCut) {
  Bytes big(kNOrgMaxPayload, 0x5A);
  big[0] = 1;
  big.back() = 2;
  // The last payload looks like a zero length, which would break a framer that had lost its place.
  const std::vector<Bytes> sent = {{0x99}, {1, 2, 3, 4, 5}, big, {0x00, 0x00}};
  Bytes stream;
  for (const Bytes& m : sent) {
    const Bytes f = Frame(m);
    stream.insert(stream.end(), f.begin(), f.end());
  }
  // Pieces of 1 split every header; pieces of 2 split the second one, as the first frame is 3
  // bytes long; the last size delivers all frames at once.
  for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{4096}, stream.size()}) {
    NOrgFramer framer;
    EXPECT_EQ(FeedInPieces(framer, stream, piece), sent) << "pieces of " << piece;
    EXPECT_FALSE(framer.Begun());
  }
}

TEST(NOrgFramer, TakesNoMoreThanTheCurrentMessage) {
  NOrgFramer framer;
  const Bytes stream = {0x00, 0x02, 0xAA, 0xBB, 0x00, 0x01, 0xCC};
  EXPECT_EQ(framer.Missing(), 2u);
  EXPECT_EQ(framer.Feed(stream.data(), 1), 1u);
  EXPECT_TRUE(framer.Begun());
  EXPECT_EQ(framer.Missing(), 1u);
  // Six bytes are offered and three taken: the second length byte and the two payload bytes.
  EXPECT_EQ(framer.Feed(stream.data() + 1, stream.size() - 1), 3u);
  EXPECT_EQ(framer.GetState(), NOrgFramer::kWhole);
  EXPECT_EQ(framer.Feed(stream.data() + 4, 3), 0u);
  Bytes payload;
  ASSERT_TRUE(framer.TakeMessage(payload));
  EXPECT_EQ(payload, (Bytes{0xAA, 0xBB}));
  EXPECT_FALSE(framer.TakeMessage(payload));
}

TEST(NOrgFramer, ImpossibleLengthsBreakTheStream) {
  // Zero and anything above 0x7FFF cannot be a length; 0x8000 is the first one too large.
  for (const Bytes& header : {Bytes{0x00, 0x00}, Bytes{0x80, 0x00}, Bytes{0xFF, 0xFF}}) {
    NOrgFramer framer;
    const Bytes stream = {header[0], header[1], 0x01, 0x00, 0x01, 0x41};
    EXPECT_EQ(framer.Feed(stream.data(), stream.size()), 2u);
    EXPECT_EQ(framer.GetState(), NOrgFramer::kBroken);
    EXPECT_EQ(framer.Missing(), 0u);
    EXPECT_EQ(framer.Feed(stream.data() + 2, 4), 0u);
    framer.Reset();
    EXPECT_EQ(framer.Missing(), 2u);
  }
  // The largest length is still a message.
  NOrgFramer framer;
  const Bytes header = {0x7F, 0xFF};
  framer.Feed(header.data(), 2);
  EXPECT_EQ(framer.Missing(), static_cast<size_t>(kNOrgMaxPayload));
}
