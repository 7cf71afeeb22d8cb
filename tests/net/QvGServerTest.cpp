#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QvGOutbox.h"
#include "QvGServer.h"
#include "RoomClient.h"
#include "TestThread.h"

namespace {

WinsockScope g_winsock;

const Bytes kVersionRequest = {0x50, 0x00};
const Bytes kVersionReply = {0x00, 0x50, 0x00, 0x01, 0x00, 0x0A, '1', ',', ' ', '0', ',', ' ', '0', ',', ' ', '3'};
// A name that makes every list reply nearly the largest message, more than the system's buffers on the way
// hold, so that a few replies fill a requester's share; the reply when its member is the only one.
const std::string kLongName(30000, 'n');
const size_t kLongListReply = 8 + 4 + 2 + kLongName.size();

Bytes ListRequests(int count) {
  Bytes wire;
  for (int i = 0; i < count; ++i) wire = Cat(wire, Frame({0x54, 0x00}));
  return wire;
}

class QvGServerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QVGS_Create(port, "room")); }
  void TearDown() override { QVGS_Shutdown(); }

  std::unique_ptr<RoomClient> Member(const char* name) {
    auto client = std::make_unique<RoomClient>();
    EXPECT_TRUE(client->Enter(port, "room", name)) << name;
    return client;
  }

  uint16_t port = FreePort();
};

}  // namespace

TEST_F(QvGServerTest, JoinAcceptedThenTheJoinedNoticeOnTheWire) {
  RawSocket client;
  ASSERT_TRUE(client.Connect(port));
  ASSERT_TRUE(client.SendMsg(JoinPayload("room", "A")));
  Bytes accepted, notice;
  ASSERT_TRUE(client.RecvExact(accepted, 9, 3000));
  EXPECT_EQ(Bytes(accepted.begin(), accepted.begin() + 5), (Bytes{0x00, 0x07, 0x00, 0x7F, 0x01}));
  const Bytes id(accepted.begin() + 5, accepted.end());
  EXPECT_NE(id, (Bytes{0, 0, 0, 0}));
  ASSERT_TRUE(client.RecvExact(notice, 10, 3000));
  EXPECT_EQ(notice, Cat(Cat({0x00, 0x08, 0x4F}, id), {0x00, 0x01, 'A'}));
}

TEST_F(QvGServerTest, JoinRefusalsLeaveTheConnectionOpen) {
  auto a = Member("A");
  struct Case {
    Bytes request;
    uint8_t reason;
  };
  const Case cases[] = {
      {JoinPayload("wrong", "B"), 1},
      {JoinPayload("", "B"), 1},
      {{0x7F}, 1},                              // no key at all
      {{0x7F, 0x00, 0x09, 'r'}, 1},             // a key cut short
      {JoinPayload("room", "A"), 2},            // the name is taken
      {JoinPayload("room", ""), 0},             // empty name
      {Cat(Cat({0x7F}, {0x00, 0x04}), {'r', 'o', 'o', 'm'}), 0},  // no name
  };
  RoomClient b;
  ASSERT_TRUE(b.Connect(port));
  for (const Case& c : cases) {
    ASSERT_TRUE(b.SendMsg(c.request));
    EXPECT_EQ(b.Next(), (Bytes{0x00, 0x7F, 0x00, c.reason})) << testing::PrintToString(c.request);
  }
  EXPECT_TRUE(a->Quiet());
  // Still connected: the right key and a free name get in; a second join of the same connection does not.
  ASSERT_TRUE(b.SendMsg(JoinPayload("room", "B")));
  const Bytes accepted = b.Next();
  ASSERT_EQ(accepted.size(), 7u);
  EXPECT_EQ(accepted[2], 0x01);
  b.Next();
  ASSERT_TRUE(b.SendMsg(JoinPayload("room", "B2")));
  EXPECT_EQ(b.Next(), (Bytes{0x00, 0x7F, 0x00, 0x00}));
}

