// How the room server's listening socket closes a connection whose service has ended (loopback): one never
// sent anything closes at once; one that was sent something shuts its sending half and lingers, reading and
// dropping what its peer sends, until its peer closes or its linger time is up. Lingering is bounded in
// time, reads and number, no connection is waited on for reading that will not be read, and the read before a
// close is bounded too.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestServer.h"
#include "TestThread.h"

namespace {

WinsockScope g_winsock;

// What a lingering connection reads and drops at most, and what a graceful close does.
constexpr size_t kLingerReadBytes = 64 * 1024;
constexpr size_t kCloseReadBytes = 64 * 1024;
// A linger time longer than any test here runs, however loaded the machine, and other than the rest time-out
// (60 s).
constexpr int kLongLingerMs = 600000;

// The peer, sent something already, ends and sees the end of the stream: its connection lingers from then on.
bool Ends(RawSocket& peer) { return peer.SendMsg({kEnd}) && peer.WaitClosed(5000); }

// Whether the server still holds the connection of a peer that has read the end of the stream: a byte the peer
// writes every 50 ms for ms is taken each time. Once the server has closed, the first is answered with a reset
// and a later one fails.
bool StillHeld(RawSocket& peer, int ms) {
  for (const DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(ms); Sleep(50)) {
    if (!peer.SendRaw({0x5A})) return false;
  }
  return true;
}

}  // namespace

TEST(NOrgSocketSCloseTest, APeerSentSomethingSeesTheEndAtOnceAndOneSentNothingIsClosedAtOnce) {
  // A peer that was sent something and ends, with the end or with a length that cannot be framed, sees the
  // end of the stream at once, after all it was sent, while the server still takes what it sends. One that
  // was never sent anything is closed at once: a reset of its connection would cost it nothing. Every peer
  // begins with a whole message, so that its service thread closes it, not the accept pass, which closes at
  // once a connection whose first bytes cannot be framed.
  struct Case {
    const char* what;
    bool echoed;  // the first message is an echo; else one answered with nothing
    Bytes ending;
    bool lingers;
  };
  const Bytes junk(8 * 1024, 0x5A);
  const Case cases[] = {
      {"the end after an echo", true, Frame({kEnd}), true},
      {"a length that cannot be framed after an echo", true, Cat({0xFF, 0xFF}, junk), true},
      {"the end, never sent anything", false, Frame({kEnd}), false},
      {"a length that cannot be framed, never sent anything", false, Cat({0xFF, 0xFF}, junk), false},
  };
  TestServer s;
  ASSERT_TRUE(s.Start(kLongLingerMs));
  for (const Case& c : cases) {
    RawSocket peer;
    ASSERT_TRUE(peer.Connect(s.port)) << c.what;
    if (c.echoed) {
      ASSERT_TRUE(Echoed(peer, {kEcho})) << c.what;
    } else {
      ASSERT_TRUE(peer.SendMsg({kSlow})) << c.what;
    }
    ASSERT_TRUE(peer.SendRaw(c.ending)) << c.what;
    EXPECT_TRUE(peer.WaitClosed(10000)) << c.what;
    EXPECT_EQ(StillHeld(peer, 1000), c.lingers) << c.what;
  }
}

TEST(NOrgSocketSCloseTest, ALingeringConnectionClosesAtItsLingerTime) {
  // The peer ends and then sends more than a lingering connection reads: once its connection has read all it
  // may, what the peer sends is not waited on, and the close, leaving bytes unread, resets the connection, so
  // that the peer's next write fails. With its thread otherwise idle, only the linger time ends the thread's
  // wait: a short one well before the thread's longest wait (1 s) would. With another member of its thread
  // asking for echoes all the while, the thread looks at the lingering connection often: it still closes at
  // its time, the default of 1 s, not the rest time-out (60 s).
  struct Case {
    const char* what;
    int lingerMs;  // 0: the default
    DWORD expectedMs;
    bool busy;
  };
  const Case cases[] = {
      {"100 ms, on an idle thread", 100, 100, false},
      {"the default, on a busy thread", 0, 1000, true},
  };
  constexpr int kThreads = NOrgSocketS::kServiceThreads;
  for (const Case& c : cases) {
    TestServer s;
    ASSERT_TRUE(s.Start(c.lingerMs)) << c.what;
    const auto members = s.Members(kThreads + 1);
    RawSocket& peer = *members.front();
    RawSocket& neighbour = *members.back();
    // Before the end is sent, so that no linger can have begun earlier.
    const DWORD start = GetTickCount();
    ASSERT_TRUE(Ends(peer)) << c.what;
    ASSERT_TRUE(peer.SendRaw(Bytes(kLingerReadBytes + 4096, 0x5A))) << c.what;
    DWORD closedMs = 0;
    for (bool held = true; held && closedMs < c.expectedMs + 2000; Sleep(10)) {
      if (c.busy) {
        ASSERT_TRUE(Echoed(neighbour, {kEcho})) << c.what;
      }
      held = peer.SendRaw({0x5A});
      closedMs = GetTickCount() - start;
    }
    EXPECT_GE(closedMs, c.expectedMs) << c.what;
    EXPECT_LT(closedMs, c.expectedMs + 500) << c.what;
  }
}

