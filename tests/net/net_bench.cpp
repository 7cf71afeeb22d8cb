// Benchmark of the room server on the loopback address (a program, not a test): messages relayed per
// second and the round-trip time of a relay there and back, with 2, 16 and 64 clients in the room.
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
  return 0;
}
