// Benchmark of the room server on the loopback address (a program, not a test): messages relayed per
// second and the round-trip time of a relay there and back, with 2, 16 and 64 clients in the room; the
// shutdown time of a room of 400 members, settled and while its join notices still go out; the longest
// relay delay while 400 clients join at once; and the time to accept and serve 1000 connections, beside a
// plain thread-per-connection server in this process.
// Run it on the Wine bench: QV_BENCH_DIR=build/win64/bench tools/wine-run build/win64/tests/net_bench.exe
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "QvGServer.h"
#include "RoomClient.h"

namespace {

WinsockScope g_winsock;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t;
}

bool RunRoom(int clientCount, int relays, int roundTrips) {
  const uint16_t port = FreePort();
  if (!QVGS_Create(port, "bench")) return false;
  std::vector<std::unique_ptr<RoomClient>> clients;
  for (int i = 0; i < clientCount; ++i) {
    clients.push_back(std::make_unique<RoomClient>());
    const std::string name = "c" + std::to_string(i);
    if (!clients.back()->Enter(port, "bench", name.c_str())) return false;
  }
  for (auto& client : clients) {
    while (!client->Quiet(200)) client->Next(1000);  // the joined notices of later members
  }

  // Throughput: one member relays to all; every member counts what reaches it.
  const Bytes message = RoomClient::RelayAll(Bytes(64, 0x99));
  std::atomic<int> complete{0};
  std::vector<std::thread> readers;
  const LARGE_INTEGER start = Now();
  for (auto& client : clients) {
    readers.emplace_back([&, reader = client.get()] {
      int got = 0;
      Bytes payload;
      while (got < relays && reader->RecvMessage(payload, 10000)) ++got;
      if (got == relays) ++complete;
    });
  }
  for (int i = 0; i < relays; ++i) clients[0]->SendMsg(message);
  for (auto& reader : readers) reader.join();
  const double relaySeconds = Seconds(start, Now());

  // Latency: a relay from member 0 to member 1 and back.
  double total = 0;
  double worst = 0;
  Bytes payload;
  for (int i = 0; i < roundTrips; ++i) {
    const LARGE_INTEGER sent = Now();
    if (!clients[0]->SendMsg(RoomClient::RelayTo(clients[1]->id, {0x99})) || !clients[1]->RecvMessage(payload) ||
        !clients[1]->SendMsg(RoomClient::RelayTo(clients[0]->id, {0x98})) || !clients[0]->RecvMessage(payload)) {
      return false;
    }
    const double trip = Seconds(sent, Now());
    total += trip;
    if (trip > worst) worst = trip;
  }
  QVGS_Shutdown();

  std::printf("%3d clients: %8.0f messages/s relayed to all (%9.0f deliveries/s, %d of %d members got all), "
              "round trip %7.1f us average, %7.1f us worst\n",
              clientCount, relays / relaySeconds, static_cast<double>(relays) * clientCount / relaySeconds,
              complete.load(), clientCount, total / roundTrips * 1e6, worst * 1e6);
  return true;
}

using Clients = std::vector<std::unique_ptr<RoomClient>>;

// Joins without expecting its own notice next: in a crowd, others' notices may come first.
bool JoinInCrowd(RoomClient& client, uint16_t port, const std::string& name) {
  if (!client.Connect(port) || !client.SendMsg(JoinPayload("bench", name.c_str()))) return false;
  for (Bytes payload; client.RecvMessage(payload, 20000);) {
    if (payload.size() >= 3 && payload[0] == 0x00 && payload[1] == 0x7F) return payload[2] == 0x01;
  }
  return false;
}

bool ShutdownOfAFullRoom(int members) {
  const uint16_t port = FreePort();
  if (!QVGS_Create(port, "bench")) return false;
  Clients clients;
  for (int i = 0; i < members; ++i) {
    clients.push_back(std::make_unique<RoomClient>());
    if (!clients.back()->Enter(port, "bench", ("m" + std::to_string(i)).c_str())) return false;
  }
  const LARGE_INTEGER start = Now();
  QVGS_Shutdown();
  std::printf("shutdown of a room of %d members: %.2f s\n", members, Seconds(start, Now()));
  return true;
}

// Members joining from several threads at once; joined and failed count them as they go.
class JoinStorm {
 public:
  JoinStorm(uint16_t port, int joiners) : mc_joiners(joiners), mc_crowds(kThreads) {
    for (int t = 0; t < kThreads; ++t) {
      mc_threads.emplace_back([this, port, t] {
        for (int i = t; i < mc_joiners; i += kThreads) {
          mc_crowds[t].push_back(std::make_unique<RoomClient>());
          if (JoinInCrowd(*mc_crowds[t].back(), port, "j" + std::to_string(i))) ++joined; else ++failed;
        }
      });
    }
  }
  ~JoinStorm() { Wait(); }
  bool Done() const { return joined + failed >= mc_joiners; }
  void Wait() {
    for (auto& thread : mc_threads) thread.join();
    mc_threads.clear();
  }
  // After the room has closed: the join notices that reached the crowd.
  int NoticesReceived() {
    int notices = 0;
    for (Clients& crowd : mc_crowds) {
      for (auto& client : crowd) {
        for (Bytes payload; client->RecvMessage(payload, 3000);) notices += !payload.empty() && payload[0] == 0x4F;
      }
    }
    return notices;
  }

