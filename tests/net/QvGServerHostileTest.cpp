// Clients that break the rules: the server drops or ignores them and goes on serving the others, with its
// memory bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>

#include "QvGServer.h"
#include "RoomClient.h"
#include "TestThread.h"
// After windows.h, which it needs.
#include <psapi.h>

namespace {

WinsockScope g_winsock;

SIZE_T PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters.PagefileUsage;
}

class QvGServerHostileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QVGS_Create(port, "room"));
    ASSERT_TRUE(a.Enter(port, "room", "A"));
    ASSERT_TRUE(b.Enter(port, "room", "B"));
    ASSERT_EQ(a.Next(), RoomClient::Joined(b.id, "B"));
  }
  void TearDown() override { QVGS_Shutdown(); }

  // A relays to B and B gets it within withinMs; join and leave notices on the way are skipped.
  void ExpectServed(uint8_t mark, int withinMs = 1500) {
    const DWORD start = GetTickCount();
    ASSERT_TRUE(a.SendMsg(RoomClient::RelayTo(b.id, {0x99, mark})));
    Bytes got;
    do {
      got = b.Next(withinMs);
    } while (!got.empty() && (got[0] == 0x4E || got[0] == 0x4F));
    EXPECT_EQ(got, (Bytes{0x99, mark}));
    EXPECT_LT(GetTickCount() - start, static_cast<DWORD>(withinMs));
  }

  uint16_t port = FreePort();
  RoomClient a, b;
};

}  // namespace

TEST_F(QvGServerHostileTest, ImpossibleLengthsCloseOnlyThatConnection) {
  for (const Bytes& header : {Bytes{0xFF, 0xFF}, Bytes{0x80, 0x00}}) {
    RoomClient bad;
    ASSERT_TRUE(bad.Enter(port, "room", "X"));
    const uint32_t id = bad.id;
    EXPECT_EQ(a.Next(), RoomClient::Joined(id, "X"));
    EXPECT_EQ(b.Next(), RoomClient::Joined(id, "X"));
    ASSERT_TRUE(bad.SendRaw(Cat(header, Bytes(64, 0x01))));
    EXPECT_TRUE(bad.WaitClosed(5000));
    EXPECT_EQ(a.Next(), RoomClient::Left(id));
    EXPECT_EQ(b.Next(), RoomClient::Left(id));
    ExpectServed(header[0]);
  }
}

TEST_F(QvGServerHostileTest, TruncatedMessageHoldsUpNobodyAndIsCompletedLater) {
  RoomClient slow;
  ASSERT_TRUE(slow.Connect(port));
  // A version request padded to 100 bytes, of which only 12 arrive for now.
  const Bytes request = Cat({0x50, 0x00}, Bytes(98, 0xEE));
  const Bytes wire = Frame(request);
  ASSERT_TRUE(slow.SendRaw(Bytes(wire.begin(), wire.begin() + 12)));
  for (uint8_t mark = 0; mark < 5; ++mark) {
    ExpectServed(mark);
    Sleep(400);  // longer in all than the service's wait for a request
  }
  ASSERT_TRUE(slow.SendRaw(Bytes(wire.begin() + 12, wire.end())));
  EXPECT_EQ(slow.Next(), (Bytes{0x00, 0x50, 0x00, 0x01, 0x00, 0x0A, '1', ',', ' ', '0', ',', ' ', '0', ',', ' ', '3'}));
}

TEST_F(QvGServerHostileTest, FloodsKeepTheOthersServedAndMemoryBounded) {
  const SIZE_T before = PrivateBytes();
  ASSERT_GT(before, 0u);
  std::atomic<bool> done{false};
  std::atomic<int> sent{0};
  RoomClient stranger;
  RoomClient member;
  TestThread flood([&] {
    if (!stranger.Connect(port) || !member.Enter(port, "room", "F")) return;
    // Largest messages of every kind: unknown requests, and a stranger's and a member's relays to an id
    // that does not exist, whose failure replies they never read.
    const Bytes unknown = Cat({0x02}, Bytes(kNOrgMaxPayload - 1, 0x02));
    const Bytes strangerRelay = RoomClient::RelayTo(0xFFFFFFF1u, Bytes(kNOrgMaxPayload - 6, 0x99));
    const Bytes nowhere = RoomClient::RelayTo(0xFFFFFFF0u, Bytes(kNOrgMaxPayload - 6, 0x99));
    for (int i = 0; i < 600; ++i) {
      if (!stranger.SendMsg(i % 2 ? unknown : strangerRelay)) break;
      if (i % 20 == 0 && !member.SendMsg(nowhere)) break;
      ++sent;
    }
    done = true;
  }, [&] {
    shutdown(stranger.Handle(), 2);
    shutdown(member.Handle(), 2);
  });
  uint8_t mark = 0;
  const DWORD start = GetTickCount();
  while (!done && GetTickCount() - start < 60000) ExpectServed(mark++, 3000);
  flood.Join();
  // F leaves.
  stranger.Close();
  member.Close();
  EXPECT_GE(sent.load(), 100);
  // A and B heard F join and leave; nothing of the flood reached them.
  ExpectServed(0xFF);
  const SIZE_T after = PrivateBytes();
  EXPECT_LT(after, before + 32u * 1024 * 1024) << "before " << before << " after " << after;
}

