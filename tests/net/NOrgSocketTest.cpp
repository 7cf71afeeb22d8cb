#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "NSocket/NOrgSocket.h"
#include "NetTestUtil.h"
#include "TestThread.h"

namespace {

WinsockScope g_winsock;

// A client connection whose socket the test can size.
class SizedClient : public NOrgSocketC {
 public:
  void SetSendBuffer(int bytes) {
    setsockopt(mc_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&bytes), sizeof(bytes));
  }
};

// A client connection and the raw peer it talks to.
class NOrgSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port()));
    peer = std::make_unique<RawSocket>(listener.Accept(3000));
    ASSERT_NE(peer->Handle(), INVALID_SOCKET);
  }
  RawListener listener;
  SizedClient client;
  std::unique_ptr<RawSocket> peer;
};

}  // namespace

TEST_F(NOrgSocketTest, SendFramesThePokedPayload) {
  client.Poke16(static_cast<uint16_t>(0x1234));
  client.Poke32(static_cast<uint32_t>(258));
  ASSERT_EQ(client.Send(1000), 2);
  Bytes wire;
  ASSERT_TRUE(peer->RecvExact(wire, 8, 3000));
  EXPECT_EQ(wire, (Bytes{0x00, 0x06, 0x12, 0x34, 0x00, 0x00, 0x01, 0x02}));
  EXPECT_TRUE(client.SendBuffer().empty());
}

TEST_F(NOrgSocketTest, MessageSizeLimits) {
  // Nothing poked, and one byte too many: refused, nothing on the wire, the buffer emptied.
  EXPECT_EQ(client.Send(1000), 0);
  const Bytes tooLong(kNOrgMaxPayload + 1, 0x11);
  ASSERT_TRUE(client.PokeArray8(tooLong.data(), static_cast<int>(tooLong.size())));
  EXPECT_EQ(client.Send(1000), 0);
  EXPECT_TRUE(client.SendBuffer().empty());
  // The longest string makes the longest message.
  ASSERT_TRUE(client.PokeString(std::string(kNOrgMaxString, 'q').c_str()));
  ASSERT_EQ(client.Send(1000), 2);
  Bytes payload;
  ASSERT_TRUE(peer->RecvMessage(payload));
  ASSERT_EQ(payload.size(), static_cast<size_t>(kNOrgMaxPayload));
  EXPECT_EQ(payload[0], 0x7F);
  EXPECT_EQ(payload[1], 0xFD);
  EXPECT_EQ(payload.back(), 'q');
}

TEST_F(NOrgSocketTest, MessageSentOneByteAtATimeArrivesWhole) {
  const Bytes wire = Frame({0xDE, 0xAD, 0xBE, 0xEF, 0x01});
  for (uint8_t byte : wire) {
    ASSERT_TRUE(peer->SendRaw({byte}));
    Sleep(20);
  }
  ASSERT_EQ(client.Recv(3000), 2);
  EXPECT_EQ(client.RecvBuffer(), (Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x01}));
}

TEST_F(NOrgSocketTest, MessagesThatArrivedBeforeRecvAreKeptInOrder) {
  ASSERT_TRUE(peer->SendRaw(Cat(Frame({0x01}), Cat(Frame({0x02, 0x02}), {0x00, 0x03, 0x03}))));
  Sleep(200);
  ASSERT_EQ(client.Recv(1000), 2);
  EXPECT_EQ(client.RecvBuffer(), (Bytes{0x01}));
  ASSERT_EQ(client.Recv(1000), 2);
  EXPECT_EQ(client.RecvBuffer(), (Bytes{0x02, 0x02}));
  // The third is partly here: a time-out keeps what came, the rest completes it.
  EXPECT_EQ(client.Recv(100), 1);
  EXPECT_TRUE(client.RecvBuffer().empty());
  ASSERT_TRUE(peer->SendRaw({0x03, 0x03}));
  ASSERT_EQ(client.Recv(3000), 2);
  EXPECT_EQ(client.RecvBuffer(), (Bytes{0x03, 0x03, 0x03}));
}

TEST_F(NOrgSocketTest, RecvTimesOutAtOnceWithNothingPending) {
  const DWORD start = GetTickCount();
  EXPECT_EQ(client.Recv(0), 1);
  EXPECT_LT(GetTickCount() - start, 500u);
}

TEST_F(NOrgSocketTest, ImpossibleLengthIsAnErrorForGood) {
  ASSERT_TRUE(peer->SendRaw({0x80, 0x00, 0x00, 0x01, 0x41}));
  EXPECT_EQ(client.Recv(3000), 0);
  EXPECT_EQ(client.Recv(100), 0);
}

TEST_F(NOrgSocketTest, ZeroLengthIsAnError) {
  ASSERT_TRUE(peer->SendRaw({0x00, 0x00}));
  EXPECT_EQ(client.Recv(3000), 0);
}

TEST_F(NOrgSocketTest, PeerClosingInsideAMessageIsAnError) {
  ASSERT_TRUE(peer->SendRaw({0x00, 0x05, 0x01}));
  peer->Close();
  EXPECT_EQ(client.Recv(3000), 0);
}