  std::atomic<int> joined{0}, failed{0};

 private:
  static constexpr int kThreads = 8;
  int mc_joiners;
  std::vector<Clients> mc_crowds;
  std::vector<std::thread> mc_threads;
};

// A relays to B over and over while joiners storm in; the longest relay is reported.
bool RelaysDuringAJoinStorm(int joiners) {
  const uint16_t port = FreePort();
  if (!QVGS_Create(port, "bench")) return false;
  RoomClient a, b;
  if (!a.Enter(port, "bench", "A") || !b.Enter(port, "bench", "B")) return false;
  JoinStorm storm(port, joiners);
  double worst = 0;
  int relays = 0;
  bool lost = false;
  while (!storm.Done() && !lost) {
    const LARGE_INTEGER sent = Now();
    a.SendMsg(RoomClient::RelayTo(b.id, {0x99}));
    Bytes payload;
    do {
      lost = !b.RecvMessage(payload, 20000);
    } while (!lost && payload != Bytes{0x99});
    worst = std::max(worst, Seconds(sent, Now()));
    ++relays;
    Sleep(5);
  }
  storm.Wait();
  std::printf("join storm of %d (%d joined): longest relay delay %.1f ms over %d relays%s\n", joiners,
              storm.joined.load(), worst * 1e3, relays, lost ? ", a relay was lost" : "");
  QVGS_Shutdown();
  return !lost && storm.failed == 0;
}

// The room is shut down as soon as the last of a storm of joiners is accepted, while the notices of the
// later joins are still on their way to the crowd (each join tells every member).
bool ShutdownDuringAJoinStorm(int joiners) {
  const uint16_t port = FreePort();
  if (!QVGS_Create(port, "bench")) return false;
  JoinStorm storm(port, joiners);
  storm.Wait();
  const LARGE_INTEGER start = Now();
  QVGS_Shutdown();
  const double seconds = Seconds(start, Now());
  std::printf("shutdown of a room of %d members while its join notices go out: %.2f s (%d of %d notices had "
              "reached the members)\n", storm.joined.load(), seconds, storm.NoticesReceived(),
              joiners * (joiners + 1) / 2);
  return storm.failed == 0;
}

// Connects count clients, then asks each for the list and waits for the reply: the time for all of them to
// be accepted and served once.
double ServeConnections(uint16_t port, int count) {
  const LARGE_INTEGER start = Now();
  Clients clients;
  for (int i = 0; i < count; ++i) {
    clients.push_back(std::make_unique<RoomClient>());
    if (!clients.back()->Connect(port)) return -1;
  }
  for (auto& client : clients) {
    if (!client->SendMsg({0x54, 0x00}) || client->Next(30000).empty()) return -1;
  }
  return Seconds(start, Now());
}

// The reference: a thread per connection that answers each message with an empty member list.
class PlainServer {
 public:
  PlainServer() : mc_acceptor([this] { prvAccept(); }) {}
  ~PlainServer() {
    mc_stop = true;
    mc_acceptor.join();
    for (auto& thread : mc_threads) thread.join();
  }
  uint16_t Port() const { return mc_listener.Port(); }

 private:
  void prvAccept() {
    while (!mc_stop) {
      const SOCKET s = mc_listener.Accept(100);
      if (s == INVALID_SOCKET) continue;
      mc_threads.emplace_back([s] {
        RawSocket connection(s);
        for (Bytes request; connection.RecvMessage(request, 60000);) {
          connection.SendMsg({0x00, 0x54, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00});
        }
      });
    }
  }

  RawListener mc_listener{1024};
  std::atomic<bool> mc_stop{false};
  std::vector<std::thread> mc_threads;
  std::thread mc_acceptor;
};

bool AcceptLikeThePlainServer(int count) {
  double plain = 0;
  {
    PlainServer server;
    plain = ServeConnections(server.Port(), count);
  }
  const uint16_t port = FreePort();
  if (!QVGS_Create(port, "bench")) return false;
  const double room = ServeConnections(port, count);
  QVGS_Shutdown();
  std::printf("%d connections accepted and served: room server %.2f s, plain thread-per-connection server "
              "%.2f s\n", count, room, plain);
  return room >= 0 && plain >= 0;
}

}  // namespace

int main() {
  for (int clients : {2, 16, 64}) {
    // About the same number of deliveries in every room.
    if (!RunRoom(clients, std::max(50, 4000 / clients), 200)) {
      std::printf("%3d clients: the room could not be set up or lost a message\n", clients);
      QVGS_Shutdown();
      return 1;
    }
  }
  const bool ok = ShutdownOfAFullRoom(400) && ShutdownDuringAJoinStorm(400) && RelaysDuringAJoinStorm(400) &&
                  AcceptLikeThePlainServer(1000);
  if (!ok) {
    std::printf("a room could not be set up or a client failed\n");
    QVGS_Shutdown();
    return 1;
  }
  return 0;
}