TEST_F(QvGServerTest, ListJoinAndLeaveNotices) {
  auto a = Member("A");
  auto b = Member("Bob");
  EXPECT_EQ(a->Next(), RoomClient::Joined(b->id, "Bob"));
  ASSERT_LT(a->id, b->id);
  ASSERT_TRUE(b->SendMsg({0x54, 0x00}));
  EXPECT_EQ(b->Next(), Cat(Cat(Cat({0x00, 0x54, 0x00, 0x01}, Be32(2)), Cat(Be32(a->id), {0x00, 0x01, 'A'})),
                           Cat(Be32(b->id), {0x00, 0x03, 'B', 'o', 'b'})));
  // End: no reply, the connection closes, the others are told.
  ASSERT_TRUE(b->SendMsg({0x7E}));
  EXPECT_TRUE(b->WaitClosed(5000));
  EXPECT_EQ(a->Next(), RoomClient::Left(b->id));
  ASSERT_TRUE(a->SendMsg({0x54, 0x00}));
  EXPECT_EQ(a->Next(), Cat(Cat({0x00, 0x54, 0x00, 0x01}, Be32(1)), Cat(Be32(a->id), {0x00, 0x01, 'A'})));
}

TEST_F(QvGServerTest, RelayToOneAndToAll) {
  auto a = Member("A");
  auto b = Member("B");
  auto c = Member("C");
  a->Next();
  a->Next();
  b->Next();
  // To one member: exactly the data, nothing added, to nobody else.
  ASSERT_TRUE(a->SendMsg(RoomClient::RelayTo(b->id, {0x99, 0x00, 0x01})));
  EXPECT_EQ(b->Next(), (Bytes{0x99, 0x00, 0x01}));
  EXPECT_TRUE(c->Quiet());
  // To all: every member, the sender too.
  ASSERT_TRUE(c->SendMsg(RoomClient::RelayAll({0x99})));
  for (RoomClient* m : {a.get(), b.get(), c.get()}) EXPECT_EQ(m->Next(), (Bytes{0x99}));
  // Failures of mode 0 are answered with the target that was read.
  ASSERT_TRUE(a->SendMsg(RoomClient::RelayTo(0x12345678, {0x99})));
  EXPECT_EQ(a->Next(), RoomClient::RelayFailed(0x12345678));
  ASSERT_TRUE(a->SendMsg({0x01, 0x00}));
  EXPECT_EQ(a->Next(), RoomClient::RelayFailed(0));
  ASSERT_TRUE(a->SendMsg(RoomClient::RelayTo(b->id, {})));
  EXPECT_EQ(a->Next(), RoomClient::RelayFailed(b->id));
  // Unknown modes, unknown requests, bad version and list requests: no reply at all.
  for (const Bytes& ignored : {Bytes{0x01, 0x02, 0x99}, Bytes{0x02}, Bytes{0x50, 0x01}, Bytes{0x54}}) {
    ASSERT_TRUE(a->SendMsg(ignored));
  }
  ASSERT_TRUE(a->SendMsg(kVersionRequest));
  EXPECT_EQ(a->Next(), kVersionReply);
  EXPECT_TRUE(b->Quiet(100));
}

TEST_F(QvGServerTest, PayloadsAreRelayedUnchangedWhateverTheirFirstByte) {
  auto a = Member("A");
  auto b = Member("B");
  a->Next();
  // Game messages that begin like the server's replies and notices, and a big-endian number below 2^24.
  for (uint8_t first : {0x00, 0x4E, 0x4F}) {
    const Bytes data = Cat({first, 0x7F, 0x01}, Be32(7));
    ASSERT_TRUE(a->SendMsg(RoomClient::RelayTo(b->id, data)));
    EXPECT_EQ(b->Next(), data);
    ASSERT_TRUE(a->SendMsg(RoomClient::RelayAll(data)));
    EXPECT_EQ(a->Next(), data);
    EXPECT_EQ(b->Next(), data);
  }
  EXPECT_TRUE(a->Quiet());
  EXPECT_TRUE(b->Quiet(100));
}