TEST(NOrgSocketSCloseTest, ALingerThatRunsOutEndsInAResetAndReadsNothingMore) {
  // The peer ends, and its connection lingers for 300 ms; the peer sends all that a lingering connection reads
  // and one byte more. When its time is up, the connection closes at once with that byte unread, which resets
  // it: the peer's first write after the close fails. A connection that read one byte more on its way, while it
  // lingers or as a graceful close does, would leave nothing unread, and the peer's first write would still go
  // through. The close comes in the pass of its thread that serves the neighbour's echo, if not before: the
  // echo is sent once the linger time is up.
  constexpr int kLingerMs = 300;
  TestServer s;
  ASSERT_TRUE(s.Start(kLingerMs));
  const auto members = s.Members(NOrgSocketS::kServiceThreads + 1);
  RawSocket& peer = *members.front();
  RawSocket& neighbour = *members.back();
  ASSERT_TRUE(Ends(peer));
  ASSERT_TRUE(peer.SendRaw(Bytes(kLingerReadBytes + 1, 0x5A)));
  Sleep(kLingerMs + 100);
  ASSERT_TRUE(Echoed(neighbour, {kEcho}));
  EXPECT_FALSE(peer.SendRaw({0x5A}));
}

TEST(NOrgSocketSCloseTest, ALingeringConnectionClosesAtOnceWhenItReadsThatItsPeerHasClosed) {
  // Connections linger for long. A, one of the two members of the last thread, ends and lingers; then its
  // peer closes or resets, having sent nothing, a byte less than a lingering connection reads, or all it
  // reads; the other member of A's thread asks for two echoes meanwhile, so that the thread has looked at what
  // A's peer sent. A connection counts for its thread until it closes: a newcomer then goes to A's thread when
  // A has closed, else to the first thread. With the first thread held up at the gate, the newcomer is served
  // only on A's thread.
  // What A's peer sends comes in one piece or in several, each read in a pass of its own: what a lingering
  // connection reads counts in all, however it comes.
  struct Case {
    const char* what;
    size_t sent;
    int pieces;
    bool reset;
    bool closes;
  };
  const Case cases[] = {
      {"the peer closes", 0, 1, false, true},
      {"the peer resets", 0, 1, true, true},
      {"the peer sends a byte less than it reads, then closes", kLingerReadBytes - 1, 1, false, true},
      {"the peer sends all it reads, then closes", kLingerReadBytes, 1, false, false},
      {"the peer sends a byte less than it reads in four pieces, then closes", kLingerReadBytes - 1, 4, false, true},
      {"the peer sends more than it reads in two pieces, then closes", kLingerReadBytes + 16 * 1024, 2, false, false},
  };
  constexpr int kThreads = NOrgSocketS::kServiceThreads;
  for (const Case& c : cases) {
    TestServer s;
    ASSERT_TRUE(s.Start(kLongLingerMs)) << c.what;
    auto members = s.Members(2 * kThreads);
    RawSocket& h = *members.front();
    RawSocket& a = *members[kThreads - 1];
    RawSocket& neighbour = *members.back();
    // The neighbour's echoes come back only after a pass of their thread that began once what A's peer sent
    // had arrived.
    const auto threadHasLooked = [&neighbour] {
      for (uint8_t i = 0; i < 2; ++i) {
        if (!Echoed(neighbour, {kEcho, i})) return false;
      }
      return true;
    };
    ASSERT_TRUE(Ends(a)) << c.what;
    for (int piece = 0; piece < c.pieces; ++piece) {
      const size_t from = c.sent * piece / c.pieces, to = c.sent * (piece + 1) / c.pieces;
      ASSERT_TRUE(a.SendRaw(Bytes(to - from, 0x5A))) << c.what;
      if (c.pieces > 1) {
        ASSERT_TRUE(threadHasLooked()) << c.what << ", piece " << piece;
      }
    }
    if (c.reset) {
      a.Abort();
    } else {
      a.Close();
    }
    ASSERT_TRUE(threadHasLooked()) << c.what;
    auto newcomer = s.Member();
    ASSERT_TRUE(Echoed(h, {kHold}) && h.SendMsg({kEnd})) << c.what;
    for (int i = 0; i < 500 && !s.service.atGate; ++i) Sleep(10);
    ASSERT_TRUE(s.service.atGate) << c.what;
    ASSERT_TRUE(newcomer->SendMsg({kEcho, 0xA0})) << c.what;
    const bool served = newcomer->WaitReadable(c.closes ? 5000 : 1000);
    EXPECT_EQ(served, c.closes) << c.what << (served ? ": A had closed" : ": A still lingered");
    s.service.OpenGate();
    Bytes got;
    EXPECT_TRUE(newcomer->RecvMessage(got, 5000) && got == Bytes({kEcho, 0xA0})) << c.what;
  }
}

