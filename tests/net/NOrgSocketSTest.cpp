// The room server's listening socket on the loopback address: which waiting connections one accept pass
// gives a service and which it closes at once; that the service threads serve many connections each, only a
// few messages of one a pass, hold up only the sender whose message a reader cannot take, and end every
// service on stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "TestThread.h"

namespace {

WinsockScope g_winsock;

class NOrgSocketSTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Create(port)); }
  void TearDown() override { StopPasses(); }

  // Connects count peers that wait in the system's queue until a pass takes them.
  std::vector<std::unique_ptr<RawSocket>> Connect(int count, int recvBufferBytes = 0) {
    std::vector<std::unique_ptr<RawSocket>> peers;
    for (int i = 0; i < count; ++i) {
      peers.push_back(std::make_unique<RawSocket>());
      EXPECT_TRUE(peers.back()->Connect(port, recvBufferBytes));
    }
    return peers;
  }

  // Accept passes on a thread of their own, as the server runs them.
  void StartPasses() {
    passes = std::thread([this] {
      while (server.Accept(&service) != NOrgSocketS::kStopping) {
      }
    });
  }
  void StopPasses() {
    server.BeginStopping();
    if (passes.joinable()) passes.join();
  }

  static void ExpectEchoed(RawSocket& peer, const Bytes& payload) {
    ASSERT_TRUE(peer.SendMsg(payload));
    Bytes got;
    ASSERT_TRUE(peer.RecvMessage(got, 5000));
    EXPECT_EQ(got, payload);
  }

  uint16_t port = FreePort();
  TestService service;
  NOrgSocketS server;
  std::thread passes;
};

}  // namespace

TEST_F(NOrgSocketSTest, OnePassTakesEveryWaitingConnection) {
  auto peers = Connect(40);
  Sleep(100);
  ASSERT_EQ(server.Accept(&service), NOrgSocketS::kAccepted);
  // No further pass: every peer was given its service by that one.
  for (size_t i = 0; i < peers.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(ExpectEchoed(*peers[i], {kEcho, static_cast<uint8_t>(i)})) << "peer " << i;
  }
  server.Release();
  EXPECT_EQ(service.left.load(), 40);
}

TEST_F(NOrgSocketSTest, APassClosesAtOnceWhatCanNeverBeServedAndKeepsTheRest) {
  // What each peer sends before the pass and, when it is kept, after it: the two make one message, which
  // comes back. A peer whose first bytes are not yet enough to judge is kept; one that has shut its sending
  // half or reset the connection is not.
  enum Ending { kOpen, kShut, kReset };
  struct Case {
    const char* what;
    Bytes before;
    Bytes after;
    Ending ending;
    bool kept;
  };
  const Case cases[] = {
      {"silent", {}, Frame({0x01, 0x02}), kOpen, true},
      {"a whole message", Frame({0x50, 0x00}), {}, kOpen, true},
      {"the largest length", {0x7F, 0xFF, 0x01}, Bytes(kNOrgMaxPayload - 1, 0x01), kOpen, true},
      {"one byte of a length", {0x00}, {0x02, 0x54, 0x00}, kOpen, true},
      {"a length of 0", {0x00, 0x00, 0x50}, {}, kOpen, false},
      {"a length past the largest", {0x80, 0x00, 0x50}, {}, kOpen, false},
      {"a length of 65535", {0xFF, 0xFF}, {}, kOpen, false},
      {"its sending half shut", {}, {}, kShut, false},
      {"reset", {}, {}, kReset, false},
  };
  std::vector<std::unique_ptr<RawSocket>> peers = Connect(static_cast<int>(std::size(cases)));
  int kept = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(peers[i]->SendRaw(cases[i].before)) << cases[i].what;
    if (cases[i].ending == kShut) shutdown(peers[i]->Handle(), 1);
    if (cases[i].ending == kReset) peers[i]->Abort();
    kept += cases[i].kept;
  }
  Sleep(200);
  ASSERT_EQ(server.Accept(&service), NOrgSocketS::kAccepted);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    if (c.ending == kReset) continue;
    if (!c.kept) {
      EXPECT_TRUE(peers[i]->WaitClosed(5000)) << c.what;
      continue;
    }
    const Bytes wire = Cat(c.before, c.after);
    ASSERT_TRUE(peers[i]->SendRaw(c.after)) << c.what;
    Bytes got;
    ASSERT_TRUE(peers[i]->RecvMessage(got, 5000)) << c.what;
    EXPECT_EQ(got, Bytes(wire.begin() + 2, wire.end())) << c.what;
  }
  // Only the kept ones were ever given a service: only they leave one.
  server.Release();
  EXPECT_EQ(service.left.load(), kept);
}

