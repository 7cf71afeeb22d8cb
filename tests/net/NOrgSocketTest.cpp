#include <gtest/gtest.h>

#include <string>

#include "NSocket/NOrgSocket.h"
#include "NetTestUtil.h"

namespace {

WinsockScope g_winsock;

// A client connection and the raw peer it talks to.
class NOrgSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port()));
    peer = std::make_unique<RawSocket>(listener.Accept(3000));
    ASSERT_NE(peer->Handle(), INVALID_SOCKET);
  }
  RawListener listener;
  NOrgSocketC client;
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

TEST_F(NOrgSocketTest, SendToAPeerThatStopsReadingIsBounded) {
  // The peer never reads; every send ends within its time-out plus the rest time-out, and once a
  // message is cut short the connection is shut down rather than left half-framed.
  client.SetSendRestTimeout(200);
  const Bytes block(30000, 0x77);
  int last = 2;
  for (int i = 0; i < 1000 && last == 2; ++i) {
    ASSERT_TRUE(client.PokeArray8(block.data(), static_cast<int>(block.size())));
    const DWORD start = GetTickCount();
    last = client.Send(100);
    EXPECT_LT(GetTickCount() - start, 1500u);
  }
  EXPECT_NE(last, 2);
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
