// Who pays for a backlog: a server connection's outbox takes every sender's messages whole and in order;
// a sender that fills its share waits while the peer reads and loses only its own message once the peer
// takes nothing; the connection itself is never cut or closed for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "NetTestUtil.h"
#include "QvGConnection.h"

namespace {

WinsockScope g_winsock;

constexpr size_t kFlood = 30000;

QvGWire Wire(const Bytes& payload) {
  return QvGMakeWire([&](NOrgBuffers& out) { out.PokeArray8(payload.data(), static_cast<int>(payload.size())); });
}

Bytes FloodPayload(uint8_t mark) {
  Bytes payload(kFlood, 0x42);
  payload[0] = mark;
  return payload;
}

// A server connection and the raw peer it sends to. Both socket buffers are small, as the server keeps its
// own, so that a backlog waits in the outbox.
class QvGConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.Connect(listener.Port(), 4096));
    const SOCKET accepted = listener.Accept(3000);
    ASSERT_NE(accepted, INVALID_SOCKET);
    const int sendBytes = 8192;
    setsockopt(accepted, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBytes), sizeof(sendBytes));
    connection = std::make_unique<QvGConnection>(accepted);
  }

  // Reads every message that has come and is still coming, until none comes for quietMs.
  std::vector<Bytes> ReadAll(int quietMs) {
    std::vector<Bytes> got;
    for (Bytes payload; peer.WaitReadable(quietMs) && peer.RecvMessage(payload);) got.push_back(payload);
    return got;
  }

  RawListener listener;
  RawSocket peer;
  std::unique_ptr<QvGConnection> connection;
};

}  // namespace

TEST_F(QvGConnectionTest, APeerThatTakesNothingCostsTheFloodingSenderItsMessagesAndNoOneElse) {
  // Sender 1 floods the peer, which reads nothing; its share and the socket fill up.
  int queued = 0;
  DWORD took = 0;
  for (; queued < 1000; ++queued) {
    const DWORD start = GetTickCount();
    if (!connection->Post(1, Wire(FloodPayload(static_cast<uint8_t>(queued))), 500)) {
      took = GetTickCount() - start;
      break;
    }
  }
  ASSERT_LT(queued, 1000);
  ASSERT_GE(queued, 2);
  // It waited for the peer for the time-out; with the peer still silent the next one is dropped at once.
  EXPECT_GE(took, 400u);
  DWORD start = GetTickCount();
  EXPECT_FALSE(connection->Post(1, Wire(FloodPayload(0xEE)), 500));
  EXPECT_LT(GetTickCount() - start, 250u);
  // Another sender's message, as large, gets in without waiting at all.
  EXPECT_TRUE(connection->Post(2, Wire(FloodPayload(0xB2)), 0));
  // The peer receives the flood that was queued, whole and in order, then the other sender's message,
  // and nothing of what was dropped.
  const std::vector<Bytes> got = ReadAll(1500);
  ASSERT_EQ(got.size(), static_cast<size_t>(queued) + 1);
  for (int i = 0; i < queued; ++i) EXPECT_EQ(got[i], FloodPayload(static_cast<uint8_t>(i))) << "message " << i;
  EXPECT_EQ(got.back(), FloodPayload(0xB2));
  // The connection is kept: the flooding sender's next message goes through.
  ASSERT_TRUE(connection->Post(1, Wire({0x99, 0x01}), 500));
  Bytes last;
  ASSERT_TRUE(peer.RecvMessage(last));
  EXPECT_EQ(last, (Bytes{0x99, 0x01}));
}

TEST_F(QvGConnectionTest, APeerThatReadsSlowlyHoldsUpTheFloodingSenderAndLosesNothing) {
  constexpr int kMessages = 30;
  std::vector<Bytes> got;
  std::thread reader([&] {
    // One message every 100 ms: far slower than the sender, but never idle for the time-out.
    for (Bytes payload; got.size() < kMessages + 1 && peer.RecvMessage(payload, 5000);) {
      got.push_back(payload);
      Sleep(100);
    }
  });
  const DWORD start = GetTickCount();
  int posted = 0;
  for (int i = 0; i < kMessages; ++i) posted += connection->Post(1, Wire(FloodPayload(static_cast<uint8_t>(i))), 1000);
  const DWORD took = GetTickCount() - start;
  EXPECT_TRUE(connection->Post(2, Wire({0x99, 0x02}), 0));
  reader.join();
  EXPECT_EQ(posted, kMessages);
  // The sender was held to the reader's pace.
  EXPECT_GE(took, 1000u);
  ASSERT_EQ(got.size(), static_cast<size_t>(kMessages) + 1);
  for (int i = 0; i < kMessages; ++i) EXPECT_EQ(got[i], FloodPayload(static_cast<uint8_t>(i))) << "message " << i;
  EXPECT_EQ(got.back(), (Bytes{0x99, 0x02}));
}

TEST_F(QvGConnectionTest, AClosedOutboxDropsEvenAMessagePartlyOutAndTheConnectionThenCloses) {
  // The peer reads nothing: the first message is partly out when the outbox closes (the socket buffers
  // are smaller than it), the others wait.
  for (int i = 0; i < 1000 && connection->Post(1, Wire(FloodPayload(static_cast<uint8_t>(i))), 200); ++i) {
  }
  connection->CloseOutbox();
  EXPECT_FALSE(connection->Post(2, Wire({0x99}), 0));
  connection->Close();
  // The peer gets the start of the first message and then the end of the connection, nothing more.
  Bytes got;
  bool closed = false;
  char chunk[4096];
  while (!closed && peer.WaitReadable(3000)) {
    const int n = recv(peer.Handle(), chunk, sizeof(chunk), 0);
    closed = n <= 0;
    if (n > 0) got.insert(got.end(), chunk, chunk + n);
  }
  EXPECT_TRUE(closed);
  const Bytes first = Frame(FloodPayload(0));
  ASSERT_GT(got.size(), 0u);
  ASSERT_LT(got.size(), first.size());
  EXPECT_TRUE(std::equal(got.begin(), got.end(), first.begin()));
}

TEST_F(QvGConnectionTest, RefusedPostsGiveUpAtOnceAlsoOneThatWaitsForRoom) {
  // The peer reads nothing: the sender's share fills and its next message waits for room, far longer than
  // the test runs unless it is refused.
  for (int i = 0; i < 1000 && connection->Post(1, Wire(FloodPayload(static_cast<uint8_t>(i))), 200); ++i) {
  }
  std::atomic<bool> refused{false}, returned{false};
  std::thread sender([&] {
    refused = !connection->Post(1, Wire(FloodPayload(0xAA)), 600000);
    returned = true;
  });
  Sleep(300);
  EXPECT_FALSE(returned.load());
  connection->RefusePosts();
  for (int waited = 0; !returned && waited < 10000; waited += 10) Sleep(10);
  EXPECT_TRUE(returned.load());
  // Closing the outbox ends the wait in any case, so that a failure here does not hang the test.
  connection->CloseOutbox();
  sender.join();
  EXPECT_TRUE(refused.load());
  EXPECT_FALSE(connection->Post(2, Wire({0x99}), 0));
}