TEST(NOrgSocketSCloseTest, EachThreadKeepsSixteenConnectionsLingeringAndClosesTheOneLingeringLongestFirst) {
  // Every thread serves a pilot first. Then members end one after another and linger, each sent something,
  // and stay silent; while none has closed, the i-th of them is served by thread i % 8: the first 128 fill
  // every thread with 16, and from then on each newcomer goes to the first thread, where it closes the
  // connection that has lingered longest as it begins to linger. The later ones push out the first thread's
  // earlier ones, then each other, oldest first. A thread closes the one that lingered longest after it has
  // shut the newcomer's sending half: before the next newcomer comes, the thread's pilot asks for an echo.
  constexpr int kThreads = NOrgSocketS::kServiceThreads;
  constexpr int kPerThread = 16;
  constexpr int kFilled = kThreads * kPerThread;
  constexpr int kPeers = kFilled + 24;
  TestServer s;
  ASSERT_TRUE(s.Start(kLongLingerMs));
  const auto pilots = s.Members(kThreads);
  std::vector<std::unique_ptr<RawSocket>> peers;
  for (int i = 0; i < kPeers; ++i) {
    peers.push_back(s.Member());
    ASSERT_TRUE(Ends(*peers.back())) << "peer " << i;
    ASSERT_TRUE(Echoed(*pilots[i < kFilled ? i % kThreads : 0], {kEcho})) << "peer " << i;
  }
  // A byte to a connection the server has closed is answered with a reset, and a later one fails.
  std::vector<bool> held(kPeers, true);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kPeers; ++i) held[i] = held[i] && peers[i]->SendRaw({0x5A});
    Sleep(300);
  }
  std::string heldButClosed, closedButHeld;
  for (int i = 0; i < kPeers; ++i) {
    const bool expected = (i < kFilled && i % kThreads != 0) || i >= kPeers - kPerThread;
    if (held[i] != expected) (expected ? closedButHeld : heldButClosed) += " " + std::to_string(i);
  }
  EXPECT_EQ(heldButClosed, "");
  EXPECT_EQ(closedButHeld, "");
  EXPECT_EQ(std::count(held.begin(), held.end(), true), kFilled);
}