TEST_F(QvGServerHostileTest, StuckMemberCannotStallTheOthers) {
  RoomClient stuck;
  ASSERT_TRUE(stuck.Enter(port, "room", "S", 4096));
  EXPECT_EQ(a.Next(), RoomClient::Joined(stuck.id, "S"));
  EXPECT_EQ(b.Next(), RoomClient::Joined(stuck.id, "S"));
  // A sends large messages to everyone; S never reads, so its path fills up and every further message
  // waits for S until the send time-out. Each must still reach B (and A itself) within that and a margin.
  const Bytes data = Cat({0x99}, Bytes(30000, 0x42));
  int slow = 0;
  for (int i = 0; i < 1000 && slow < 3; ++i) {
    const DWORD start = GetTickCount();
    ASSERT_TRUE(a.SendMsg(RoomClient::RelayAll(data)));
    for (RoomClient* reader : {&a, &b}) {
      Bytes got;
      do {
        got = reader->Next(5000);
      } while (!got.empty() && got[0] == 0x4E);
      ASSERT_EQ(got.size(), data.size()) << "message " << i;
    }
    const DWORD took = GetTickCount() - start;
    ASSERT_LT(took, 3000u) << "message " << i;
    if (took > 500) ++slow;
  }
}

TEST_F(QvGServerHostileTest, AFlooderIsHeldUpWhileAMemberThatPausesStaysServed) {
  // F floods the room with relays to all and reads what it is sent. P reads through a small buffer and
  // stops for 1.5 s every 2 s; B sends P a mark every 100 ms. A and B never read: the flood is dropped for
  // them, which costs nobody but F, and nobody is cut off.
  RoomClient p, f;
  ASSERT_TRUE(p.Enter(port, "room", "P", 8192));
  ASSERT_TRUE(f.Enter(port, "room", "F"));
  ASSERT_EQ(p.Next(), RoomClient::Joined(f.id, "F"));
  const Bytes flood = Cat({0x99}, Bytes(30000, 0x42));
  constexpr uint8_t kMarks = 20;
  std::atomic<bool> floodDone{false};
  const auto shutF = [&] { shutdown(f.Handle(), 2); };
  TestThread flooder([&] {
    for (int i = 0; i < 200 && f.SendMsg(RoomClient::RelayAll(flood)); ++i) {
    }
    floodDone = true;
  }, shutF);
  TestThread floodReader([&] {
    for (Bytes payload; !floodDone || f.WaitReadable(500);) {
      if (f.WaitReadable(100) && !f.RecvMessage(payload, 5000)) break;
    }
  }, shutF);
  TestThread marker([&] {
    for (uint8_t mark = 0; mark < kMarks; ++mark) {
      b.SendMsg(RoomClient::RelayTo(p.id, {0x98, mark}));
      Sleep(100);
    }
  });
  std::vector<uint8_t> marks;
  std::vector<Bytes> others;
  int floods = 0;
  bool closed = false;
  DWORD pauseAt = GetTickCount() + 2000;
  const DWORD end = GetTickCount() + 60000;
  while (!closed && static_cast<int32_t>(end - GetTickCount()) > 0 && (!floodDone || marks.size() < kMarks || !p.Quiet(1000))) {
    if (static_cast<int32_t>(GetTickCount() - pauseAt) >= 0) {
      Sleep(1500);
      pauseAt = GetTickCount() + 2000;
    }
    if (!p.WaitReadable(100)) continue;
    Bytes payload;
    closed = !p.RecvMessage(payload, 5000);
    if (closed) break;
    if (payload.size() == 2 && payload[0] == 0x98) {
      marks.push_back(payload[1]);
    } else if (payload == flood) {
      ++floods;
    } else {
      others.push_back(payload);
    }
  }
  for (TestThread* t : {&flooder, &floodReader, &marker}) t->Join();
  // P was kept and got every mark, in order, and whole flood messages, nothing else: no member left.
  EXPECT_FALSE(closed);
  EXPECT_TRUE(others.empty()) << testing::PrintToString(others.front());
  ASSERT_EQ(marks.size(), kMarks);
  for (uint8_t mark = 0; mark < kMarks; ++mark) EXPECT_EQ(marks[mark], mark);
  EXPECT_GT(floods, 0);
  // P and F are still served.
  for (RoomClient* member : {&p, &f}) {
    ASSERT_TRUE(member->SendMsg({0x54, 0x00}));
    Bytes reply;
    do {
      reply = member->Next(5000);
    } while (reply == flood);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + std::min<size_t>(4, reply.size())), (Bytes{0x00, 0x54, 0x00, 0x01}));
  }
}