TEST(NOrgSocketSRestTest, AMessageLeftUnfinishedClosesItsConnectionAfterTheRestTimeOutAndNoOtherWaits) {
  // The rest of a begun message may keep a connection for 1.5 s after its last byte. A peer that stops inside
  // a message is closed then; one that stops inside a message's length too; one that sends a byte every
  // 200 ms, for longer than the rest time-out in all, is kept and served; a silent one, which has begun
  // nothing, is kept. Meanwhile the others, one on every thread, are served, all asking for an echo at once.
  // Right after the two messages were left unfinished every echo comes back while both of those connections
  // are still open. And on every thread an echo asked right behind a trickled byte comes back about as fast
  // as one asked 150 ms after the next byte, in most pairs within 50 ms of it, where a thread that waits for
  // the rest of a message, even for a tenth of a second each time a byte of it comes, holds the first back
  // every time; and in every pair within half a second of it, where a thread that waits a second only once,
  // when a message begins to arrive in parts, holds back one first echo by that second less its pair's later
  // echo's time. Each other is compared with itself a moment later, as a loaded machine slows one thread, or
  // all of them, for seconds at a time. With the test program's two cores shared with eight busy loops a
  // round took up to about half a second, but the two rounds of a pair, 200 ms apart, are slowed alike: a
  // pair's difference stayed within 240 ms in 40 runs (within 25 ms on an idle machine, where a later echo
  // takes 60 ms at most and the stall's pair differs by more than 900 ms).
  constexpr int kRestMs = 1500;
  constexpr int kSlowerMs = 50;
  constexpr int kPairSlowerMs = 500;
  TestService service;
  NOrgSocketS server;
  server.SetRecvRestTimeout(kRestMs);
  const uint16_t port = FreePort();
  ASSERT_TRUE(server.Create(port));
  TestThread passes(
      [&] {
        while (server.Accept(&service) != NOrgSocketS::kStopping) {
        }
      },
      [&] { server.BeginStopping(); });
  // The others first, so that each thread, taking a connection while it serves the fewest, takes one of them.
  std::vector<std::unique_ptr<RawSocket>> others;
  for (int i = 0; i < NOrgSocketS::kServiceThreads; ++i) {
    others.push_back(std::make_unique<RawSocket>());
    ASSERT_TRUE(others.back()->Connect(port));
  }
  RawSocket stopped, halfLength, trickling, silent;
  for (RawSocket* peer : {&stopped, &halfLength, &trickling, &silent}) ASSERT_TRUE(peer->Connect(port));
  // Every other asks for an echo at once; took: when each came back, in ms from the asking.
  uint8_t mark = 0;
  const auto echoRound = [&](std::vector<int>& took) {
    ++mark;
    const DWORD asked = GetTickCount();
    for (size_t i = 0; i < others.size(); ++i) ASSERT_TRUE(others[i]->SendMsg({kEcho, mark, static_cast<uint8_t>(i)}));
    took.assign(others.size(), -1);
    for (size_t back = 0; back < others.size();) {
      fd_set coming;
      FD_ZERO(&coming);
      for (size_t i = 0; i < others.size(); ++i) {
        if (took[i] < 0) FD_SET(others[i]->Handle(), &coming);
      }
      timeval wait = {10, 0};
      ASSERT_GT(select(0, &coming, nullptr, nullptr, &wait), 0) << others.size() - back << " echoes missing";
      const int ms = static_cast<int>(GetTickCount() - asked);
      for (size_t i = 0; i < others.size(); ++i) {
        if (took[i] >= 0 || !FD_ISSET(others[i]->Handle(), &coming)) continue;
        Bytes got;
        ASSERT_TRUE(others[i]->RecvMessage(got, 5000)) << "other " << i;
        EXPECT_EQ(got, (Bytes{kEcho, mark, static_cast<uint8_t>(i)})) << "other " << i;
        took[i] = ms;
        ++back;
      }
    }
  };
  const Bytes message = Frame({kEcho, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  ASSERT_TRUE(stopped.SendRaw(Bytes(message.begin(), message.begin() + 5)));
  ASSERT_TRUE(halfLength.SendRaw({0x00}));
  const DWORD start = GetTickCount();
  std::vector<int> took;
  ASSERT_NO_FATAL_FAILURE(echoRound(took));
  EXPECT_FALSE(stopped.WaitReadable(0) || halfLength.WaitReadable(0)) << "closed before the others were served";
  // A byte every 200 ms, or at once after a round that took longer; by turns, every other asks right behind
  // one byte and 150 ms after the next. One round a byte, so that only a round longer than the rest time-out
  // could make the trickling peer late.
  const auto sleepUntil = [](DWORD at) {
    const int left = static_cast<int>(at - GetTickCount());
    if (left > 0) Sleep(static_cast<DWORD>(left));
  };
  std::vector<std::vector<int>> rightBehind, later;
  for (size_t i = 0; i + 1 < message.size(); ++i) {
    const DWORD sent = GetTickCount();
    ASSERT_TRUE(trickling.SendRaw({message[i]}));
    const bool behind = i % 2 == 0;
    if (!behind) sleepUntil(sent + 150);
    std::vector<std::vector<int>>& rounds = behind ? rightBehind : later;
    rounds.emplace_back();
    ASSERT_NO_FATAL_FAILURE(echoRound(rounds.back()));
    sleepUntil(sent + 200);
  }
  const auto middle = [](std::vector<int> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  std::string times;
  for (size_t r = 0; r < later.size(); ++r) {
    times += "\n";
    for (const int ms : rightBehind[r]) times += " " + std::to_string(ms);
    times += " |";
    for (const int ms : later[r]) times += " " + std::to_string(ms);
  }
  for (size_t i = 0; i < others.size(); ++i) {
    std::vector<int> slower;
    for (size_t r = 0; r < later.size(); ++r) slower.push_back(rightBehind[r][i] - later[r][i]);
    const std::string pairs = "other " + std::to_string(i) +
                              "; each pair of rounds' echoes in ms, by other, right behind a byte | 150 ms after "
                              "the next:" + times;
    EXPECT_LT(middle(slower), kSlowerMs) << pairs;
    EXPECT_LT(*std::max_element(slower.begin(), slower.end()), kPairSlowerMs) << pairs;
  }
  // Past the rest time-out and a service thread's longest wait, so that a silent connection taken for one
  // with a message begun would be closed meanwhile.
  while (GetTickCount() - start < kRestMs + 1500) {
    Sleep(200);
    ASSERT_NO_FATAL_FAILURE(echoRound(took));
  }
  EXPECT_TRUE(stopped.WaitClosed(3000));
  EXPECT_TRUE(halfLength.WaitClosed(3000));
  EXPECT_FALSE(silent.WaitReadable(0));
  ASSERT_TRUE(trickling.SendRaw({message.back()}));
  Bytes got;
  ASSERT_TRUE(trickling.RecvMessage(got, 5000));
  EXPECT_EQ(got, Bytes(message.begin() + 2, message.end()));
}

TEST_F(NOrgSocketSTest, EachServiceThreadServesManyConnectionsAndStoppingEndsThemAll) {
  // More connections than the system's fixed set of sockets holds (64), on every service thread.
  constexpr int kPeers = (NOrgSocketS::kServiceThreads + 1) * 64;
  StartPasses();
  auto peers = Connect(kPeers);
  for (size_t i = 0; i < peers.size(); ++i) {
    ASSERT_TRUE(peers[i]->SendMsg({kEcho, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)})) << "peer " << i;
  }
  for (size_t i = 0; i < peers.size(); ++i) {
    Bytes got;
    ASSERT_TRUE(peers[i]->RecvMessage(got, 10000)) << "peer " << i;
    EXPECT_EQ(got, (Bytes{kEcho, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)})) << "peer " << i;
  }
  StopPasses();
  server.Release();
  EXPECT_EQ(service.left.load(), kPeers);
  for (auto& peer : peers) EXPECT_TRUE(peer->WaitClosed(5000));
  EXPECT_EQ(server.Accept(&service), NOrgSocketS::kStopping);
}

namespace {

// S never reads; F sends messages to everyone until its share of S's outbox is full; the others, two for
// each service thread, read theirs. The reader is given far longer than the tests run before its messages
// are dropped.
class HeldSenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(room.Create(port));
    passes = std::thread([this] {
      while (room.Accept(&patient) != NOrgSocketS::kStopping) {
      }
    });
    ASSERT_TRUE(s.Connect(port, 4096));
    ASSERT_TRUE(f.Connect(port));
    for (int i = 0; i < 2 * NOrgSocketS::kServiceThreads; ++i) {
      others.push_back(std::make_unique<RawSocket>());
      ASSERT_TRUE(others.back()->Connect(port));
    }
    // Each becomes known to the service; from now on S reads nothing.
    ASSERT_TRUE(Echoed(s, {kEcho}));
    ASSERT_TRUE(Echoed(f, {kEcho}));
    for (auto& other : others) ASSERT_TRUE(Echoed(*other, {kEcho}));
  }
  void TearDown() override {
    room.BeginStopping();
    if (passes.joinable()) passes.join();
  }

  // Every other connection is served, whatever F waits for.
  void ExpectOthersServed(uint8_t round) {
    for (size_t i = 0; i < others.size(); ++i) EXPECT_TRUE(Echoed(*others[i], {kEcho, round})) << "other " << i;
  }

  // F floods until it is held up: its message reaches nobody while S has no room for it, as every member
  // gets the messages to all in one order, and its next request is not read, while the others are served.
  void HoldUpF() {
    bool held = false;
    for (uint8_t i = 0; i < 30 && !held; ++i) {
      ASSERT_TRUE(f.SendMsg(flood));
      held = !f.WaitReadable(1000);
      if (held) break;
      Bytes got;
      ASSERT_TRUE(f.RecvMessage(got, 5000) && got == flood) << "message " << int{i};
      for (auto& other : others) {
        ASSERT_TRUE(other->RecvMessage(got, 5000) && got == flood) << "message " << int{i};
      }
    }
    ASSERT_TRUE(held);
    for (auto& other : others) EXPECT_FALSE(other->WaitReadable(0));
    ASSERT_TRUE(f.SendMsg({kEcho, 0xF0}));
    ExpectOthersServed(0x70);
  }

  const Bytes flood = Cat({kToAll}, Bytes(30000, 0x42));
  TestService patient{600000};
  NOrgSocketS room;
  uint16_t port = FreePort();
  std::thread passes;
  RawSocket s, f;
  std::vector<std::unique_ptr<RawSocket>> others;
};

}  // namespace

