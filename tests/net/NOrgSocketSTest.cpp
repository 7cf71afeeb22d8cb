// The room server's listening socket on the loopback address: which waiting connections one accept pass
// gives a service and which it closes at once, and that stopping ends every service.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "NOrgSocketS.h"
#include "NetTestUtil.h"

namespace {

WinsockScope g_winsock;

std::atomic<int> g_started{0};
std::atomic<int> g_ended{0};

// Echoes every message until the connection ends or the server stops, as the room's service would serve it.
void EchoService(NOrgSocketS* server, QvGConnection* connection, const sockaddr_in*, QvGClientStateCtrl*) {
  ++g_started;
  while (!server->IsStopping()) {
    const int received = connection->Recv(50);
    if (received == 0) break;
    if (received != 2) continue;
    const Bytes payload = connection->RecvBuffer();
    connection->Post(connection->Id(), QvGMakeWire([&](NOrgBuffers& out) {
                       out.PokeArray8(payload.data(), static_cast<int>(payload.size()));
                     }),
                     1000);
  }
  ++g_ended;
}

class NOrgSocketSTest : public testing::Test {
 protected:
  void SetUp() override {
    g_started = 0;
    g_ended = 0;
    ASSERT_TRUE(server.Create(port));
  }

  // Connects count peers that wait in the system's queue until a pass takes them.
  std::vector<std::unique_ptr<RawSocket>> Connect(int count) {
    std::vector<std::unique_ptr<RawSocket>> peers;
    for (int i = 0; i < count; ++i) {
      peers.push_back(std::make_unique<RawSocket>());
      EXPECT_TRUE(peers.back()->Connect(port));
    }
    return peers;
  }

  static void ExpectEchoed(RawSocket& peer, const Bytes& payload) {
    ASSERT_TRUE(peer.SendMsg(payload));
    Bytes got;
    ASSERT_TRUE(peer.RecvMessage(got, 5000));
    EXPECT_EQ(got, payload);
  }

  uint16_t port = FreePort();
  NOrgSocketS server;
};

}  // namespace

TEST_F(NOrgSocketSTest, OnePassTakesEveryWaitingConnection) {
  auto peers = Connect(40);
  Sleep(100);
  ASSERT_EQ(server.Accept(EchoService, nullptr), NOrgSocketS::kAccepted);
  // No further pass: every peer was given its service by that one.
  for (size_t i = 0; i < peers.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(ExpectEchoed(*peers[i], {0x54, static_cast<uint8_t>(i)})) << "peer " << i;
  }
  EXPECT_EQ(g_started.load(), 40);
}

TEST_F(NOrgSocketSTest, APassClosesAtOnceWhatCanNeverBeServedAndKeepsTheRest) {
  // What each peer sends before the pass and, when it is kept, after it: the two make one message, which
  // comes back. A peer whose first bytes are not yet enough to judge is kept.
  struct Case {
    const char* what;
    Bytes before;
    Bytes after;
    bool reset;
    bool kept;
  };
  const Case cases[] = {
      {"silent", {}, Frame({0x01, 0x02}), false, true},
      {"a whole message", Frame({0x50, 0x00}), {}, false, true},
      {"the largest length", {0x7F, 0xFF, 0x01}, Bytes(kNOrgMaxPayload - 1, 0x01), false, true},
      {"one byte of a length", {0x00}, {0x02, 0x54, 0x00}, false, true},
      {"a length of 0", {0x00, 0x00, 0x50}, {}, false, false},
      {"a length past the largest", {0x80, 0x00, 0x50}, {}, false, false},
      {"a length of 65535", {0xFF, 0xFF}, {}, false, false},
      {"reset", {}, {}, true, false},
  };
  std::vector<std::unique_ptr<RawSocket>> peers = Connect(static_cast<int>(std::size(cases)));
  int kept = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(peers[i]->SendRaw(cases[i].before)) << cases[i].what;
    if (cases[i].reset) peers[i]->Abort();
    kept += cases[i].kept;
  }
  Sleep(200);
  ASSERT_EQ(server.Accept(EchoService, nullptr), NOrgSocketS::kAccepted);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    if (c.reset) continue;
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
  // Only the kept ones were ever given a service.
  EXPECT_EQ(g_started.load(), kept);
}

