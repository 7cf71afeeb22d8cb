// Clients that break the rules: the server drops or ignores them and goes on serving the others, with its
// memory bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "QvGServer.h"
#include "RoomClient.h"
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
  std::thread flood([&] {
    RoomClient stranger;
    RoomClient member;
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
  });
  uint8_t mark = 0;
  const DWORD start = GetTickCount();
  while (!done && GetTickCount() - start < 60000) ExpectServed(mark++, 3000);
  flood.join();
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