TEST_F(QvGServerHostileTest, MembersThatReadNothingHoldBoundedMemoryWhateverTheMessageSizes) {
  // A, B and S read nothing; sixteen strangers (a full outbox's worth of shares) pipeline one-byte relays to
  // all, each message costing the server far more to keep than its bytes. A member that reads nothing may
  // hold about twice its outbox's total (some 2 MB) however small the messages are.
  RoomClient s;
  ASSERT_TRUE(s.Enter(port, "room", "S", 4096));
  const SIZE_T before = PrivateBytes();
  constexpr int kSenders = 16;
  constexpr int kRelays = 20000;
  Bytes wire;
  for (int i = 0; i < kRelays; ++i) wire = Cat(wire, Frame(RoomClient::RelayAll({static_cast<uint8_t>(i)})));
  std::vector<std::unique_ptr<RoomClient>> senders;
  std::vector<size_t> sent(kSenders, 0);
  for (int i = 0; i < kSenders; ++i) {
    senders.push_back(std::make_unique<RoomClient>());
    ASSERT_TRUE(senders.back()->Connect(port));
    u_long nonBlocking = 1;
    ioctlsocket(senders.back()->Handle(), FIONBIO, &nonBlocking);
  }
  // From this thread, in turns, as far as each socket takes bytes (more threads would add their stacks to
  // the memory measured).
  const DWORD start = GetTickCount();
  for (bool more = true; more && GetTickCount() - start < 60000;) {
    more = false;
    for (int i = 0; i < kSenders; ++i) {
      if (sent[i] == wire.size()) continue;
      more = true;
      const int n = send(senders[i]->Handle(), reinterpret_cast<const char*>(wire.data() + sent[i]),
                         static_cast<int>(wire.size() - sent[i]), 0);
      if (n > 0) sent[i] += static_cast<size_t>(n);
    }
    if (more) Sleep(1);
  }
  for (int i = 0; i < kSenders; ++i) {
    ASSERT_EQ(sent[i], wire.size()) << "sender " << i;
    u_long blocking = 0;
    ioctlsocket(senders[i]->Handle(), FIONBIO, &blocking);
  }
  // Served to the end: the strangers' last requests are taken once the stalled members miss messages.
  for (auto& sender : senders) {
    ASSERT_TRUE(sender->SendMsg({0x54, 0x00}));
    EXPECT_EQ(sender->Next(30000).size(), 8u + 3 * 7);
  }
  const SIZE_T after = PrivateBytes();
  EXPECT_LT(after, before + 16u * 1024 * 1024) << "before " << before << " after " << after;
}

