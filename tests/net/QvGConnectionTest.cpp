// Who pays for a backlog: a server connection's outbox takes every sender's messages whole and in order;
// a sender that fills its share is told so, and the time the peer has taken nothing is what decides that
// its message is dropped; the connection itself is never cut or closed for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "NSocket/NOrgSocketSet.h"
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
  void TearDown() override { StopOwner(); }

  // Posts flood messages of sender 1 until its share is full; the count that got in.
  int FillShare() {
    int queued = 0;
    while (queued < 1000 && connection->Post(1, Wire(FloodPayload(static_cast<uint8_t>(queued)))) ==
                                QvGConnection::kPosted) {
      ++queued;
    }
    return queued;
  }

  // Writes what the socket takes every few milliseconds, as the service thread that owns it does.
  void StartOwner() {
    owner = std::thread([this] {
      while (!ownerStop) {
        connection->Write();
        Sleep(5);
      }
    });
  }
  void StopOwner() {
    ownerStop = true;
    if (owner.joinable()) owner.join();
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
  std::thread owner;
  std::atomic<bool> ownerStop{false};
};

}  // namespace

TEST_F(QvGConnectionTest, AFullShareStopsOnlyItsSenderAndThePeerStillGetsEverythingWholeInOrder) {
  const int queued = FillShare();
  ASSERT_LT(queued, 1000);
  ASSERT_GE(queued, 2);
  // The flooding sender is told at once, however often it asks; the peer, reading nothing, stalls once
  // the system's buffers on the way are full too.
  EXPECT_EQ(connection->Post(1, Wire(FloodPayload(0xEE))), QvGConnection::kFull);
  for (int waited = 0; waited < 10000 && connection->StalledMs() < 300; waited += 50) Sleep(50);
  EXPECT_GE(connection->StalledMs(), 300u);
  EXPECT_EQ(connection->Post(1, Wire(FloodPayload(0xEE))), QvGConnection::kFull);
  // Another sender's message, as large, gets in.
  EXPECT_EQ(connection->Post(2, Wire(FloodPayload(0xB2))), QvGConnection::kPosted);
  // The peer receives the flood that was queued, whole and in order, then the other sender's message,
  // and nothing of what was refused.
  StartOwner();
  const std::vector<Bytes> got = ReadAll(1500);
  ASSERT_EQ(got.size(), static_cast<size_t>(queued) + 1);
  for (int i = 0; i < queued; ++i) EXPECT_EQ(got[i], FloodPayload(static_cast<uint8_t>(i))) << "message " << i;
  EXPECT_EQ(got.back(), FloodPayload(0xB2));
  EXPECT_EQ(connection->StalledMs(), 0u);
  // The connection is kept: the flooding sender's next message goes through.
  ASSERT_EQ(connection->Post(1, Wire({0x99, 0x01})), QvGConnection::kPosted);
  Bytes last;
  ASSERT_TRUE(peer.RecvMessage(last));
  EXPECT_EQ(last, (Bytes{0x99, 0x01}));
}

TEST_F(QvGConnectionTest, APeerThatReadsWhileTheOwnerIsLateIsNotCountedAsStalled) {
  // The share is full and the owner writes nothing for a long while; the peer meanwhile reads all that has
  // reached it. Asked now, the connection first hands the peer what it has room for: the peer took bytes
  // just now, so it has not stalled, and its messages must not be dropped for the owner's delay.
  ASSERT_GE(FillShare(), 2);
  char chunk[4096];
  for (int i = 0; i < 100 && peer.WaitReadable(200); ++i) recv(peer.Handle(), chunk, sizeof(chunk), 0);
  Sleep(1200);
  EXPECT_LT(connection->StalledMs(), 1000u);
}

TEST_F(QvGConnectionTest, APostThatLeavesBytesWaitingWakesTheOwnerOnce) {
  const SOCKET wake = NOrgOpenWakeSocket();
  ASSERT_NE(wake, INVALID_SOCKET);
  connection->SetOwnerWake(wake);
  const auto woken = [wake] {
    NOrgSocketSet reading, writing;
    reading.Add(wake);
    const bool ready = NOrgSelect(reading, writing, 100) == 1;
    NOrgDrainWake(wake);
    return ready;
  };
  struct Case {
    const char* what;
    Bytes payload;
    bool wakes;
    bool waits;  // bytes wait in the outbox afterwards
  };
  const Case cases[] = {
      {"a message the socket takes whole", {0x99, 0x01}, false, false},
      {"a message larger than the socket takes", FloodPayload(0x01), true, true},
      {"another while the first still waits", FloodPayload(0x02), false, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(connection->Post(1, Wire(c.payload)), QvGConnection::kPosted) << c.what;
    EXPECT_EQ(woken(), c.wakes) << c.what;
    EXPECT_EQ(connection->WantsWrite(), c.waits) << c.what;
  }
  connection->SetOwnerWake(INVALID_SOCKET);
  closesocket(wake);
}

TEST_F(QvGConnectionTest, AClosedOutboxDropsEvenAMessagePartlyOutAndTheConnectionThenCloses) {
  // The peer reads nothing: the first message is partly out when the outbox closes (the socket buffers
  // are smaller than it), the others wait.
  ASSERT_GE(FillShare(), 2);
  connection->CloseOutbox();
  EXPECT_EQ(connection->Post(2, Wire({0x99})), QvGConnection::kRefused);
  EXPECT_FALSE(connection->WantsWrite());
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