TEST_F(HeldSenderTest, AReaderThatTakesNothingHoldsUpOnlyTheSenderThatFillsItsShare) {
  ASSERT_NO_FATAL_FAILURE(HoldUpF());
  for (uint8_t round = 0; round < 3; ++round) ExpectOthersServed(0x80 + round);
  EXPECT_FALSE(f.WaitReadable(300));
  // Once S is gone, F's message goes to everyone else, and F's request that waited is served.
  s.Abort();
  Bytes got;
  ASSERT_TRUE(f.RecvMessage(got, 5000));
  EXPECT_EQ(got, flood);
  ASSERT_TRUE(f.RecvMessage(got, 5000));
  EXPECT_EQ(got, (Bytes{kEcho, 0xF0}));
  for (auto& other : others) {
    ASSERT_TRUE(other->RecvMessage(got, 5000));
    EXPECT_EQ(got, flood);
  }
  ExpectOthersServed(0x90);
}

TEST_F(HeldSenderTest, AHeldMessageLooksForRoomAgainEveryFewMilliseconds) {
  // Room for a held message may come without anything that wakes its thread: a reader that takes what waits
  // for it makes room on another thread. So while F's message is held, its thread gives it to the service
  // again every 10 ms, and it goes on soon after room appears, not at the thread's longest wait (1 s).
  // Counted over a second in which nothing else happens: it is looked at again at least every 50 ms (about
  // every 10 ms on an idle machine, every 16 ms with the thread's two cores shared with eight busy loops).
  ASSERT_NO_FATAL_FAILURE(HoldUpF());
  const int before = patient.served;
  const DWORD start = GetTickCount();
  Sleep(1000);
  const int looks = patient.served - before;
  const DWORD elapsedMs = GetTickCount() - start;
  EXPECT_GE(looks, static_cast<int>(elapsedMs / 50)) << "in " << elapsedMs << " ms";
}