TEST(NOrgSocketSCloseTest, NoConnectionIsWaitedOnForReadingThatWillNotBeRead) {
  // A connection with bytes waiting that it will not read must not be in its thread's wait for reading, or
  // every wait ends at once and the thread spins: one whose message in hand is held while a read's worth of
  // what follows waits behind it, and a lingering one that has read all it may. The held message is given to
  // the service again on every pass of its thread, which looks again every 10 ms: so it counts the passes.
  constexpr int kThreads = NOrgSocketS::kServiceThreads;
  struct Case {
    const char* what;
    bool lingering;  // a lingering connection on the held one's thread too
  };
  for (const Case& c : {Case{"held", false}, Case{"held, and one lingering", true}}) {
    TestServer s(600000);
    ASSERT_TRUE(s.Start(kLongLingerMs)) << c.what;
    // The first and the ninth member share the first thread.
    auto held = s.Member(4096);
    const auto others = s.Members(kThreads - 1);
    auto lingering = s.Member();
    if (c.lingering) {
      ASSERT_TRUE(Ends(*lingering)) << c.what;
      ASSERT_TRUE(lingering->SendRaw(Bytes(kLingerReadBytes + 4096, 0x5A))) << c.what;
    }
    // Echoes the peer never reads: the server serves them until they fill its share and what the system holds
    // on the way, then holds the next; far more than a read's worth (32 KB) follows it.
    Bytes wire;
    for (int i = 0; i < 24; ++i) wire = Cat(wire, Frame(Cat({kEcho}, Bytes(30000, static_cast<uint8_t>(i)))));
    TestThread sender([&held, wire] { held->SendRaw(wire); }, [&held] { shutdown(held->Handle(), 2); });
    Sleep(500);
    const int before = s.service.served;
    Sleep(1000);
    EXPECT_LT(s.service.served - before, 200) << c.what;
    s.Stop();
    sender.Join();
  }
}

TEST(NOrgSocketSCloseTest, APeerThatSendsWithoutPauseHoldsNeitherAStopNorACloseUp) {
  // The peer reads nothing through a small buffer, asks for more echoes than the system's buffers on the way
  // hold, ends, and sends on without pause. Its connection closes when the server stops, or once the peer has
  // taken nothing for 1 s while echoes still wait; as it was sent something and its peer has not closed, the
  // close first reads what has arrived, so as not to reset it, but only so much: the close resets the
  // connection at once, and the peer's next write fails.
  struct Case {
    const char* what;
    bool stop;
  };
  for (const Case& c : {Case{"the stop", true}, Case{"a close", false}}) {
    TestServer s;
    ASSERT_TRUE(s.Start()) << c.what;
    auto peer = s.Member(4096);
    Bytes wire;
    for (int i = 0; i < 8; ++i) wire = Cat(wire, Frame(Cat({kEcho}, Bytes(30000, static_cast<uint8_t>(i)))));
    wire = Cat(wire, Frame({kEnd}));
    const DWORD start = GetTickCount();
    bool failed = false;
    DWORD endedMs = 0;
    TestThread flooder([&] {
      const Bytes flood(256 * 1024, 0x5A);
      bool sent = peer->SendRaw(wire);
      while (sent && GetTickCount() - start < 10000) sent = peer->SendRaw(flood);
      failed = !sent;
      endedMs = GetTickCount() - start;
    }, [&] { shutdown(peer->Handle(), 2); });
    if (c.stop) {
      Sleep(300);
      s.Stop();
    }
    flooder.Join();
    EXPECT_TRUE(failed) << c.what;
    EXPECT_LT(endedMs, 4000u) << c.what;
  }
}