namespace {

// A 30000-byte payload that says which message it is.
Bytes Block(uint32_t number) { return Cat(Be32(number), Bytes(29996, 0x77)); }

bool PokeBlock(NOrgSocket& socket, uint32_t number) {
  const Bytes block = Block(number);
  return socket.PokeArray8(block.data(), static_cast<int>(block.size()));
}

// Reads what has come within waitMs into stream; true when the connection has ended.
bool ReadInto(RawSocket& peer, Bytes& stream, int waitMs) {
  char chunk[65536];
  while (peer.WaitReadable(waitMs)) {
    const int n = recv(peer.Handle(), chunk, sizeof(chunk), 0);
    if (n <= 0) return true;
    stream.insert(stream.end(), chunk, chunk + n);
  }
  return false;
}

}  // namespace

TEST_F(NOrgSocketTest, AMessageCutShortShutsTheConnectionDown) {
  // The peer stops reading. A message that gets nothing out within its time-out is dropped whole and the
  // connection is kept (the peer then reads a little, to make room); one that gets only part out within the
  // rest time-out shuts the connection down, so that the peer never reads past the cut.
  client.SetSendRestTimeout(200);
  Bytes stream;
  std::vector<uint32_t> whole;
  int last = 2;
  uint32_t number = 0;
  for (; number < 1000 && last != 0; ++number) {
    ASSERT_TRUE(PokeBlock(client, number));
    const DWORD start = GetTickCount();
    last = client.Send(100);
    EXPECT_LT(GetTickCount() - start, 1500u);
    if (last == 2) whole.push_back(number);
    if (last == 1) {
      ASSERT_FALSE(ReadInto(*peer, stream, 50));
    }
  }
  ASSERT_EQ(last, 0);
  const Bytes cut = Frame(Block(number - 1));
  // Nothing more goes out, and the peer sees the end of the connection after the bytes that were out.
  ASSERT_TRUE(client.PokeArray8(cut.data(), 10));
  EXPECT_EQ(client.Send(100), 0);
  ASSERT_TRUE(ReadInto(*peer, stream, 3000));
  // The stream holds every message reported sent, whole and in order, then a part of the one cut short.
  size_t at = 0;
  for (uint32_t sent : whole) {
    const Bytes frame = Frame(Block(sent));
    ASSERT_LE(at + frame.size(), stream.size()) << "message " << sent;
    ASSERT_TRUE(std::equal(frame.begin(), frame.end(), stream.begin() + static_cast<std::ptrdiff_t>(at)))
        << "message " << sent;
    at += frame.size();
  }
  const size_t rest = stream.size() - at;
  EXPECT_GT(rest, 0u);
  EXPECT_LT(rest, cut.size());
  EXPECT_TRUE(std::equal(stream.begin() + static_cast<std::ptrdiff_t>(at), stream.end(), cut.begin()));
}

TEST_F(NOrgSocketTest, APeerThatReadsSlowlyWithinTheTimeOutsGetsEveryMessageAndStaysConnected) {
  constexpr uint32_t kMessages = 40;
  client.SetSendRestTimeout(3000);
  // Buffers smaller than a message, so that every message waits for the reader part of the way.
  client.SetSendBuffer(8192);
  const int receiveBytes = 8192;
  setsockopt(peer->Handle(), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBytes), sizeof(receiveBytes));
  std::vector<Bytes> got;
  TestThread reader(
      [&] {
        for (Bytes payload; got.size() < kMessages + 1 && peer->RecvMessage(payload, 10000);) {
          got.push_back(payload);
          if (got.size() % 8 == 0) Sleep(300);
        }
      },
      [&] { shutdown(peer->Handle(), 2); });
  for (uint32_t number = 0; number < kMessages; ++number) {
    ASSERT_TRUE(PokeBlock(client, number));
    EXPECT_EQ(client.Send(3000), 2) << "message " << number;
  }
  client.Poke8(static_cast<uint8_t>(0x55));
  EXPECT_EQ(client.Send(3000), 2);
  reader.Join();
  ASSERT_EQ(got.size(), kMessages + 1);
  for (uint32_t number = 0; number < kMessages; ++number) EXPECT_EQ(got[number], Block(number)) << "message " << number;
  EXPECT_EQ(got.back(), (Bytes{0x55}));
}

TEST(NOrgSocketC, ConnectFailsCleanlyAndResetsTheBuffers) {
  NOrgSocketC client;
  EXPECT_FALSE(client.Connect(nullptr, 1));
  EXPECT_FALSE(client.Connect("127.0.0.1", FreePort()));
  EXPECT_FALSE(client.IsOpen());
  client.Poke8(static_cast<uint8_t>(1));
  EXPECT_EQ(client.Send(0), 0);
  EXPECT_TRUE(client.SendBuffer().empty());
  EXPECT_EQ(client.Recv(0), 0);
  client.Close();
  client.Close();
}
