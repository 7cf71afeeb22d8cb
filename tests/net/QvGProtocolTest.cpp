/*
 * Checks the room protocol's encoding in both directions without opening a socket. Raw request
 * bytes go through a receive buffer into QvGReadRequest, and the parsed fields are compared with
 * tables of expected values. For the server's messages, a poke function writes into an empty
 * buffer, whose bytes must match a literal exactly. The payloads carry no frame length in either
 * direction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QvGProtocol.h"

using Bytes = std::vector<uint8_t>;

namespace {

QvGRequest Read(const Bytes& payload) {
  NOrgBuffers message;
  message.SetRecvMessage(payload);
  return QvGReadRequest(message);
}

// Runs poke on a fresh buffer, so that each expectation sees the bytes of one message only. The
// bytes are returned by value and outlive the local buffer.
template <class Poke>
Bytes Built(Poke poke) {
  NOrgBuffers out;
  poke(out);
  return out.SendBuffer();
}

}  // namespace

TEST(QvGProtocol, ReadsRequests) {
  struct Case {
    Bytes payload;
    QvGRequestKind kind;
    uint8_t mode;
    uint32_t target;
    Bytes data;
  };
  // In mode 0 the four bytes after the mode are the target, high byte first: 00 00 00 07 gives 7,
  // and 99 98 is left as data. Mode 1 has no target, so its data begins right after the mode byte.
  const Case cases[] = {
      {{0x01, 0x00, 0x00, 0x00, 0x00, 0x07, 0x99, 0x98}, QvGRequestKind::Relay, 0, 7, {0x99, 0x98}},
      {{0x01, 0x01, 0x99}, QvGRequestKind::Relay, 1, 0, {0x99}},
      // A missing mode is mode 0 to target 0; a cut target is 0 and its bytes are data.
      {{0x01}, QvGRequestKind::Relay, 0, 0, {}},
      {{0x01, 0x00}, QvGRequestKind::Relay, 0, 0, {}},
      {{0x01, 0x00, 0x12, 0x34}, QvGRequestKind::Relay, 0, 0, {0x12, 0x34}},
      {{0x01, 0x02, 0x99}, QvGRequestKind::Ignored, 2, 0, {}},
      {{0x50, 0x00}, QvGRequestKind::Version, 0, 0, {}},
      {{0x50, 0x01}, QvGRequestKind::Ignored, 0, 0, {}},
      {{0x50}, QvGRequestKind::Ignored, 0, 0, {}},
      {{0x54, 0x00, 0xEE}, QvGRequestKind::List, 0, 0, {}},
      {{0x54}, QvGRequestKind::Ignored, 0, 0, {}},
      {{0x7E}, QvGRequestKind::End, 0, 0, {}},
      {{0x02}, QvGRequestKind::Ignored, 0, 0, {}},
      {{}, QvGRequestKind::Ignored, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const QvGRequest r = Read(c.payload);
    EXPECT_EQ(r.kind, c.kind) << testing::PrintToString(c.payload);
    // Mode, target and data are compared for relays only; in the other rows those columns are just
    // fillers.
    if (r.kind != QvGRequestKind::Relay) continue;
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.data, c.data);
  }
}

TEST(QvGProtocol, ReadsJoinTextsUpToTheirFirstZero) {
  struct Case {
    Bytes payload;
    bool hasKey;
    std::string key;
    bool hasName;
    std::string name;
  };
  // The two-byte length decides where the next text starts, even if a zero ends the text sooner.
  // In the second row length 3 covers 'k', 0 and 'x': the key is "k", and the name's length is
  // read after the 'x'. A name cut short leaves the key valid.
  const Case cases[] = {
      {{0x7F, 0x00, 0x01, 'k', 0x00, 0x01, 'A'}, true, "k", true, "A"},
      {{0x7F, 0x00, 0x03, 'k', 0x00, 'x', 0x00, 0x02, 'A', 0x00}, true, "k", true, "A"},
      {{0x7F, 0x00, 0x00, 0x00, 0x00}, true, "", true, ""},
      {{0x7F, 0x00, 0x01, 'k'}, true, "k", false, ""},
      {{0x7F, 0x00, 0x01, 'k', 0x00, 0x05, 'A'}, true, "k", false, ""},
      {{0x7F, 0x00, 0x05, 'k'}, false, "", false, ""},
      {{0x7F}, false, "", false, ""},
  };
  for (const Case& c : cases) {
    const QvGRequest r = Read(c.payload);
    ASSERT_EQ(r.kind, QvGRequestKind::Join);
    EXPECT_EQ(r.hasKey, c.hasKey) << testing::PrintToString(c.payload);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.hasName, c.hasName);
    EXPECT_EQ(r.name, c.name);
  }
}

TEST(QvGProtocol, ServerMessagesByteForByte) {
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeRelayFailed(o, 0x01020304); }),
            (Bytes{0x00, 0x01, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}));
  // 0x0A is the length of the ten-character version text; without success, flag and text length
  // are absent and only a 0 follows.
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeVersion(o, true, "1, 0, 0, 3"); }),
            (Bytes{0x00, 0x50, 0x00, 0x01, 0x00, 0x0A, '1', ',', ' ', '0', ',', ' ', '0', ',', ' ', '3'}));
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeVersion(o, false, ""); }), (Bytes{0x00, 0x50, 0x00, 0x00}));
  // A four-byte count comes first, then an id, a two-byte length and the name for each member. Id
  // 0x100 shows the byte order: 0, 0, 1, 0.
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeList(o, {{1, "A"}, {0x100, "Bc"}}); }),
            (Bytes{0x00, 0x54, 0x00, 0x01, 0, 0, 0, 2, 0, 0, 0, 1, 0x00, 0x01, 'A', 0, 0, 1, 0, 0x00, 0x02, 'B', 'c'}));
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeList(o, {}); }), (Bytes{0x00, 0x54, 0x00, 0x01, 0, 0, 0, 0}));
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeJoinAccepted(o, 5); }), (Bytes{0x00, 0x7F, 0x01, 0, 0, 0, 5}));
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeJoinRefused(o, kQvGRefuseNameTaken); }),
            (Bytes{0x00, 0x7F, 0x00, 0x02}));
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeJoined(o, 5, "A"); }), (Bytes{0x4F, 0, 0, 0, 5, 0x00, 0x01, 'A'}));
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeLeft(o, 5); }), (Bytes{0x4E, 0, 0, 0, 5}));
  // Relayed data goes out bare, with no type byte in front.
  EXPECT_EQ(Built([](NOrgBuffers& o) { QvGPokeData(o, {0x99, 0x00}); }), (Bytes{0x99, 0x00}));
}