TEST_F(HeldSenderTest, StoppingEndsEveryServiceAlsoWhileASenderIsHeldUp) {
  ASSERT_NO_FATAL_FAILURE(HoldUpF());
  room.BeginStopping();
  passes.join();
  room.Release();
  EXPECT_EQ(patient.left.load(), static_cast<int>(others.size()) + 2);
  for (RawSocket* peer : {&s, &f}) EXPECT_TRUE(peer->WaitClosed(10000));
  for (auto& other : others) EXPECT_TRUE(other->WaitClosed(5000));
}

TEST_F(NOrgSocketSTest, ReleaseReturnsOnlyOnceEveryServiceHasEnded) {
  auto peers = Connect(3 * NOrgSocketS::kServiceThreads);
  Sleep(100);
  ASSERT_EQ(server.Accept(&service), NOrgSocketS::kAccepted);
  for (auto& peer : peers) ASSERT_NO_FATAL_FAILURE(ExpectEchoed(*peer, {kEcho}));
  ASSERT_NO_FATAL_FAILURE(ExpectEchoed(*peers[peers.size() / 2], {kHold}));
  std::atomic<bool> released{false};
  TestThread releaser(
      [&] {
        server.Release();
        released = true;
      },
      [&] { service.OpenGate(); });
  for (int i = 0; i < 500 && !service.atGate; ++i) Sleep(10);
  ASSERT_TRUE(service.atGate);
  // Time for a release that left the held service behind to return.
  Sleep(1000);
  EXPECT_FALSE(released.load());
  service.OpenGate();
  releaser.Join();
  EXPECT_EQ(service.left.load(), static_cast<int>(peers.size()));
}

