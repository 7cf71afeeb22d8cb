#pragma once
// The listening socket's tests: a service of their own for the service threads, and a fresh server that runs
// it with its accept passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "NOrgSocketS.h"
#include "NetTestUtil.h"

constexpr uint8_t kEcho = 0x54;
constexpr uint8_t kToAll = 0xA1;
constexpr uint8_t kEnd = 0x7E;
constexpr uint8_t kHold = 0x48;  // an echo whose connection's leave waits at the gate
constexpr uint8_t kSlow = 0x53;  // takes kSlowMs to serve and is answered with nothing
constexpr DWORD kSlowMs = 10;

inline QvGWire Wire(const Bytes& payload) {
  return QvGMakeWire([&](NOrgBuffers& out) { out.PokeArray8(payload.data(), static_cast<int>(payload.size())); });
}

// Whether payload comes back to peer within 5 s.
inline bool Echoed(RawSocket& peer, const Bytes& payload) {
  Bytes got;
  return peer.SendMsg(payload) && peer.RecvMessage(got, 5000) && got == payload;
}

// A message comes back to its sender, or goes to every connection that has sent anything but slow messages
// when it begins with kToAll, all of them at once under one lock as the room does; kEnd ends the service. A
// message is held while a target that does not count as stalled has no room for it, for deliveryMs at most.
class TestService : public QvGService {
 public:
  explicit TestService(int deliveryMs = 1000) : mc_deliveryMs(deliveryMs) { mc_gate = CreateEventA(nullptr, TRUE, FALSE, nullptr); }
  ~TestService() override { CloseHandle(mc_gate); }
  TestService(const TestService&) = delete;
  TestService& operator=(const TestService&) = delete;

  QvGServed Serve(const QvGConnectionPtr& connection, const sockaddr_in&) override {
    ++served;
    const Bytes payload = connection->RecvBuffer();
    if (payload[0] == kSlow) {
      {
        std::lock_guard<std::mutex> lock(mc_lock);
        mc_slow.push_back(payload);
      }
      Sleep(kSlowMs);
      return QvGServed::kDone;
    }
    std::lock_guard<std::mutex> lock(mc_lock);
    if (std::find(mc_known.begin(), mc_known.end(), connection) == mc_known.end()) mc_known.push_back(connection);
    if (payload == Bytes{kEnd}) return QvGServed::kEnd;
    if (payload[0] == kHold) mc_held = connection.get();
    const std::vector<QvGConnectionPtr> targets = payload[0] == kToAll ? mc_known : std::vector<QvGConnectionPtr>{connection};
    const QvGWire wire = Wire(payload);
    if (!QvGAllHaveRoom(*connection, wire, targets, mc_deliveryMs)) return QvGServed::kHeld;
    QvGPostToAll(connection->Id(), wire, targets, mc_deliveryMs);
    return QvGServed::kDone;
  }
  bool EndsService(const std::vector<uint8_t>& payload) override { return payload == Bytes{kEnd}; }
  void Leave(QvGConnection& connection) override {
    {
      std::lock_guard<std::mutex> lock(mc_lock);
      mc_known.erase(std::remove_if(mc_known.begin(), mc_known.end(),
                                    [&](const QvGConnectionPtr& known) { return known.get() == &connection; }),
                     mc_known.end());
    }
    if (&connection == mc_held) {
      atGate = true;
      WaitForSingleObject(mc_gate, 60000);
    }
    ++left;
  }
  void OpenGate() { SetEvent(mc_gate); }
  // The slow messages served so far, in the order they were.
  std::vector<Bytes> SlowServed() {
    std::lock_guard<std::mutex> lock(mc_lock);
    return mc_slow;
  }

  std::atomic<int> left{0};
  // Messages given to Serve: a held message is given again on every pass of its thread.
  std::atomic<int> served{0};
  std::atomic<bool> atGate{false};

 private:
  int mc_deliveryMs;
  std::mutex mc_lock;
  std::vector<QvGConnectionPtr> mc_known;
  QvGConnection* mc_held = nullptr;
  HANDLE mc_gate;
  std::vector<Bytes> mc_slow;
};

// A fresh server with the test service, its accept passes on a thread of their own as the server runs them. A
// new connection goes to the thread serving the fewest, the first of them on a tie, and a thread serves a
// connection until it closes: while none has closed, the i-th member is served by thread i % kServiceThreads.
class TestServer {
 public:
  explicit TestServer(int deliveryMs = 1000) : service(deliveryMs) {}
  ~TestServer() {
    service.OpenGate();
    Stop();
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // lingerMs: the linger time, 0 for the default.
  bool Start(int lingerMs = 0) {
    if (lingerMs > 0) server.SetLingerTimeout(lingerMs);
    if (!server.Create(port)) return false;
    mc_passes = std::thread([this] {
      while (server.Accept(&service) != NOrgSocketS::kStopping) {
      }
    });
    return true;
  }
  void Stop() {
    server.BeginStopping();
    if (mc_passes.joinable()) mc_passes.join();
    server.Release();
  }
  // A connected peer whose first echo came back: a pass has given it to a thread.
  std::unique_ptr<RawSocket> Member(int recvBufferBytes = 0) {
    auto peer = std::make_unique<RawSocket>();
    EXPECT_TRUE(peer->Connect(port, recvBufferBytes) && Echoed(*peer, {kEcho}));
    return peer;
  }
  std::vector<std::unique_ptr<RawSocket>> Members(int count, int recvBufferBytes = 0) {
    std::vector<std::unique_ptr<RawSocket>> members;
    for (int i = 0; i < count; ++i) members.push_back(Member(recvBufferBytes));
    return members;
  }

  TestService service;
  NOrgSocketS server;
  const uint16_t port = FreePort();

 private:
  std::thread mc_passes;
};