TEST_F(QvGServerTest, ConnectionsThatHaveNotJoinedRelayAndList) {
  auto a = Member("A");
  auto b = Member("B");
  a->Next();
  RoomClient stranger;
  ASSERT_TRUE(stranger.Connect(port));
  ASSERT_TRUE(stranger.SendMsg(RoomClient::RelayTo(a->id, {0x00, 0x99})));
  EXPECT_EQ(a->Next(), (Bytes{0x00, 0x99}));
  // To all: every member, not the stranger, which is no member.
  ASSERT_TRUE(stranger.SendMsg(RoomClient::RelayAll({0x4F})));
  EXPECT_EQ(a->Next(), (Bytes{0x4F}));
  EXPECT_EQ(b->Next(), (Bytes{0x4F}));
  ASSERT_TRUE(stranger.SendMsg({0x54, 0x00}));
  EXPECT_EQ(stranger.Next(), Cat(Cat(Cat({0x00, 0x54, 0x00, 0x01}, Be32(2)), Cat(Be32(a->id), {0x00, 0x01, 'A'})),
                                 Cat(Be32(b->id), {0x00, 0x01, 'B'})));
  ASSERT_TRUE(stranger.SendMsg(RoomClient::RelayTo(0x12345678, {0x99})));
  EXPECT_EQ(stranger.Next(), RoomClient::RelayFailed(0x12345678));
  ASSERT_TRUE(stranger.SendMsg(kVersionRequest));
  EXPECT_EQ(stranger.Next(), kVersionReply);
  EXPECT_TRUE(stranger.Quiet());
  EXPECT_TRUE(a->Quiet(100));
  // A stranger that leaves is not announced.
  stranger.Close();
  EXPECT_TRUE(a->Quiet(2000));
}

TEST_F(QvGServerTest, RequestsSplitOrJoinedOnTheWireAreAllServed) {
  RoomClient a;
  ASSERT_TRUE(a.Connect(port));
  for (uint8_t byte : Frame(JoinPayload("room", "A"))) {
    ASSERT_TRUE(a.SendRaw({byte}));
    Sleep(10);
  }
  const Bytes accepted = a.Next();
  ASSERT_EQ(accepted.size(), 7u);
  EXPECT_EQ(accepted[2], 0x01);
  a.Next();
  // Two requests in one write: the second is not lost behind the first.
  ASSERT_TRUE(a.SendRaw(Cat(Frame({0x54, 0x00}), Frame(kVersionRequest))));
  EXPECT_EQ(a.Next().size(), 15u);
  EXPECT_EQ(a.Next(), kVersionReply);
}

TEST_F(QvGServerTest, AbruptDisconnectIsReapedAndAnnounced) {
  auto a = Member("A");
  auto b = Member("B");
  a->Next();
  const uint32_t gone = b->id;
  b->Abort();
  EXPECT_EQ(a->Next(5000), RoomClient::Left(gone));
  ASSERT_TRUE(a->SendMsg({0x54, 0x00}));
  EXPECT_EQ(a->Next(), Cat(Cat({0x00, 0x54, 0x00, 0x01}, Be32(1)), Cat(Be32(a->id), {0x00, 0x01, 'A'})));
  // The name is free again.
  auto again = Member("B");
  EXPECT_NE(again->id, gone);
}

TEST_F(QvGServerTest, ZeroLengthMessageEndsTheService) {
  auto a = Member("A");
  auto b = Member("B");
  a->Next();
  ASSERT_TRUE(b->SendRaw({0x00, 0x00}));
  EXPECT_TRUE(b->WaitClosed(5000));
  EXPECT_EQ(a->Next(5000), RoomClient::Left(b->id));
}

TEST_F(QvGServerTest, ShutdownWithClientsConnectedIsQuick) {
  std::vector<std::unique_ptr<RoomClient>> clients;
  for (const char* name : {"A", "B", "C"}) clients.push_back(Member(name));
  for (int i = 0; i < 2; ++i) {
    clients.push_back(std::make_unique<RoomClient>());
    ASSERT_TRUE(clients.back()->Connect(port));
  }
  // One is in the middle of a message.
  ASSERT_TRUE(clients.back()->SendRaw({0x00, 0x10, 0x01}));
  Sleep(200);
  const DWORD start = GetTickCount();
  QVGS_Shutdown();
  EXPECT_LT(GetTickCount() - start, 5000u);
  for (auto& client : clients) EXPECT_TRUE(client->WaitClosed(3000));
}

TEST(QvGServer, CreateOnABusyPortFailsAndShutdownIsHarmless) {
  RawListener busy;
  EXPECT_FALSE(QVGS_Create(busy.Port(), "room"));
  QVGS_Shutdown();
  QVGS_Shutdown();
}