TEST_F(QvGServerHostileTest, AMemberThatTakesATrickleHoldsTheRoomUpOnlyForAMoment) {
  // T takes 4 KB every 300 ms through a 4 KB buffer: it is never silent for the second a member is waited
  // for, yet takes a 30 KB relay in only over seconds. R reads as steadily through the same small buffer,
  // 4 KB every 10 ms. A pipelines 16 relays of 30 KB to all while C joins: B and R get every relay, whole and
  // in one order with C's notice, soon after T has kept a relay waiting for that second; T misses relays
  // whole, never sees them out of order, is never cut off, and is still sent the room's messages.
  RoomClient t, r, c;
  ASSERT_TRUE(t.Enter(port, "room", "T", 4096));
  ASSERT_TRUE(r.Enter(port, "room", "R", 4096));
  for (RoomClient* member : {&a, &b}) {
    ASSERT_EQ(member->Next(), RoomClient::Joined(t.id, "T"));
    ASSERT_EQ(member->Next(), RoomClient::Joined(r.id, "R"));
  }
  ASSERT_EQ(t.Next(), RoomClient::Joined(r.id, "R"));
  constexpr int kRelays = 16;
  const auto relay = [](int i) { return Cat({0x99, static_cast<uint8_t>(i)}, Bytes(30000, 0x42)); };
  Bytes wire;
  for (int i = 0; i < kRelays; ++i) wire = Cat(wire, Frame(RoomClient::RelayAll(relay(i))));
  PacedReader trickle(t, 4096, 300), steady(r, 4096, 10);
  const auto shutA = [&] { shutdown(a.Handle(), 2); };
  TestThread sender([&] { a.SendRaw(wire); }, shutA);
  TestThread own([&] {
    for (Bytes payload; a.RecvMessage(payload, 20000) && payload != relay(kRelays - 1);) {
    }
  }, shutA);
  const DWORD start = GetTickCount();
  // C joins once the relays are on their way.
  std::vector<Bytes> atB;
  const auto readB = [&] {
    Bytes payload;
    if (!b.RecvMessage(payload, 30000)) return false;
    atB.push_back(payload);
    return true;
  };
  ASSERT_TRUE(readB());
  const DWORD joining = GetTickCount();
  ASSERT_TRUE(c.Enter(port, "room", "C"));
  const DWORD joinMs = GetTickCount() - joining;
  while (atB.size() < kRelays + 1u && readB()) {
  }
  const DWORD relaysMs = GetTickCount() - start;
  const bool steadyGotAll = steady.WaitFor(kRelays + 1, 30000);
  sender.Join();
  own.Join();
  EXPECT_LT(joinMs, 2000u);
  EXPECT_LT(relaysMs, 10000u);
  ASSERT_EQ(atB.size(), kRelays + 1u);
  EXPECT_TRUE(steadyGotAll);
  bool closed = true;
  EXPECT_EQ(steady.Finish(0, closed), atB);
  EXPECT_FALSE(closed);
  int next = 0;
  for (const Bytes& payload : atB) {
    if (payload[0] == 0x99) {
      EXPECT_EQ(payload, relay(next++));
    }
  }
  EXPECT_NE(std::find(atB.begin(), atB.end(), RoomClient::Joined(c.id, "C")), atB.end());
  // T got the first relays whole, and later ones only in their order.
  const std::vector<Bytes> atT = trickle.Finish(1500, closed);
  EXPECT_FALSE(closed);
  std::vector<Bytes> relaysAtT;
  std::copy_if(atT.begin(), atT.end(), std::back_inserter(relaysAtT), [](const Bytes& p) { return p[0] == 0x99; });
  ASSERT_FALSE(relaysAtT.empty());
  EXPECT_LT(relaysAtT.size(), static_cast<size_t>(kRelays));
  EXPECT_EQ(relaysAtT.front(), relay(0));
  for (size_t i = 1; i < relaysAtT.size(); ++i) {
    EXPECT_GT(relaysAtT[i][1], relaysAtT[i - 1][1]) << "relay " << i;
    EXPECT_EQ(relaysAtT[i], relay(relaysAtT[i][1])) << "relay " << i;
  }
  ASSERT_TRUE(a.SendMsg(RoomClient::RelayAll({0x98})));
  EXPECT_EQ(t.Next(), (Bytes{0x98}));
}