TEST(NOrgSocketSSlowReaderTest, AReaderSlowerThanItsSenderGetsEveryMessageWholeAndInOrder) {
  // R reads one message every 100 ms through a small buffer, far slower than F sends; F reads what it is
  // sent. The reader is never idle for the delivery's time-out, so nothing is dropped: F is held to R's pace.
  constexpr int kMessages = 30;
  TestService service(10000);
  NOrgSocketS server;
  const uint16_t port = FreePort();
  ASSERT_TRUE(server.Create(port));
  TestThread passes(
      [&] {
        while (server.Accept(&service) != NOrgSocketS::kStopping) {
        }
      },
      [&] { server.BeginStopping(); });
  RawSocket r, f;
  Bytes got;
  ASSERT_TRUE(r.Connect(port, 4096));
  ASSERT_TRUE(f.Connect(port));
  for (RawSocket* peer : {&r, &f}) {
    ASSERT_TRUE(peer->SendMsg({kEcho}));
    ASSERT_TRUE(peer->RecvMessage(got, 5000));
  }
  const auto flood = [](int i) { return Cat({kToAll, static_cast<uint8_t>(i)}, Bytes(30000, 0x42)); };
  std::vector<Bytes> atR, atF;
  TestThread reader(
      [&] {
        for (Bytes payload; atR.size() < kMessages && r.RecvMessage(payload, 10000);) {
          atR.push_back(payload);
          Sleep(100);
        }
      },
      [&] { shutdown(r.Handle(), 2); });
  TestThread own([&] {
    for (Bytes payload; atF.size() < kMessages && f.RecvMessage(payload, 10000);) atF.push_back(payload);
  }, [&] { shutdown(f.Handle(), 2); });
  for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(f.SendMsg(flood(i)));
  reader.Join();
  own.Join();
  ASSERT_EQ(atR.size(), static_cast<size_t>(kMessages));
  ASSERT_EQ(atF.size(), static_cast<size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i) {
    EXPECT_EQ(atR[i], flood(i)) << "message " << i;
    EXPECT_EQ(atF[i], flood(i)) << "message " << i;
  }
}