TEST(QvGServer, CreateAgainMovesTheRoom) {
  const uint16_t first = FreePort();
  ASSERT_TRUE(QVGS_Create(first, "one"));
  RoomClient old;
  ASSERT_TRUE(old.Enter(first, "one", "A"));
  const uint16_t second = FreePort();
  ASSERT_TRUE(QVGS_Create(second, nullptr));
  EXPECT_TRUE(old.WaitClosed(5000));
  RoomClient fresh;
  EXPECT_TRUE(fresh.Enter(second, "", "A"));
  QVGS_Shutdown();
}

TEST(QvGServer, NamesTooLongForTheirJoinedNoticeAreRefused) {
  const uint16_t port = FreePort();
  ASSERT_TRUE(QVGS_Create(port, nullptr));
  RoomClient tooLong;
  ASSERT_TRUE(tooLong.Connect(port));
  ASSERT_TRUE(tooLong.SendMsg(JoinPayload("", std::string(32761, 'n').c_str())));
  EXPECT_EQ(tooLong.Next(), (Bytes{0x00, 0x7F, 0x00, 0x00}));
  // The longest name that is accepted makes a joined notice of the largest size.
  RoomClient longest;
  EXPECT_TRUE(longest.Enter(port, "", std::string(32760, 'n').c_str()));
  QVGS_Shutdown();
}

TEST_F(QvGServerTest, EveryMemberGetsRelaysToAllAndNoticesInOneOrder) {
  // Two senders pipeline relays to all while a member comes and goes; every member reads all the time, so
  // nobody stalls, and every member must see one sequence.
  constexpr int kRelays = 400;
  constexpr int kRounds = 5;
  std::vector<std::unique_ptr<RoomClient>> members;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) members.push_back(Member(name));
  // The join notices of the later members.
  for (size_t i = 0; i < members.size(); ++i) {
    for (size_t later = i + 1; later < members.size(); ++later) ASSERT_EQ(members[i]->Next().size(), 8u);
  }
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::vector<Bytes>> seen(members.size());
    // A member's socket shut down ends its reader's and its sender's wait.
    const auto shut = [&](size_t i) { return [&, i] { shutdown(members[i]->Handle(), 2); }; };
    std::vector<TestThread> readers;
    readers.reserve(members.size());
    const size_t expected = 2 * kRelays + 2;  // the relays and the comer's joined and left notices
    for (size_t i = 0; i < members.size(); ++i) {
      readers.emplace_back([&, i] {
        for (Bytes payload; seen[i].size() < expected && members[i]->RecvMessage(payload, 5000);) seen[i].push_back(payload);
      }, shut(i));
    }
    std::vector<TestThread> senders;
    senders.reserve(2);
    for (size_t s = 0; s < 2; ++s) {
      senders.emplace_back([&, s] {
        Bytes wire;
        for (int i = 0; i < kRelays; ++i) {
          wire = Cat(wire, Frame(RoomClient::RelayAll({0x99, static_cast<uint8_t>(s), static_cast<uint8_t>(i >> 8),
                                                        static_cast<uint8_t>(i)})));
        }
        members[s]->SendRaw(wire);
      }, shut(s));
    }
    RoomClient comer;
    ASSERT_TRUE(comer.Connect(port));
    ASSERT_TRUE(comer.SendMsg(JoinPayload("room", "comer")));
    comer.Close();
    for (auto& t : senders) t.Join();
    for (auto& t : readers) t.Join();
    for (size_t i = 0; i < members.size(); ++i) {
      ASSERT_EQ(seen[i].size(), expected) << "member " << i << " round " << round;
      EXPECT_EQ(seen[i], seen[0]) << "member " << i << " round " << round;
    }
  }
}