TEST_F(QvGServerHostileTest, ASenderThatTakesATrickleHoldsUpOnlyItselfAndMissesNoneOfItsOwnRelays) {
  // T pipelines eight relays of 30 KB to all and takes its own at 4 KB every 300 ms, so that a relay waits for
  // room at T far longer than a member is waited for. T is not left out of its own relays: they wait for
  // it, holding up nobody but T, and once T reads at full speed every one of them reaches T and B.
  RoomClient t;
  ASSERT_TRUE(t.Enter(port, "room", "T", 4096));
  for (RoomClient* member : {&a, &b}) ASSERT_EQ(member->Next(), RoomClient::Joined(t.id, "T"));
  constexpr int kRelays = 8;
  const auto relay = [](int i) { return Cat({0x99, static_cast<uint8_t>(i)}, Bytes(30000, 0x42)); };
  Bytes wire;
  for (int i = 0; i < kRelays; ++i) wire = Cat(wire, Frame(RoomClient::RelayAll(relay(i))));
  PacedReader trickle(t, 4096, 300);
  TestThread sender([&] { t.SendRaw(wire); }, [&] { shutdown(t.Handle(), 2); });
  // B gets the relays that had room at T, then nothing more for longer than a member is waited for.
  int atB = 0;
  for (Bytes payload; atB < kRelays && b.RecvMessage(payload, 1500); ++atB) ASSERT_EQ(payload, relay(atB));
  EXPECT_LT(atB, kRelays);
  // B is served meanwhile.
  ExpectServed(0x01);
  bool closed = true;
  const std::vector<Bytes> atT = trickle.Finish(1500, closed);
  sender.Join();
  EXPECT_FALSE(closed);
  ASSERT_EQ(atT.size(), static_cast<size_t>(kRelays));
  for (int i = 0; i < kRelays; ++i) EXPECT_EQ(atT[i], relay(i)) << "relay " << i;
  for (Bytes payload; atB < kRelays && b.RecvMessage(payload, 3000); ++atB) EXPECT_EQ(payload, relay(atB));
  EXPECT_EQ(atB, kRelays);
}

TEST_F(QvGServerHostileTest, ASenderThatHasFallenBehindStillGetsEveryOneOfItsOwnRelays) {
  // T takes 4 KB every 300 ms and misses some of sixteen large relays to all from A, so that it counts as
  // behind until it has taken everything waiting for it. Meanwhile it pipelines eight large relays of its
  // own to all. A message of T's own is still waited for while T takes something, so once T reads at full
  // speed every one of them reaches T, after the relays of A that it got, and B.
  RoomClient t;
  ASSERT_TRUE(t.Enter(port, "room", "T", 4096));
  for (RoomClient* member : {&a, &b}) ASSERT_EQ(member->Next(), RoomClient::Joined(t.id, "T"));
  constexpr int kRelays = 16;
  constexpr int kOwn = 8;
  const auto relay = [](uint8_t from, int i) { return Cat({from, static_cast<uint8_t>(i)}, Bytes(30000, 0x42)); };
  Bytes fromA, fromT;
  for (int i = 0; i < kRelays; ++i) fromA = Cat(fromA, Frame(RoomClient::RelayAll(relay(0xA0, i))));
  for (int i = 0; i < kOwn; ++i) fromT = Cat(fromT, Frame(RoomClient::RelayAll(relay(0x70, i))));
  PacedReader trickle(t, 4096, 300);
  TestThread own([&] {
    for (Bytes payload; a.RecvMessage(payload, 20000) && payload != relay(0xA0, kRelays - 1);) {
    }
  }, [&] { shutdown(a.Handle(), 2); });
  ASSERT_TRUE(a.SendRaw(fromA));
  for (int i = 0; i < kRelays; ++i) {
    Bytes payload;
    ASSERT_TRUE(b.RecvMessage(payload, 5000)) << "relay " << i;
    ASSERT_EQ(payload, relay(0xA0, i)) << "relay " << i;
  }
  own.Join();
  TestThread sender([&] { t.SendRaw(fromT); }, [&] { shutdown(t.Handle(), 2); });
  Sleep(1500);
  bool closed = true;
  const std::vector<Bytes> atT = trickle.Finish(1500, closed);
  sender.Join();
  EXPECT_FALSE(closed);
  std::vector<Bytes> fromAAtT, ownAtT;
  for (const Bytes& payload : atT) (payload[0] == 0xA0 ? fromAAtT : ownAtT).push_back(payload);
  EXPECT_LT(fromAAtT.size(), static_cast<size_t>(kRelays));
  ASSERT_EQ(ownAtT.size(), static_cast<size_t>(kOwn));
  for (int i = 0; i < kOwn; ++i) EXPECT_EQ(ownAtT[i], relay(0x70, i)) << "relay " << i;
  EXPECT_EQ(atT.back(), relay(0x70, kOwn - 1));
  for (int i = 0; i < kOwn; ++i) {
    Bytes payload;
    ASSERT_TRUE(b.RecvMessage(payload, 5000)) << "relay " << i;
    EXPECT_EQ(payload, relay(0x70, i)) << "relay " << i;
  }
}