TEST_F(NOrgSocketSTest, StoppingEndsEveryServiceAndClosesEveryConnection) {
  auto peers = Connect(60);
  Sleep(100);
  ASSERT_EQ(server.Accept(EchoService, nullptr), NOrgSocketS::kAccepted);
  for (auto& peer : peers) {
    ASSERT_NO_FATAL_FAILURE(ExpectEchoed(*peer, {0x54, 0x00}));
  }
  server.Release();
  EXPECT_EQ(g_ended.load(), 60);
  for (auto& peer : peers) EXPECT_TRUE(peer->WaitClosed(5000));
  EXPECT_EQ(server.Accept(EchoService, nullptr), NOrgSocketS::kStopping);
}

namespace {

// Waits once for a request, far longer than any test runs: only the stop can end its wait.
void LongWaitService(NOrgSocketS*, QvGConnection* connection, const sockaddr_in*, QvGClientStateCtrl*) {
  ++g_started;
  connection->Recv(600000);
  ++g_ended;
}

}  // namespace

TEST_F(NOrgSocketSTest, StoppingWakesEveryServiceThatWaitsForARequest) {
  auto peers = Connect(20);
  Sleep(100);
  ASSERT_EQ(server.Accept(LongWaitService, nullptr), NOrgSocketS::kAccepted);
  while (g_started < 20) Sleep(10);
  server.Release();
  EXPECT_EQ(g_ended.load(), 20);
  for (auto& peer : peers) EXPECT_TRUE(peer->WaitClosed(5000));
}

namespace {

// Services that, once the server stops, each wait at a gate of their own, which only the test opens.
struct Gate {
  QvGConnection* connection;
  HANDLE open;
};
std::mutex g_gatesLock;
std::vector<Gate> g_gates;
std::atomic<int> g_atGate{0};

void GatedService(NOrgSocketS* server, QvGConnection* connection, const sockaddr_in*, QvGClientStateCtrl*) {
  const HANDLE open = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  {
    std::lock_guard<std::mutex> lock(g_gatesLock);
    g_gates.push_back({connection, open});
  }
  ++g_started;
  while (!server->IsStopping()) connection->Recv(600000);
  ++g_atGate;
  WaitForSingleObject(open, 60000);
  ++g_ended;
}

}  // namespace

TEST_F(NOrgSocketSTest, ReleaseReturnsOnlyOnceEveryServiceHasEnded) {
  // Whichever service ends last: the server keeps its clients in the order of their connections' addresses
  // and may release them in parts, so the one held back is the first, the middle and the last of that order.
  constexpr int kServices = 16;
  for (size_t held : {size_t{0}, size_t{kServices / 2}, size_t{kServices - 1}}) {
    SCOPED_TRACE(held);
    g_started = g_ended = g_atGate = 0;
    g_gates.clear();
    NOrgSocketS gated;
    const uint16_t gatedPort = FreePort();
    ASSERT_TRUE(gated.Create(gatedPort));
    std::vector<std::unique_ptr<RawSocket>> peers;
    for (int i = 0; i < kServices; ++i) {
      peers.push_back(std::make_unique<RawSocket>());
      ASSERT_TRUE(peers.back()->Connect(gatedPort));
    }
    Sleep(100);
    ASSERT_EQ(gated.Accept(GatedService, nullptr), NOrgSocketS::kAccepted);
    while (g_started < kServices) Sleep(10);
    std::atomic<bool> released{false};
    std::thread releaser([&] {
      gated.Release();
      released = true;
    });
    while (g_atGate < kServices) Sleep(10);
    std::sort(g_gates.begin(), g_gates.end(),
              [](const Gate& a, const Gate& b) { return a.connection < b.connection; });
    for (size_t i = 0; i < g_gates.size(); ++i) {
      if (i != held) SetEvent(g_gates[i].open);
    }
    while (g_ended < kServices - 1) Sleep(10);
    // Time for a release that left the held service behind to return.
    Sleep(1000);
    EXPECT_FALSE(released.load());
    SetEvent(g_gates[held].open);
    releaser.join();
    EXPECT_EQ(g_ended.load(), kServices);
    for (const Gate& gate : g_gates) CloseHandle(gate.open);
  }
}