TEST_F(QvGServerTest, ARequesterThatReadsNothingLosesNoReplyAndIsAcceptedBeforeItsNotice) {
  // Every list reply is nearly the largest message, so that a few fill the requester's share and the
  // system's buffers on the way; the requester reads nothing for longer than a member is waited for, but it
  // has not ended its service, so none of its replies is given up.
  auto a = Member(kLongName.c_str());
  constexpr int kLists = 30;
  RoomClient r;
  ASSERT_TRUE(r.Connect(port, 4096));
  const Bytes wire = Cat(ListRequests(kLists), Frame(JoinPayload("room", "R")));
  ASSERT_TRUE(r.SendRaw(wire));
  Sleep(2500);
  for (int i = 0; i < kLists; ++i) {
    const Bytes reply = r.Next(5000);
    ASSERT_EQ(reply.size(), kLongListReply) << "list " << i;
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 4), (Bytes{0x00, 0x54, 0x00, 0x01})) << "list " << i;
  }
  const Bytes accepted = r.Next();
  ASSERT_EQ(accepted.size(), 7u);
  ASSERT_EQ(Bytes(accepted.begin(), accepted.begin() + 3), (Bytes{0x00, 0x7F, 0x01}));
  const uint32_t id = (uint32_t{accepted[3]} << 24) | (uint32_t{accepted[4]} << 16) | (uint32_t{accepted[5]} << 8) | accepted[6];
  EXPECT_EQ(r.Next(), RoomClient::Joined(id, "R"));
  EXPECT_EQ(a->Next(), RoomClient::Joined(id, "R"));
}

TEST_F(QvGServerTest, RepliesToRequestsSentBeforeThePeerEndsReachItWhole) {
  // A peer that sends its requests and then ends, with the end request or by closing its sending half,
  // still reads: every reply to what it sent before comes whole, then the connection closes. The long
  // name makes each list reply nearly the largest message, more than the system's buffers on the way hold.
  auto a = Member(kLongName.c_str());
  const Bytes kListRequest = {0x54, 0x00};
  struct Case {
    const char* what;
    Bytes request;
    size_t replySize;
    int count;
    bool halfClose;  // else the end request follows
  };
  const Case cases[] = {
      {"a version request and the end request", kVersionRequest, kVersionReply.size(), 1, false},
      {"list requests and the end request", kListRequest, kLongListReply, 12, false},
      {"version requests, then the sending half closed", kVersionRequest, kVersionReply.size(), 20, true},
      {"list requests, then the sending half closed", kListRequest, kLongListReply, 12, true},
  };
  for (const Case& c : cases) {
    RawSocket peer;
    ASSERT_TRUE(peer.Connect(port, 4096)) << c.what;
    Bytes wire;
    for (int i = 0; i < c.count; ++i) wire = Cat(wire, Frame(c.request));
    if (!c.halfClose) wire = Cat(wire, Frame({0x7E}));
    ASSERT_TRUE(peer.SendRaw(wire)) << c.what;
    if (c.halfClose) shutdown(peer.Handle(), 1);
    for (int i = 0; i < c.count; ++i) {
      Bytes reply;
      ASSERT_TRUE(peer.RecvMessage(reply, 5000)) << c.what << ": reply " << i;
      EXPECT_EQ(reply.size(), c.replySize) << c.what << ": reply " << i;
    }
    EXPECT_TRUE(peer.WaitClosed(5000)) << c.what;
  }
}

namespace {

// The list reply to a member of a room where the long-named member a and it are the only ones.
Bytes ListOfTwo(uint32_t a, uint32_t member, const char* name) {
  return Payload([&](NOrgBuffers& b) {
    for (uint8_t byte : {0x00, 0x54, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02}) b.Poke8(byte);
    b.Poke32(a);
    b.PokeString(kLongName.c_str());
    b.Poke32(member);
    b.PokeString(name);
  });
}

}  // namespace

