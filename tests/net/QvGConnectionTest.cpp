// Who pays for a backlog: a server connection's outbox takes every sender's messages whole and in order;
// a sender that fills its share is told so, and the time the peer has taken nothing, or a message it has
// missed already, is what decides that its message is dropped; the connection itself is never cut or closed
// for it. Posts only queue: the owner, woken once, writes them together.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "NSocket/NOrgSocketSet.h"
#include "QvGConnection.h"
#include "RoomClient.h"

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
  void SetUp() override { connection = Open(peer, 4096, 8192); }
  void TearDown() override { StopOwner(); }

  // A server connection to peer, which is connected with the given buffer sizes.
  QvGConnectionPtr Open(RawSocket& to, int recvBytes, int sendBytes) {
    EXPECT_TRUE(to.Connect(listener.Port(), recvBytes));
    const SOCKET accepted = listener.Accept(3000);
    EXPECT_NE(accepted, INVALID_SOCKET);
    setsockopt(accepted, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBytes), sizeof(sendBytes));
    return std::make_shared<QvGConnection>(accepted);
  }

  // Posts flood messages of sender to target while they have room, as a poster does; the count that got in.
  static int FillShare(QvGConnection& target, uint32_t sender) {
    int queued = 0;
    for (; queued < 1000; ++queued) {
      const QvGWire wire = Wire(FloodPayload(static_cast<uint8_t>(queued)));
      if (target.RoomFor(sender, wire, kNeverStalled) != QvGConnection::kRoom) break;
      EXPECT_TRUE(target.Post(sender, wire));
    }
    return queued;
  }
  int FillShare() { return FillShare(*connection, 1); }

  static constexpr DWORD kNeverStalled = 600000;

  // Writes what the sockets take every few milliseconds, as the service thread that owns them does: the
  // fixture's connection's and those of others.
  void StartOwner(std::vector<QvGConnectionPtr> others = {}) {
    others.push_back(connection);
    owner = std::thread([this, others] {
      while (!ownerStop) {
        for (const QvGConnectionPtr& owned : others) owned->Write(true);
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
  QvGConnectionPtr connection;
  std::thread owner;
  std::atomic<bool> ownerStop{false};
};

}  // namespace

TEST_F(QvGConnectionTest, AFullShareStopsOnlyItsSenderAndThePeerStillGetsEverythingWholeInOrder) {
  const int queued = FillShare();
  ASSERT_LT(queued, 1000);
  ASSERT_GE(queued, 2);
  const QvGWire more = Wire(FloodPayload(0xEE));
  // The flooding sender is told at once, however often it asks; the peer, reading nothing, counts as stalled
  // once the system's buffers on the way are full too and it has taken nothing for the time asked.
  EXPECT_EQ(connection->RoomFor(1, more, kNeverStalled), QvGConnection::kNoRoom);
  for (int waited = 0; waited < 10000 && connection->RoomFor(1, more, 300) == QvGConnection::kNoRoom; waited += 50) {
    Sleep(50);
  }
  EXPECT_EQ(connection->RoomFor(1, more, 300), QvGConnection::kStalled);
  // Another sender's message, as large, has room.
  const QvGWire other = Wire(FloodPayload(0xB2));
  ASSERT_EQ(connection->RoomFor(2, other, 300), QvGConnection::kRoom);
  ASSERT_TRUE(connection->Post(2, other));
  // The peer receives the flood that was queued, whole and in order, then the other sender's message.
  StartOwner();
  const std::vector<Bytes> got = ReadAll(1500);
  ASSERT_EQ(got.size(), static_cast<size_t>(queued) + 1);
  for (int i = 0; i < queued; ++i) EXPECT_EQ(got[i], FloodPayload(static_cast<uint8_t>(i))) << "message " << i;
  EXPECT_EQ(got.back(), FloodPayload(0xB2));
  EXPECT_EQ(connection->RoomFor(1, more, 0), QvGConnection::kRoom);
  // The connection is kept: the flooding sender has room again.
  EXPECT_TRUE(connection->HasRoom(1));
  ASSERT_TRUE(connection->Post(1, Wire({0x99, 0x01})));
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
  EXPECT_EQ(connection->RoomFor(1, Wire(FloodPayload(0xEE)), 1000), QvGConnection::kNoRoom);
}

TEST_F(QvGConnectionTest, APeerThatMissedAMessageIsNotWaitedForUntilItHasTakenEverything) {
  // The share is full and the peer has just taken bytes: it is waited for. Once a message has been missed
  // there, it counts as stalled however recently it took bytes, until everything that waits for it has gone
  // out; then it is waited for again.
  const int queued = FillShare();
  ASSERT_GE(queued, 2);
  const QvGWire more = Wire(FloodPayload(0xEE));
  EXPECT_EQ(connection->RoomFor(1, more, kNeverStalled), QvGConnection::kNoRoom);
  connection->FallBehind();
  EXPECT_EQ(connection->RoomFor(1, more, kNeverStalled), QvGConnection::kStalled);
  // Taking some of it is not enough.
  Bytes part;
  ASSERT_TRUE(peer.RecvExact(part, 4096, 3000));
  connection->Write(true);
  EXPECT_EQ(connection->RoomFor(1, more, kNeverStalled), QvGConnection::kStalled);
  StartOwner();
  Bytes rest;
  ASSERT_TRUE(peer.RecvExact(rest, Frame(FloodPayload(0)).size() - part.size(), 3000));
  EXPECT_EQ(ReadAll(1500).size(), static_cast<size_t>(queued) - 1);
  StopOwner();
  ASSERT_GE(FillShare(), 2);
  EXPECT_EQ(connection->RoomFor(1, more, kNeverStalled), QvGConnection::kNoRoom);
}

TEST_F(QvGConnectionTest, PostsWakeTheOwnerOnceUntilItHasLookedAndGoOutTogether) {
  NOrgWaker owner;
  ASSERT_TRUE(owner.Open());
  connection->SetOwner(&owner);
  const auto woken = [&owner] {
    NOrgSocketSet reading, writing;
    reading.Add(owner.Socket());
    return NOrgSelect(reading, writing, 100) == 1;
  };
  // Many small messages: one wake, and the owner's one write puts them all on the wire.
  for (uint8_t i = 0; i < 50; ++i) ASSERT_TRUE(connection->Post(1, Wire({0x99, i})));
  EXPECT_TRUE(woken());
  owner.Busy(true);
  EXPECT_FALSE(woken());
  // Posts while the owner is busy wake nobody: it looks before it waits.
  ASSERT_TRUE(connection->Post(2, Wire({0x98})));
  EXPECT_FALSE(woken());
  owner.Idle();
  connection->Write(false);
  for (uint8_t i = 0; i < 50; ++i) {
    Bytes got;
    ASSERT_TRUE(peer.RecvMessage(got, 3000));
    EXPECT_EQ(got, (Bytes{0x99, i}));
  }
  Bytes got;
  ASSERT_TRUE(peer.RecvMessage(got, 3000));
  EXPECT_EQ(got, Bytes{0x98});
  // Idle again: the next post wakes it.
  ASSERT_TRUE(connection->Post(1, Wire({0x97})));
  EXPECT_TRUE(woken());
  connection->SetOwner(nullptr);
}

TEST_F(QvGConnectionTest, AClosedOutboxDropsEvenAMessagePartlyOutAndTheConnectionThenCloses) {
  // The peer reads nothing: the first message is partly out when the outbox closes (the socket buffers
  // are smaller than it), the others wait.
  ASSERT_GE(FillShare(), 2);
  connection->CloseOutbox();
  EXPECT_FALSE(connection->Post(2, Wire({0x99})));
  EXPECT_TRUE(connection->OutboxClosed());
  EXPECT_FALSE(connection->WaitsForWritable());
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

TEST_F(QvGConnectionTest, ASealedOutboxTakesNoPostButWhatWaitsStillGoesOutWhole) {
  // The service has left: posts are dropped (and cost the poster no wait), while the messages queued
  // before go out whole as the peer reads; a peer that reads nothing counts as drained once stalled.
  const int queued = FillShare();
  ASSERT_GE(queued, 2);
  connection->SealOutbox();
  const QvGWire late = Wire(FloodPayload(0xEE));
  EXPECT_EQ(connection->RoomFor(2, late, kNeverStalled), QvGConnection::kRoom);
  EXPECT_FALSE(connection->Post(2, late));
  EXPECT_FALSE(connection->Drained(kNeverStalled));
  for (int waited = 0; waited < 10000 && !connection->Drained(300); waited += 50) Sleep(50);
  EXPECT_TRUE(connection->Drained(300));
  StartOwner();
  const std::vector<Bytes> got = ReadAll(1500);
  ASSERT_EQ(got.size(), static_cast<size_t>(queued));
  for (int i = 0; i < queued; ++i) EXPECT_EQ(got[i], FloodPayload(static_cast<uint8_t>(i))) << "message " << i;
  EXPECT_TRUE(connection->Drained(kNeverStalled));
}

TEST_F(QvGConnectionTest, APeerThatFellBehindIsStillWaitedForWithAMessageOfItsOwn) {
  // The peer has missed a message and not caught up, and its own share is full. A message of its own (its
  // copy of its relay to all) is still waited for while the peer may take something: missing it would
  // cost nobody but the peer a wait. Once the peer has taken nothing for the time asked, it is missed too.
  const uint32_t own = connection->Id();
  ASSERT_GE(FillShare(*connection, own), 2);
  connection->FallBehind();
  const QvGWire more = Wire(FloodPayload(0xEE));
  EXPECT_EQ(connection->RoomFor(own, more, kNeverStalled), QvGConnection::kNoRoom);
  for (int waited = 0; waited < 10000 && connection->RoomFor(own, more, 300) == QvGConnection::kNoRoom; waited += 50) {
    Sleep(50);
  }
  EXPECT_EQ(connection->RoomFor(own, more, 300), QvGConnection::kStalled);
}

TEST_F(QvGConnectionTest, EachTargetIsWaitedForItsOwnTimeWhateverTheSendersWait) {
  // S relays to all; its own share is full and its peer takes a little now and then, so the relay waits at S
  // for longer than a member is waited for. M has room all along until, at the moment S has room, it has
  // none; then M's peer takes everything within moments. M is given its own time and receives the relay.
  // Both use buffers far smaller than a relay, so that the system holds little of what waits. A member is
  // waited for 3 s here, long enough for M's peer to take what waits for it through those small buffers even
  // on a loaded machine, where every call to the system may wait its turn for long.
  constexpr DWORD kWaitMs = 3000;
  RawSocket sPeer, mPeer;
  const QvGConnectionPtr s = Open(sPeer, 1024, 2048);
  const QvGConnectionPtr m = Open(mPeer, 1024, 2048);
  const std::vector<QvGConnectionPtr> targets = {s, m};
  ASSERT_GE(FillShare(*s, s->Id()), 2);
  const QvGWire relay = Wire(FloodPayload(0xA1));
  char chunk[4096];
  for (const DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs + 300;) {
    ASSERT_FALSE(QvGAllHaveRoom(*s, relay, targets, kWaitMs));
    if (sPeer.WaitReadable(0)) recv(sPeer.Handle(), chunk, sizeof(chunk), 0);
    s->Write(true);
    Sleep(200);
  }
  const size_t queued = static_cast<size_t>(FillShare(*m, s->Id()));
  ASSERT_GE(queued, 2u);
  for (int tries = 0; tries < 5000 && s->RoomFor(s->Id(), relay, kNeverStalled) != QvGConnection::kRoom; ++tries) {
    while (sPeer.WaitReadable(1)) recv(sPeer.Handle(), chunk, sizeof(chunk), 0);
    s->Write(true);
  }
  ASSERT_EQ(s->RoomFor(s->Id(), relay, kNeverStalled), QvGConnection::kRoom);
  EXPECT_FALSE(QvGAllHaveRoom(*s, relay, targets, kWaitMs));
  // From now on M writes and its peer takes everything, here, one after the other without a pause.
  Bytes atMStream;
  bool open = true;
  const auto pumpM = [&] {
    m->Write(true);
    while (open && mPeer.WaitReadable(0)) {
      const int n = recv(mPeer.Handle(), chunk, sizeof(chunk), 0);
      open = n > 0;
      if (open) atMStream.insert(atMStream.end(), chunk, chunk + n);
    }
  };
  const DWORD start = GetTickCount();
  while (open && !QvGAllHaveRoom(*s, relay, targets, kWaitMs) && GetTickCount() - start < 2 * kWaitMs) pumpM();
  const DWORD tookMs = GetTickCount() - start;
  QvGPostToAll(s->Id(), relay, targets, kWaitMs);
  for (DWORD last = GetTickCount(); open && GetTickCount() - last < 1500;) {
    const size_t had = atMStream.size();
    pumpM();
    if (atMStream.size() != had) last = GetTickCount();
  }
  EXPECT_TRUE(open);
  const std::vector<Bytes> atM = Messages(atMStream);
  ASSERT_EQ(atM.size(), queued + 1) << "M had room again after " << tookMs << " ms";
  EXPECT_EQ(atM.back(), FloodPayload(0xA1));
}

TEST_F(QvGConnectionTest, EachMemberIsWaitedForFromWhenItHadNoRoomAndFallsBehindOnlyOnceTheMessageGoes) {
  // The fixture's connection relays to M1 and M2. M1's peer takes a trickle, so that it never counts as
  // taking nothing, and has no room for the relay at the first ask; M2 runs out only once M1 has waited its
  // whole time, and is still given a time of its own. M1 does not count as behind while the relay waits, so
  // that once it has made room for it (with more still waiting for it) and M2 too, both get it, and the next
  // relay waits for M1 again rather than passing it over.
  RawSocket m1Peer, m2Peer;
  const QvGConnectionPtr m1 = Open(m1Peer, 1024, 2048);
  const QvGConnectionPtr m2 = Open(m2Peer, 1024, 2048);
  const uint32_t sender = connection->Id();
  const std::vector<QvGConnectionPtr> members = {m1, m2};
  ASSERT_GE(FillShare(*m1, sender), 2);
  StartOwner(members);
  auto m1Trickle = std::make_unique<PacedReader>(m1Peer, 512, 50);
  const QvGWire relay = Wire(FloodPayload(0xA1));
  ASSERT_FALSE(QvGAllHaveRoom(*connection, relay, members, 1000));
  Sleep(1300);
  ASSERT_GE(FillShare(*m2, sender), 2);
  EXPECT_FALSE(QvGAllHaveRoom(*connection, relay, members, 1000));
  // M1 takes enough for the relay to fit and trickles on; M2 takes everything.
  m1Trickle.reset();
  char chunk[4096];
  for (int i = 0; i < 1000 && m1->RoomFor(sender, relay, 1000) != QvGConnection::kRoom; ++i) {
    if (m1Peer.WaitReadable(50)) recv(m1Peer.Handle(), chunk, sizeof(chunk), 0);
  }
  ASSERT_EQ(m1->RoomFor(sender, relay, 1000), QvGConnection::kRoom);
  m1Trickle = std::make_unique<PacedReader>(m1Peer, 512, 50);
  PacedReader m2Reader(m2Peer, 64 * 1024, 1);
  for (int i = 0; i < 1000 && m2->RoomFor(sender, relay, 1000) != QvGConnection::kRoom; ++i) Sleep(5);
  ASSERT_TRUE(QvGAllHaveRoom(*connection, relay, members, 1000));
  QvGPostToAll(sender, relay, members, 1000);
  connection->EndWait();
  EXPECT_EQ(m1->RoomFor(sender, Wire(FloodPayload(0xA2)), 1000), QvGConnection::kNoRoom);
}

TEST_F(QvGConnectionTest, TwoMembersThatTakeATrickleAreWaitedForAtOnceEachFromWhenItHadNoRoom) {
  // The fixture's connection relays to M1 and M2, which both take a trickle, so that neither ever counts as
  // taking nothing, and neither has room for the relay at the first ask. Each is waited for its own time from
  // that ask, both at once, not one after the other: once that time is over the relay goes, not a member's
  // time later, and both miss it. A member is waited for half a second here, within which a trickle always
  // takes something and never makes room for a relay.
  constexpr DWORD kWaitMs = 500;
  RawSocket m1Peer, m2Peer;
  const QvGConnectionPtr m1 = Open(m1Peer, 1024, 2048);
  const QvGConnectionPtr m2 = Open(m2Peer, 1024, 2048);
  const uint32_t sender = connection->Id();
  const std::vector<QvGConnectionPtr> members = {m1, m2};
  for (const QvGConnectionPtr& member : members) ASSERT_GE(FillShare(*member, sender), 2);
  StartOwner(members);
  PacedReader m1Trickle(m1Peer, 512, 50), m2Trickle(m2Peer, 512, 50);
  const QvGWire relay = Wire(FloodPayload(0xA1));
  ASSERT_FALSE(QvGAllHaveRoom(*connection, relay, members, kWaitMs));
  Sleep(kWaitMs + 100);
  EXPECT_TRUE(QvGAllHaveRoom(*connection, relay, members, kWaitMs));
  QvGPostToAll(sender, relay, members, kWaitMs);
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(members[i]->RoomFor(sender, Wire(FloodPayload(0xA2)), kNeverStalled), QvGConnection::kStalled)
        << "M" << i + 1 << " did not miss the relay";
  }
}
