/*
 * Tests a socket client library through its free functions, with a raw peer on the same machine at
 * the other end. Since the library holds one connection for the whole process, the fixture opens
 * it before each of its tests and shuts it down after. Sending tests poke values, flush them as
 * one message and compare the bytes the peer got. Receiving tests run the other way: the peer
 * sends a message, one receive takes it in, and peeks consume it from the front. The last test
 * runs without the fixture, to cover calls made with no connection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NetTestUtil.h"
#include "QvSockC.h"

namespace {

WinsockScope g_winsock;

// The library's one connection, to a raw peer on the loopback address.
class QvSockCTest : public testing::Test {
 protected:
  // One thread is enough for both ends: the listener is built before SetUp runs, and TCP completes
  // a connect from the listening queue before Accept is called. A failed ASSERT here skips the
  // test body, so tests can use peer unchecked.
  void SetUp() override {
    ASSERT_TRUE(QVSC_Connect("127.0.0.1", listener.Port()));
    peer = std::make_unique<RawSocket>(listener.Accept(3000));
    ASSERT_NE(peer->Handle(), INVALID_SOCKET);
  }
  // Runs even when SetUp failed. Without it the next test would start with this one's connection
  // and unread data.
  void TearDown() override { QVSC_ShutDown(); }

  // Flushes what was poked and returns it as the peer received it. It uses EXPECT because gtest's
  // ASSERT needs a function that returns void.
  Bytes SentPayload() {
    EXPECT_EQ(QVSC_Send(1000), QVSC_RET_DONE);
    Bytes payload;
    EXPECT_TRUE(peer->RecvMessage(payload));
    return payload;
  }

  RawListener listener;
  std::unique_ptr<RawSocket> peer;
};

}  // namespace

TEST_F(QvSockCTest, EveryPokeOnTheWire) {
  // The casts choose the overload, so the signed and unsigned form of each width are both run.
  QVSC_Poke8(static_cast<char>(-1));
  QVSC_Poke8(static_cast<unsigned char>(0x12));
  QVSC_Poke16(static_cast<short>(-2));
  QVSC_Poke16(static_cast<unsigned short>(0x1234));
  QVSC_Poke32(-3);
  QVSC_Poke32(0x01020304ul);
  const char c8[] = {'a', 'b'};
  const unsigned char u8[] = {0xFF};
  const short s16[] = {-1};
  const unsigned short u16[] = {0xABCD};
  const int s32[] = {-4};
  const unsigned long u32[] = {0xDEADBEEFul};
  EXPECT_TRUE(QVSC_PokeArray8(c8, 2));
  EXPECT_TRUE(QVSC_PokeArray8(u8, 1));
  EXPECT_TRUE(QVSC_PokeArray16(s16, 1));
  EXPECT_TRUE(QVSC_PokeArray16(u16, 1));
  EXPECT_TRUE(QVSC_PokeArray32(s32, 1));
  EXPECT_TRUE(QVSC_PokeArray32(u32, 1));
  EXPECT_TRUE(QVSC_PokeString("abc"));
  // Numbers go out high byte first: -2 as FF FE, 0x1234 as 12 34. Arrays carry no count, so the
  // reader must know their length, while the string has a 16-bit one, 00 03, before its bytes.
  EXPECT_EQ(SentPayload(), (Bytes{0xFF, 0x12, 0xFF, 0xFE, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFD, 0x01, 0x02, 0x03, 0x04,
                                  'a', 'b', 0xFF, 0xFF, 0xFF, 0xAB, 0xCD, 0xFF, 0xFF, 0xFF, 0xFC, 0xDE, 0xAD, 0xBE,
                                  0xEF, 0x00, 0x03, 'a', 'b', 'c'}));
}

TEST_F(QvSockCTest, RefusedPokesAppendNothing) {
  // A bare nullptr would fit both the signed and the unsigned overload and not compile.
  EXPECT_FALSE(QVSC_PokeArray8(static_cast<const char*>(nullptr), 1));
  EXPECT_FALSE(QVSC_PokeArray16(static_cast<const short*>(nullptr), 1));
  const unsigned long one[] = {1};
  EXPECT_FALSE(QVSC_PokeArray32(one, 0));
  EXPECT_FALSE(QVSC_PokeString(nullptr));
  EXPECT_FALSE(QVSC_PokeString(std::string(32766, 'x').c_str()));
  // Nothing was poked: the send is refused and nothing goes out.
  EXPECT_EQ(QVSC_Send(1000), QVSC_RET_ERROR);
  QVSC_Poke8(static_cast<unsigned char>(7));
  // The 7 arrives alone, so no refused poke left a count or part of its data behind, and the
  // refused send did not end the connection.
  EXPECT_EQ(SentPayload(), (Bytes{7}));
  QVSC_Poke8(static_cast<unsigned char>(8));
  QVSC_ClearSendBuffer();
  EXPECT_EQ(QVSC_Send(1000), QVSC_RET_ERROR);
}

TEST_F(QvSockCTest, PokeStringFormatAppendsAnyValidOutput) {
  // Each case wraps its own call because the variadic arguments differ; a lambda without captures
  // converts to the plain function pointer.
  struct Case {
    const char* expected;
    bool (*poke)();
  };
  const Case cases[] = {
      // Output shorter than the format text is still the right text.
      {"x=7", [] { return QVSC_PokeStringFormat("x=%d", 7); }},
      {"x=42", [] { return QVSC_PokeStringFormat("x=%d", 42); }},
      {"", [] { return QVSC_PokeStringFormat("%s", ""); }},
      {"A-ff-z", [] { return QVSC_PokeStringFormat("%c-%x-%s", 'A', 255, "z"); }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.poke()) << c.expected;
    const std::string text = c.expected;
    // "x=42" must arrive as 00 04 and its four characters, and the empty text as 00 00, still a
    // message. The high count byte is fixed at 0, so expected texts must stay below 256
    // characters.
    EXPECT_EQ(SentPayload(), Cat({0x00, static_cast<uint8_t>(text.size())}, Bytes(text.begin(), text.end())));
  }
  // At most 1023 characters are kept.
  ASSERT_TRUE(QVSC_PokeStringFormat("%s", std::string(2000, 'w').c_str()));
  const Bytes payload = SentPayload();
  // Guards the two count bytes read next. For 1023 they are 03 FF, 3 * 256 + 255, and with the
  // text the payload is 1025 bytes.
  ASSERT_GE(payload.size(), 2u);
  EXPECT_EQ((payload[0] << 8) | payload[1], 1023);
  EXPECT_EQ(payload.size(), 1025u);
}

TEST_F(QvSockCTest, EveryPeekFromTheWire) {
  ASSERT_TRUE(peer->SendMsg({0xFF, 0x80, 0xFF, 0xFE, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFD, 0x01, 0x02, 0x03, 0x04, 'a',
                             'b', 0xFF, 0xFF, 0xFF, 0xAB, 0xCD, 0xFF, 0xFF, 0xFF, 0xFC, 0xDE, 0xAD, 0xBE, 0xEF, 0x00,
                             0x01, 'z'}));
  ASSERT_EQ(QVSC_Recv(3000), QVSC_RET_DONE);
  char c = 0;
  unsigned char uc = 0;
  short s = 0;
  unsigned short us = 0;
  int i = 0;
  unsigned long ul = 0;
  ASSERT_TRUE(QVSC_Peek8(c));
  ASSERT_TRUE(QVSC_Peek8(uc));
  ASSERT_TRUE(QVSC_Peek16(s));
  ASSERT_TRUE(QVSC_Peek16(us));
  ASSERT_TRUE(QVSC_Peek32(i));
  ASSERT_TRUE(QVSC_Peek32(ul));
  // Holds only where plain char is signed; the wire byte is FF.
  EXPECT_EQ(c, -1);
  EXPECT_EQ(uc, 0x80);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(us, 0x1234);
  EXPECT_EQ(i, -3);
  EXPECT_EQ(ul, 0x01020304ul);
  char c8[2] = {};
  unsigned char u8[1] = {};
  short s16[1] = {};
  unsigned short u16[1] = {};
  int s32[1] = {};
  unsigned long u32[1] = {};
  ASSERT_TRUE(QVSC_PeekArray8(c8, 2));
  ASSERT_TRUE(QVSC_PeekArray8(u8, 1));
  ASSERT_TRUE(QVSC_PeekArray16(s16, 1));
  ASSERT_TRUE(QVSC_PeekArray16(u16, 1));
  ASSERT_TRUE(QVSC_PeekArray32(s32, 1));
  ASSERT_TRUE(QVSC_PeekArray32(u32, 1));
  EXPECT_EQ(std::string(c8, 2), "ab");
  EXPECT_EQ(u8[0], 0xFF);
  EXPECT_EQ(s16[0], -1);
  EXPECT_EQ(u16[0], 0xABCD);
  EXPECT_EQ(s32[0], -4);
  EXPECT_EQ(u32[0], 0xDEADBEEFul);
  // A string is its count and its bytes.
  ASSERT_TRUE(QVSC_Peek16(us));
  // Must stop the test on a mismatch, since the next read assumes exactly one character.
  ASSERT_EQ(us, 1);
  ASSERT_TRUE(QVSC_PeekArray8(c8, 1));
  EXPECT_EQ(c8[0], 'z');
  // All read: every Peek fails and leaves its output alone.
  us = 0x5555;
  EXPECT_FALSE(QVSC_Peek16(us));
  EXPECT_EQ(us, 0x5555);
  EXPECT_FALSE(QVSC_Peek8(c));
  EXPECT_FALSE(QVSC_PeekArray8(c8, 1));
  EXPECT_FALSE(QVSC_PeekArray32(s32, -1));
}

TEST_F(QvSockCTest, RecvDeliversEarlierMessagesAndTimesOut) {
  EXPECT_EQ(QVSC_Recv(0), QVSC_RET_TIMEOUT);
  ASSERT_TRUE(peer->SendRaw(Cat(Frame({1}), Frame({2}))));
  // Gives both frames time to arrive, so the first receive may find them together and must keep
  // the second for the next call.
  Sleep(200);
  unsigned char value = 0;
  for (unsigned char expected : {1, 2}) {
    ASSERT_EQ(QVSC_Recv(1000), QVSC_RET_DONE);
    ASSERT_TRUE(QVSC_Peek8(value));
    EXPECT_EQ(value, expected);
  }
  ASSERT_TRUE(peer->SendMsg({3}));
  ASSERT_EQ(QVSC_Recv(3000), QVSC_RET_DONE);
  QVSC_ClearRecvBuffer();
  EXPECT_FALSE(QVSC_Peek8(value));
  // A closed peer must be reported as an error, unlike the silent one above, which gave a
  // time-out.
  peer->Close();
  EXPECT_EQ(QVSC_Recv(3000), QVSC_RET_ERROR);
}

TEST(QvSockC, WithoutAConnection) {
  QVSC_ShutDown();
  // A second shutdown in a row must do no harm.
  QVSC_ShutDown();
  QVSC_Poke8(static_cast<char>(1));
  EXPECT_FALSE(QVSC_PokeString("a"));
  EXPECT_FALSE(QVSC_PokeStringFormat("%d", 1));
  char c = 0;
  EXPECT_FALSE(QVSC_Peek8(c));
  EXPECT_EQ(QVSC_Send(0), QVSC_RET_ERROR);
  EXPECT_EQ(QVSC_Recv(0), QVSC_RET_ERROR);
  QVSC_ClearSendBuffer();
  QVSC_ClearRecvBuffer();
  // A failed connect leaves an object without a socket: its buffers work, transfers fail.
  EXPECT_FALSE(QVSC_Connect("127.0.0.1", FreePort()));
  EXPECT_TRUE(QVSC_PokeString("a"));
  // The poked string is waiting, so this error comes from the missing socket and not from an empty
  // buffer, which is refused too.
  EXPECT_EQ(QVSC_Send(0), QVSC_RET_ERROR);
  EXPECT_EQ(QVSC_Recv(0), QVSC_RET_ERROR);
  QVSC_ShutDown();
}