TEST(NOrgSocketSPassTest, APassServesEightMessagesOfEachConnectionThatHasThem) {
  // F and O, served by the same thread, send at once a backlog of slow messages each, marked with the
  // sender. While both have messages waiting, the service is given eight of one, then eight of the other, in
  // turns: a pass serves at most eight messages of each connection, and each of them. Only a sender's first
  // run may be longer, as its backlog may have come a pass before the other's, and its last, as the other's
  // may have run out a pass before.
  constexpr int kBacklog = 40;
  constexpr int kPerPass = 8;
  TestServer s;
  ASSERT_TRUE(s.Start());
  auto members = s.Members(NOrgSocketS::kServiceThreads + 1);
  const auto backlog = [](uint8_t sender) {
    Bytes wire;
    for (int i = 0; i < kBacklog; ++i) wire = Cat(wire, Frame({kSlow, sender, static_cast<uint8_t>(i)}));
    return wire;
  };
  ASSERT_TRUE(members.front()->SendRaw(backlog('F')));
  ASSERT_TRUE(members.back()->SendRaw(backlog('O')));
  for (int i = 0; i < 1000 && s.service.SlowServed().size() < 2 * kBacklog; ++i) Sleep(10);
  const std::vector<Bytes> served = s.service.SlowServed();
  ASSERT_EQ(served.size(), 2u * kBacklog);
  // Each sender's messages in their order, in runs of one sender's.
  std::vector<std::pair<uint8_t, int>> runs;
  int next[2] = {0, 0};
  for (const Bytes& message : served) {
    const uint8_t sender = message[1];
    EXPECT_EQ(message[2], next[sender == 'O']++);
    if (runs.empty() || runs.back().first != sender) runs.emplace_back(sender, 0);
    ++runs.back().second;
  }
  std::string lengths;
  bool inTurns = runs.size() >= 4;
  for (size_t i = 0; i < runs.size(); ++i) {
    lengths += " " + std::to_string(runs[i].second);
    const bool firstOrLast = i == 0 || i + 1 == runs.size();
    inTurns = inTurns && (firstOrLast ? runs[i].second % kPerPass == 0 : runs[i].second == kPerPass);
  }
  EXPECT_TRUE(inTurns) << "runs of one sender's messages:" << lengths;
}

TEST(NOrgSocketSPassTest, AConnectionWithManyMessagesWaitingHoldsUpTheOthersOnItsThreadOnlyForAFew) {
  // F sends at once 200 messages that take 10 ms each to serve, then an echo that comes back once they are
  // all served; O, served by the same thread, asks for an echo right behind them. A thread serves only a few
  // messages of one connection a pass, so O's comes back long before F's backlog is worked off.
  constexpr int kBacklog = 200;
  TestServer s;
  ASSERT_TRUE(s.Start());
  auto members = s.Members(NOrgSocketS::kServiceThreads + 1);
  RawSocket& f = *members.front();
  RawSocket& o = *members.back();
  Bytes backlog;
  for (int i = 0; i < kBacklog; ++i) backlog = Cat(backlog, Frame({kSlow}));
  const DWORD start = GetTickCount();
  ASSERT_TRUE(f.SendRaw(Cat(backlog, Frame({kEcho, 0xF0}))));
  ASSERT_TRUE(o.SendMsg({kEcho, 0x0E}));
  Bytes got;
  ASSERT_TRUE(o.RecvMessage(got, 10000));
  const DWORD oMs = GetTickCount() - start;
  ASSERT_TRUE(f.RecvMessage(got, 10000));
  const DWORD fMs = GetTickCount() - start;
  EXPECT_EQ(got, (Bytes{kEcho, 0xF0}));
  EXPECT_GE(fMs, kBacklog * kSlowMs);
  EXPECT_LT(oMs, 600u) << "F's backlog was worked off after " << fMs << " ms";
}