TEST(NOrgSocketSCloseTest, AGracefulCloseReadsWhatThePeerSentSoThatThePeerSeesAllItWasSentThenTheEnd) {
  // The peer reads nothing through a small buffer and is sent echoes, and then sends 64 KB that the server
  // does not read, all that a graceful close reads. Its connection closes gracefully, either when the server
  // stops, with the peer's service still going on, or once the peer has taken nothing for 1 s while echoes
  // still wait, its service having left. The close reads those 64 KB first (the second case's last read of
  // messages may have taken some already): closing with them unread would reset the connection, and the reset
  // would drop what the system still holds for the peer. So the peer, reading only after the close, gets whole
  // echoes as far as they went out to it, and then the end of the stream; after a reset it would get only what
  // its own small buffer held.
  const Bytes unread(kCloseReadBytes, 0x5A);
  const auto echo = [](int i) { return Cat({kEcho, static_cast<uint8_t>(i)}, Bytes(29998, 0x42)); };
  const auto echoes = [&echo](int count) {
    Bytes wire;
    for (int i = 0; i < count; ++i) wire = Cat(wire, Frame(echo(i)));
    return wire;
  };
  constexpr int kThreads = NOrgSocketS::kServiceThreads;
  struct Case {
    const char* what;
    bool stop;
  };
  for (const Case& c : {Case{"the stop", true}, Case{"a close", false}}) {
    TestServer s;
    ASSERT_TRUE(s.Start(kLongLingerMs)) << c.what;
    auto peer = s.Member(4096);
    const auto others = s.Members(kThreads);
    // What the peer is sent: three echoes, which the system holds, while its service goes on; eight, more
    // than the system and the outbox hold, until it has taken nothing for 1 s, when those that wait are
    // dropped.
    const int echoed = c.stop ? 3 : 8;
    if (c.stop) {
      // The others on the peer's thread: one whose service leaves, which holds the thread up at the gate, so
      // that the thread reads nothing more of the peer until it ends every service as the server stops.
      RawSocket& holder = *others.back();
      const int served = s.service.served;
      ASSERT_TRUE(peer->SendRaw(echoes(echoed))) << c.what;
      for (int i = 0; i < 500 && s.service.served < served + echoed; ++i) Sleep(10);
      ASSERT_TRUE(Echoed(holder, {kHold}) && holder.SendMsg({kEnd})) << c.what;
      for (int i = 0; i < 500 && !s.service.atGate; ++i) Sleep(10);
      ASSERT_TRUE(s.service.atGate) << c.what;
      ASSERT_TRUE(peer->SendRaw(unread)) << c.what;
      s.server.BeginStopping();
      s.service.OpenGate();
      s.Stop();
    } else {
      ASSERT_TRUE(peer->SendRaw(Cat(Cat(echoes(echoed), Frame({kEnd})), unread))) << c.what;
      // The peer's service leaves once it has taken nothing for 1 s, and the connection closes in the same
      // pass of its thread.
      for (int i = 0; i < 1000 && s.service.left == 0; ++i) Sleep(10);
      ASSERT_EQ(s.service.left.load(), 1) << c.what;
      Sleep(500);
    }
    Bytes got;
    EXPECT_TRUE(peer->ReadToOrderlyEnd(got, 10000)) << c.what << ": no end within 10 s, after " << got.size() << " bytes";
    const Bytes sent = echoes(echoed);
    EXPECT_GE(got.size(), Frame(echo(0)).size()) << c.what;
    EXPECT_TRUE(got.size() <= sent.size() && std::equal(got.begin(), got.end(), sent.begin())) << c.what;
  }
}

TEST(NOrgSocketSCloseTest, EchoesAheadOfALengthThatCannotBeFramedComeWholeThoughThePeerSendsPastTheLingerReads) {
  // The peer asks for echoes, each nearly the largest message, more than the system's buffers on the way hold,
  // then sends an impossible length and, while it reads the echoes, 256 KB more. The connection closes, but
  // only after every echo has come whole: it lingers once all has gone, reads 64 KB and then only waits, and a
  // close with the rest unread resets the connection, which can overtake what the system still holds for the
  // peer. The linger time and the wait for a peer to take its echoes are long, so that however slowly the peer
  // reads, neither the close nor a dropped echo can overtake it.
  constexpr int kEchoes = 12;
  const auto echo = [](int i) { return Cat({kEcho, static_cast<uint8_t>(i)}, Bytes(29998, 0x42)); };
  TestServer s(600000);
  ASSERT_TRUE(s.Start(kLongLingerMs));
  RawSocket peer;
  ASSERT_TRUE(peer.Connect(s.port, 4096));
  Bytes wire;
  for (int i = 0; i < kEchoes; ++i) wire = Cat(wire, Frame(echo(i)));
  // Whatever becomes of the connection, the sender's write ends once the socket is shut down.
  TestThread sender([&] { peer.SendRaw(Cat(Cat(wire, {0xFF, 0xFF}), Bytes(256 * 1024, 0x5A))); },
                    [&] { shutdown(peer.Handle(), 2); });
  // Slowly: 50 ms between echoes, so that those the system still holds when the connection begins to linger
  // are taken long after it has read all it may.
  int whole = 0;
  for (Bytes got; whole < kEchoes && peer.RecvMessage(got, 5000) && got == echo(whole); Sleep(50)) ++whole;
  EXPECT_EQ(whole, kEchoes);
  EXPECT_TRUE(peer.WaitClosed(5000));
}