TEST_F(QvGServerTest, AMemberThatEndsLeavesOnceItsRepliesAreTakenOrGivenUpAndGetsWhatItReadsWhole) {
  // E fills its own share with list replies, nearly the largest message each, so that a list request is held,
  // then ends: with the end request right behind the lists, or later, once the hold has begun (alone; split
  // across writes behind a list request split too; or once E has taken every reply and a second batch of
  // list requests is held in turn), or by closing its sending half. One that reads nothing has its replies
  // given up once it has taken nothing for the second a reply is waited for, and leaves then: the others hear
  // so soon after, however its end came. One that reads slowly gets every reply whole and in order. Either
  // way its connection then closes, and nothing it got is cut.
  auto a = Member(kLongName.c_str());
  enum class End { kBehindTheLists, kAlone, kSplit, kAfterASecondHold, kHalfClose };
  struct Case {
    const char* what;
    End end;
    bool reads;  // slowly, from the start; else nothing until the others have heard it leave
    int lists;
  };
  const Case cases[] = {
      {"the end request, reading nothing", End::kBehindTheLists, false, 30},
      {"the end request alone after the hold began, reading nothing", End::kAlone, false, 30},
      {"the end request split after the hold began, reading nothing", End::kSplit, false, 30},
      {"the end request behind a second hold, reading nothing", End::kAfterASecondHold, false, 30},
      {"the sending half closed, reading nothing", End::kHalfClose, false, 30},
      {"the end request, reading slowly", End::kBehindTheLists, true, 12},
      {"the sending half closed, reading slowly", End::kHalfClose, true, 12},
  };
  for (const Case& c : cases) {
    RoomClient e;
    ASSERT_TRUE(e.Enter(port, "room", "E", 4096)) << c.what;
    ASSERT_EQ(a->Next(), RoomClient::Joined(e.id, "E")) << c.what;
    const Bytes list = ListOfTwo(a->id, e.id, "E");
    Bytes wire = ListRequests(c.lists);
    if (c.end == End::kBehindTheLists) wire = Cat(wire, Frame({0x7E}));
    ASSERT_TRUE(e.SendRaw(wire)) << c.what;
    if (c.end == End::kHalfClose) shutdown(e.Handle(), 1);
    std::unique_ptr<PacedReader> reader;
    if (c.reads) reader = std::make_unique<PacedReader>(e, 4096, 20);
    // The hold begins within moments; an end that came sooner would only be seen sooner.
    if (c.end == End::kAlone || c.end == End::kSplit || c.end == End::kAfterASecondHold) Sleep(500);
    if (c.end == End::kAfterASecondHold) {
      for (int i = 0; i < c.lists; ++i) {
        Bytes reply;
        ASSERT_TRUE(e.RecvMessage(reply, 5000)) << c.what;
        ASSERT_EQ(reply, list) << c.what;
      }
      // Fewer than before, so that the second hold's look ahead cannot go on from where the first one's ended.
      ASSERT_TRUE(e.SendRaw(ListRequests(12))) << c.what;
      Sleep(500);
    }
    if (c.end == End::kAlone || c.end == End::kAfterASecondHold) {
      ASSERT_TRUE(e.SendMsg({0x7E})) << c.what;
    }
    if (c.end == End::kSplit) {
      for (const Bytes& piece : {Bytes{0x00, 0x02}, Bytes{0x54, 0x00}, Bytes{0x00}, Bytes{0x01, 0x7E}}) {
        ASSERT_TRUE(e.SendRaw(piece)) << c.what;
        Sleep(100);
      }
    }
    const DWORD ended = GetTickCount();
    ASSERT_EQ(a->Next(10000), RoomClient::Left(e.id)) << c.what;
    const DWORD leftMs = GetTickCount() - ended;
    if (!c.reads) {
      EXPECT_LT(leftMs, 3000u) << c.what;
      reader = std::make_unique<PacedReader>(e, 64 * 1024, 1);
    }
    EXPECT_TRUE(reader->WaitFor(static_cast<size_t>(c.reads ? c.lists : 1), 15000)) << c.what;
    bool closed = false;
    const std::vector<Bytes> got = reader->Finish(3000, closed);
    EXPECT_TRUE(closed) << c.what;
    if (c.reads) {
      EXPECT_EQ(got.size(), static_cast<size_t>(c.lists)) << c.what;
    }
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], list) << c.what << ": reply " << i;
  }
}

TEST_F(QvGServerTest, AnEndThatComesAloneOnceItsOwnShareIsFullNeedsNoRoom) {
  // A's large relays to E wait in E's outbox, so that E's own list replies, nearly the largest message each,
  // wait behind them: the few list requests whose replies fill a share fill E's, all of them served. Only then
  // does E's end request come, in a write of its own. E leaves at once and the others hear so. One that reads
  // nothing has its replies given up, as it has taken nothing for a second, and its connection closes; one
  // that reads slowly gets every reply whole, after what came before them, and then the end of the stream.
  auto a = Member(kLongName.c_str());
  const auto relay = [](int i) { return Cat({0x99, static_cast<uint8_t>(i)}, Bytes(29998, 0x42)); };
  struct Case {
    const char* what;
    // 2 KB every 100 ms from the start: slowly, but never silent for long, however loaded the machine; else
    // nothing until the others have heard it leave.
    bool reads;
  };
  for (const Case& c : {Case{"reading nothing", false}, Case{"reading slowly", true}}) {
    RoomClient e;
    ASSERT_TRUE(e.Enter(port, "room", "E", 4096)) << c.what;
    ASSERT_EQ(a->Next(), RoomClient::Joined(e.id, "E")) << c.what;
    const Bytes list = ListOfTwo(a->id, e.id, "E");
    const size_t replyCost = Frame(list).size() + QvGOutbox::kEntryCost;
    const int lists = static_cast<int>((QvGOutbox::kShareBytes + replyCost - 1) / replyCost);
    std::unique_ptr<PacedReader> reader;
    if (c.reads) reader = std::make_unique<PacedReader>(e, 2048, 100);
    // More relays than the system holds on the way and A's share of the outbox together; A's own list reply
    // comes once every one of them has gone in or been missed.
    Bytes relays;
    for (int i = 0; i < 16; ++i) relays = Cat(relays, Frame(RoomClient::RelayTo(e.id, relay(i))));
    ASSERT_TRUE(a->SendRaw(Cat(relays, ListRequests(1)))) << c.what;
    ASSERT_EQ(a->Next(10000), list) << c.what;
    ASSERT_TRUE(e.SendRaw(ListRequests(lists))) << c.what;
    Sleep(300);
    ASSERT_TRUE(e.SendMsg({0x7E})) << c.what;
    const DWORD ended = GetTickCount();
    ASSERT_EQ(a->Next(10000), RoomClient::Left(e.id)) << c.what;
    EXPECT_LT(GetTickCount() - ended, 3000u) << c.what;
    if (!reader) reader = std::make_unique<PacedReader>(e, 64 * 1024, 1);
    bool closed = false;
    const std::vector<Bytes> got = reader->Finish(3000, closed);
    EXPECT_TRUE(closed) << c.what;
    int replies = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] == list) {
        ++replies;
      } else {
        EXPECT_EQ(replies, 0) << c.what << ": message " << i << " after a reply";
        ASSERT_FALSE(got[i].empty()) << c.what;
        EXPECT_EQ(got[i], relay(got[i][1])) << c.what << ": message " << i;
      }
    }
    if (c.reads) {
      EXPECT_EQ(replies, lists) << c.what;
    }
  }
}

TEST_F(QvGServerTest, RepliesAheadOfALengthThatCannotBeFramedReachThePeerWholeBeforeTheClose) {
  // The peer sends list requests, each reply nearly the largest message, then an impossible length and, while
  // it reads the replies, more bytes than the server reads at once. The connection closes, but only after every
  // reply has come whole: closing with those bytes unread would reset the connection, and a reset can overtake
  // what the system still holds for the peer. (A peer that sends more than a lingering connection ever reads is
  // reset once the linger time is up, 1 s here: the listening socket's tests make that time long, so that the
  // reset cannot overtake a slow reader.)
  auto a = Member(kLongName.c_str());
  constexpr int kLists = 12;
  RawSocket peer;
  ASSERT_TRUE(peer.Connect(port, 4096));
  ASSERT_TRUE(peer.SendRaw(Cat(ListRequests(kLists), {0xFF, 0xFF})));
  // Sent on while the replies are read: the server reads all of it, at the latest while it lingers. Whatever
  // becomes of the connection, the sender's write ends once the socket is shut down.
  TestThread sender([&] { peer.SendRaw(Bytes(48 * 1024, 0x5A)); }, [&] { shutdown(peer.Handle(), 2); });
  int whole = 0;
  for (Bytes reply; whole < kLists && peer.RecvMessage(reply, 5000) && reply.size() == kLongListReply;) ++whole;
  EXPECT_EQ(whole, kLists);
  EXPECT_TRUE(peer.WaitClosed(5000));
}
