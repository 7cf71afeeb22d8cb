// Benchmark of the room server on the loopback address (a program, not a test): messages relayed per second and the
// round-trip time of a relay there and back, with 2, 16 and 64 clients in the room; the shutdown time of a room of 400
// members, settled and (ten times) while its join notices still go out; the honest round trips while 400 clients join
// at once (burst); the time to accept and serve 1000 connections; the round trips of two honest members while a third
// floods the room; a fresh client's wait for its first reply while hostile peers flood the server with random bytes or
// with connections that come and go (attack); and, under the random-bytes flood of four shapes (hostile), a fresh
// client's first reply and join during and after it, the honest round trips and the shutdown right after it; how long
// 16 large relays to all and a join take while one member takes a trickle (trickle). Its peers run in this process, on
// Wine's sockets, and do not weigh on the server as peers outside it do (under the four shapes mixed, a build that
// peers outside found several times slower measured as fast here): net_closing_bench.cpp floods from outside. The
// accept, attack, burst and hostile figures are measured beside a plain thread-per-connection server in this process;
// burst, hostile and trickle come in three runs each. Other builds of the library are measured beside this one with
// --beside name=path (a QvGServer.dll of its own, as a Windows path), each case on every build in turn. Run it on a
// Wine bench of its own, which no test run stops (pinned to two cores as the figures are meant): taskset -c 0,1
// tools/wine-bench start build/win64/perf, then QV_BENCH_DIR=build/win64/perf taskset -c 0,1 tools/wine-run
// build/win64/tests/net_bench.exe [case ...] [--beside name=path ...], where a case is one of rooms, shutdown, burst,
// accept, flood, attack, hostile, trickle (all when none is named).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "BenchPeers.h"
#include "QvGServer.h"
#include "RoomLibrary.h"

namespace {

WinsockScope g_winsock;

// The room server library the cases run against: the one this program links, or another build of it.
std::vector<RoomLibrary> g_libraries = {{"this build", QVGS_Create, QVGS_Shutdown}};
const RoomLibrary* g_room = &g_libraries.front();

bool RoomCreate(uint16_t port, const char* key) { return g_room->create(port, key); }
void RoomShutdown() { g_room->shutdown(); }

// Loads another build of the library from "name=path"; false when it cannot be loaded.
bool LoadLibraryBeside(const std::string& named) {
  const size_t equals = named.find('=');
  RoomLibrary library;
  if (equals == std::string::npos || !LoadRoomLibrary(named.substr(0, equals), named.substr(equals + 1), library)) {
    return false;
  }
  // A second load of the linked library itself would measure nothing beside it.
  if (library.create == QVGS_Create) return false;
  g_libraries.push_back(library);
  g_room = &g_libraries.front();
  return true;
}

bool RunRoom(int clientCount, int relays, int roundTrips) {
  const uint16_t port = FreePort();
  if (!RoomCreate(port, "bench")) return false;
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
  const auto start = Now();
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
    const auto sent = Now();
    if (!clients[0]->SendMsg(RoomClient::RelayTo(clients[1]->id, {0x99})) || !clients[1]->RecvMessage(payload) ||
        !clients[1]->SendMsg(RoomClient::RelayTo(clients[0]->id, {0x98})) || !clients[0]->RecvMessage(payload)) {
      return false;
    }
    const double trip = Seconds(sent, Now());
    total += trip;
    if (trip > worst) worst = trip;
  }
  RoomShutdown();

  std::printf("%3d clients: %8.0f messages/s relayed to all (%9.0f deliveries/s, %d of %d members got all), "
              "round trip %7.1f us average, %7.1f us worst\n",
              clientCount, relays / relaySeconds, static_cast<double>(relays) * clientCount / relaySeconds,
              complete.load(), clientCount, total / roundTrips * 1e6, worst * 1e6);
  return true;
}

using Clients = std::vector<std::unique_ptr<RoomClient>>;

// Joins without expecting its own notice next: in a crowd, others' notices may come first. Without room, any
// reply counts (the reference server answers every message alike).
bool JoinInCrowd(RoomClient& client, uint16_t port, const std::string& name, bool room = true) {
  if (!client.Connect(port) || !client.SendMsg(JoinPayload("bench", name.c_str()))) return false;
  for (Bytes payload; client.RecvMessage(payload, 20000);) {
    if (!room) return true;
    if (payload.size() >= 3 && payload[0] == 0x00 && payload[1] == 0x7F) return payload[2] == 0x01;
  }
  return false;
}

bool ShutdownOfAFullRoom(int members) {
  const uint16_t port = FreePort();
  if (!RoomCreate(port, "bench")) return false;
  Clients clients;
  for (int i = 0; i < members; ++i) {
    clients.push_back(std::make_unique<RoomClient>());
    if (!JoinInCrowd(*clients.back(), port, "m" + std::to_string(i))) return false;
  }
  const auto start = Now();
  RoomShutdown();
  std::printf("shutdown of a room of %d members: %.2f s\n", members, Seconds(start, Now()));
  return true;
}

// Members joining from several threads at once; joined and failed count them as they go.
class JoinStorm {
 public:
  JoinStorm(uint16_t port, int joiners, bool room = true) : mc_joiners(joiners), mc_crowds(kThreads) {
    for (int t = 0; t < kThreads; ++t) {
      mc_threads.emplace_back([this, port, t, room] {
        for (int i = t; i < mc_joiners; i += kThreads) {
          mc_crowds[t].push_back(std::make_unique<RoomClient>());
          if (JoinInCrowd(*mc_crowds[t].back(), port, "j" + std::to_string(i), room)) ++joined; else ++failed;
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
  std::atomic<int> joined{0}, failed{0};

 private:
  static constexpr int kThreads = 8;
  int mc_joiners;
  std::vector<Clients> mc_crowds;
  std::vector<std::thread> mc_threads;
};

// The room is shut down as soon as the last of a storm of joiners is accepted, while the notices of the
// later joins are still on their way to the crowd (each join tells every member); ten rooms one after another.
bool ShutdownDuringAJoinStorm(int joiners, int runs) {
  double worst = 0;
  std::string times;
  for (int run = 0; run < runs; ++run) {
    const uint16_t port = FreePort();
    if (!RoomCreate(port, "bench")) return false;
    JoinStorm storm(port, joiners);
    storm.Wait();
    const auto start = Now();
    RoomShutdown();
    const double seconds = Seconds(start, Now());
    if (storm.failed != 0) return false;
    worst = std::max(worst, seconds);
    char figure[32];
    std::snprintf(figure, sizeof(figure), "%s%.2f", run ? ", " : "", seconds);
    times += figure;
  }
  std::printf("shutdown of a room of %d members right after they joined, %d runs: %s s (longest %.2f s)\n",
              joiners, runs, times.c_str(), worst);
  return true;
}

// Connects count clients, then asks each for the list and waits for the reply: the time for all of them to
// be accepted and served once.
double ServeConnections(uint16_t port, int count) {
  const auto start = Now();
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
  if (!RoomCreate(port, "bench")) return false;
  const double room = ServeConnections(port, count);
  RoomShutdown();
  std::printf("%d connections accepted and served: room server %.2f s, plain thread-per-connection server "
              "%.2f s\n", count, room, plain);
  return room >= 0 && plain >= 0;
}


// A member that reads what reaches it as a game would on a busy machine: now and then it stops for a while.
class HitchingReader {
 public:
  HitchingReader(RoomClient& client, int everyMs, int hitchMs)
      : mc_client(client), mc_everyMs(everyMs), mc_hitchMs(hitchMs), mc_next(GetTickCount() + everyMs) {}
  // One message within waitMs: 2 read, 1 nothing came, 0 the server closed the connection.
  int ReadOne(Bytes& payload, int waitMs) {
    if (static_cast<int32_t>(GetTickCount() - mc_next) >= 0) {
      Sleep(static_cast<DWORD>(mc_hitchMs));
      mc_next = GetTickCount() + static_cast<DWORD>(mc_everyMs);
    }
    if (!mc_client.WaitReadable(waitMs)) return 1;
    if (!mc_client.RecvMessage(payload, 10000)) return 0;
    floods += payload.size() == kFloodSize;
    return 2;
  }

  static constexpr size_t kFloodSize = 30001;
  int floods = 0;

 private:
  RoomClient& mc_client;
  int mc_everyMs, mc_hitchMs;
  DWORD mc_next;
};

// Members A and B relay a mark there and back, one round trip after another, reading everything that
// reaches them through an 8 KB receive buffer (the classic Windows default) but stopping for hitchMs every
// 3 s; member F floods the room with 30 KB relays to all for
// the whole time and reads what it is sent. A round trip fails when the mark is not back within 5 s.
bool HonestRoundTripsUnderAFlood(int seconds, int hitchMs) {
  const uint16_t port = FreePort();
  if (!RoomCreate(port, "bench")) return false;
  RoomClient a, b, f;
  if (!a.Enter(port, "bench", "A", 8192) || !b.Enter(port, "bench", "B", 8192) || !f.Enter(port, "bench", "F")) {
    return false;
  }
  std::atomic<bool> stop{false};
  std::atomic<int> floods{0};
  std::atomic<bool> bCut{false};
  HitchingReader aReader(a, 3000, hitchMs), bReader(b, 3000, hitchMs);
  std::thread flooder([&] {
    const Bytes flood = RoomClient::RelayAll(Cat({0x99}, Bytes(HitchingReader::kFloodSize - 1, 0x42)));
    for (int i = 0; i < 1000000 && !stop && f.SendMsg(flood); ++i) ++floods;
  });
  std::thread floodReader([&] {
    for (Bytes payload; !stop;) {
      if (f.WaitReadable(200) && !f.RecvMessage(payload, 10000)) break;
    }
  });
  std::thread echo([&] {
    Bytes payload;
    for (int got; !stop && (got = bReader.ReadOne(payload, 200)) != 0;) {
      if (got == 2 && payload.size() == 5 && payload[0] == 0x98) {
        payload[0] = 0x97;
        b.SendMsg(RoomClient::RelayTo(a.id, payload));
      }
    }
    bCut = !stop;
  });
  int trips = 0, failed = 0;
  double total = 0, worst = 0;
  bool aCut = false;
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  for (uint32_t mark = 0; !aCut && static_cast<int32_t>(end - GetTickCount()) > 0; ++mark) {
    const auto sent = Now();
    a.SendMsg(RoomClient::RelayTo(b.id, Cat({0x98}, Be32(mark))));
    const Bytes pong = Cat({0x97}, Be32(mark));
    bool back = false;
    Bytes payload;
    while (!back && !aCut && Seconds(sent, Now()) < 5) {
      const int got = aReader.ReadOne(payload, 200);
      aCut = got == 0;
      back = got == 2 && payload == pong;
    }
    ++trips;
    if (!back) {
      ++failed;
      continue;
    }
    const double trip = Seconds(sent, Now());
    total += trip;
    worst = std::max(worst, trip);
  }
  stop = true;
  RoomShutdown();
  for (std::thread* t : {&flooder, &floodReader, &echo}) t->join();
  std::printf("flood of 30 KB relays to all for %d s (%d sent), honest members stopping %d ms every 3 s: %d of %d "
              "round trips failed, %.1f ms average, %.1f ms worst; A got %d and B %d of the flood; the server cut "
              "off %s\n",
              seconds, floods.load(), hitchMs, failed, trips, trips > failed ? total / (trips - failed) * 1e3 : 0.0,
              worst * 1e3, aReader.floods, bReader.floods, aCut && bCut ? "both" : aCut ? "A" : bCut ? "B" : "neither");
  return true;
}

// Hostile peers on sixteen threads for the given time: each connects and, for random bytes, sends seeded
// random chunks until the server closes it or 64 KB have gone; for churn, closes again at once.
class Attack : public HostilePeers {
 public:
  enum Kind { kRandomBytes, kChurn };
  static constexpr uint32_t kSeed = 46;

  Attack(uint16_t port, Kind kind, int seconds)
      : HostilePeers(port, 16, kSeed, seconds, [kind](RawSocket& peer, NRandom& random, uint32_t) {
          if (kind == kRandomBytes) prvSendRandom(peer, random);
          peer.Abort();
        }) {}

 private:
  static void prvSendRandom(RawSocket& peer, NRandom& random) {
    u_long nonBlocking = 1;
    ioctlsocket(peer.Handle(), FIONBIO, &nonBlocking);
    char chunk[1024];
    for (int sent = 0; sent < 64 * 1024; sent += sizeof(chunk)) {
      for (char& byte : chunk) byte = static_cast<char>(random.Next() >> 7);
      if (send(peer.Handle(), chunk, sizeof(chunk), 0) != static_cast<int>(sizeof(chunk))) {
        // Full or closed: a closed connection says so to a read.
        char scratch[256];
        if (!peer.WaitReadable(20) || recv(peer.Handle(), scratch, sizeof(scratch), 0) <= 0) return;
      }
    }
  }
};

// A fresh client's wait for its first reply, in two parts: until its connection was made (a connection
// the server's queue has no room for waits out the system's retries of its opening), and from then until
// the reply to its list request came (the accept pass, the start of its service and the answer).
struct FirstReply {
  double connect = -1;
  double reply = -1;
  bool Answered() const { return reply >= 0; }
  double Total() const { return connect + reply; }
};

// A fresh client connects and asks for the member list; the reply stays unanswered after waitMs.
FirstReply AskFirstReply(uint16_t port, int waitMs) {
  FirstReply times;
  const auto start = Now();
  RoomClient client;
  if (!client.Connect(port)) return times;
  const auto connected = Now();
  times.connect = Seconds(start, connected);
  if (client.SendMsg({0x54, 0x00}) && !client.Next(waitMs).empty()) times.reply = Seconds(connected, Now());
  return times;
}

// While the attack runs, a fresh client every second times its first reply; afterwards, fresh clients until
// one is answered within 1 s tell how long the server took to catch up.
void FirstRepliesUnderAttack(const char* server, uint16_t port, Attack::Kind kind, int seconds) {
  constexpr int kWaitMs = 30000;
  Attack attack(port, kind, seconds);
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  std::string times;
  double worst = 0, worstConnect = 0, worstAfter = 0;
  while (static_cast<int32_t>(end - GetTickCount()) > 0) {
    const DWORD probe = GetTickCount();
    const FirstReply reply = AskFirstReply(port, kWaitMs);
    worst = reply.Answered() ? std::max(worst, reply.Total()) : kWaitMs / 1e3;
    worstConnect = std::max(worstConnect, reply.connect);
    worstAfter = std::max(worstAfter, reply.reply);
    char figure[32];
    std::snprintf(figure, sizeof(figure), reply.Answered() ? " %.2f" : " -", reply.Total());
    times += figure;
    const int32_t rest = static_cast<int32_t>(probe + 1000 - GetTickCount());
    if (rest > 0) Sleep(static_cast<DWORD>(rest));
  }
  attack.Wait();
  const auto over = Now();
  for (int i = 0; i < 60; ++i) {
    const FirstReply reply = AskFirstReply(port, kWaitMs);
    if (reply.Answered() && reply.Total() < 1) break;
  }
  std::printf("%s under %s for %d s (%d connections, %d of them opened after 0.9 s or more, seed %u): first "
              "replies%s s (longest %.2f s: connecting %.2f s at most, the reply after it %.2f s at most); "
              "answered within 1 s again %.1f s after the attack\n",
              server, kind == Attack::kRandomBytes ? "random bytes" : "churn", seconds, attack.connections.load(),
              attack.retried.load(), Attack::kSeed, times.c_str(), worst, worstConnect, worstAfter,
              Seconds(over, Now()));
}

bool FirstRepliesUnderAttacks(int seconds) {
  for (Attack::Kind kind : {Attack::kRandomBytes, Attack::kChurn}) {
    const uint16_t port = FreePort();
    if (!RoomCreate(port, "bench")) return false;
    FirstRepliesUnderAttack("room server", port, kind, seconds);
    RoomShutdown();
    PlainServer plain;
    FirstRepliesUnderAttack("plain server", plain.Port(), kind, seconds);
  }
  return true;
}

// The room server or the reference, for one run.
class ServerUnderTest {
 public:
  explicit ServerUnderTest(bool room) : mc_room(room) {
    if (room) {
      mc_port = FreePort();
      mc_up = RoomCreate(mc_port, "bench");
    } else {
      mc_plain = std::make_unique<PlainServer>();
      mc_port = mc_plain->Port();
      mc_up = true;
    }
  }
  ~ServerUnderTest() { Shutdown(); }
  bool Up() const { return mc_up; }
  uint16_t Port() const { return mc_port; }
  bool Room() const { return mc_room; }
  // The time the server takes to stop (s).
  double Shutdown() {
    const auto start = Now();
    if (mc_room && mc_up) RoomShutdown();
    mc_plain.reset();
    mc_up = false;
    return Seconds(start, Now());
  }

 private:
  bool mc_room;
  bool mc_up = false;
  uint16_t mc_port = 0;
  std::unique_ptr<PlainServer> mc_plain;
};

constexpr int kFloodSeconds = 20;
constexpr int kAfterFloodSeconds = 10;
constexpr int kFloodBeforeShutdownSeconds = 8;

// One run of the random-bytes flood: the honest pair's round trips and fresh clients during it, fresh clients
// for a while after it, then a second flood and the shutdown right after it.
bool RandomFloodRun(bool room, uint32_t seed, Figures& figures) {
  ServerUnderTest server(room);
  HonestPair pair;
  if (!server.Up() || !(room ? pair.EnterRoom(server.Port()) : pair.EnterReference(server.Port()))) return false;
  pair.Start();
  int connections = 0;
  {
    RandomFlood flood(server.Port(), seed, kFloodSeconds);
    AskFreshClients(server.Port(), room, GetTickCount() + kFloodSeconds * 1000, "during the flood", figures);
    flood.Wait();
    connections = flood.connections;
  }
  AddRoundTrips(pair, figures);
  AskFreshClients(server.Port(), room, GetTickCount() + kAfterFloodSeconds * 1000, "after it", figures);
  {
    RandomFlood flood(server.Port(), seed + 1000, kFloodBeforeShutdownSeconds);
    flood.Wait();
  }
  figures.emplace_back("shutdown right after a flood (s)", server.Shutdown());
  figures.emplace_back("hostile connections in the first flood", connections);
  return true;
}

bool RandomFloods() {
  std::vector<Figures> room(3), reference(3);
  for (int run = 0; run < 3; ++run) {
    if (!RandomFloodRun(true, 54 + run, room[run]) || !RandomFloodRun(false, 54 + run, reference[run])) return false;
  }
  char title[160];
  std::snprintf(title, sizeof(title), "random-bytes flood: %d peers for %d s, seeds 54 to 56 (then %d s after it, and "
                "a flood of %d s before the shutdown)", RandomFlood::kPeers, kFloodSeconds, kAfterFloodSeconds,
                kFloodBeforeShutdownSeconds);
  PrintFigures(title, {{"room server", room}, {"thread-per-connection reference", reference}});
  return true;
}

// One run of a join burst: the honest pair's round trips while joiners come in at once (on the reference,
// clients that connect and send one request each).
bool JoinBurstRun(bool room, int joiners, Figures& figures) {
  ServerUnderTest server(room);
  HonestPair pair;
  if (!server.Up() || !(room ? pair.EnterRoom(server.Port()) : pair.EnterReference(server.Port()))) return false;
  pair.Start();
  const auto start = Now();
  JoinStorm storm(server.Port(), joiners, room);
  storm.Wait();
  figures.emplace_back("time until every joiner was answered (s)", Seconds(start, Now()));
  AddRoundTrips(pair, figures);
  figures.emplace_back("joiners not answered", storm.failed);
  return true;
}

bool JoinBursts(int joiners) {
  std::vector<Figures> room(3), reference(3);
  for (int run = 0; run < 3; ++run) {
    if (!JoinBurstRun(true, joiners, room[run]) || !JoinBurstRun(false, joiners, reference[run])) return false;
  }
  char title[96];
  std::snprintf(title, sizeof(title), "join burst of %d", joiners);
  PrintFigures(title, {{"room server", room}, {"thread-per-connection reference", reference}});
  return true;
}

// One run of a room with a member T that takes 4 KB every periodMs through a 4 KB receive buffer, so that it
// is never silent for long but takes a 30 KB relay in only over seconds, and a member R that reads as steadily
// through as small a buffer, 4 KB every 10 ms: A pipelines 16 relays of 30 KB to all, B reads at full speed,
// and C joins as soon as the first relay has reached B.
bool TrickleRun(int periodMs, Figures& figures) {
  const uint16_t port = FreePort();
  if (!RoomCreate(port, "bench")) return false;
  RoomClient a, b, t, r, c;
  if (!a.Enter(port, "bench", "A") || !b.Enter(port, "bench", "B") || !t.Enter(port, "bench", "T", 4096) ||
      !r.Enter(port, "bench", "R", 4096)) {
    return false;
  }
  // The notices of the later members.
  for (RoomClient* member : {&a, &a, &b, &b, &t}) {
    if (member->Next().empty()) return false;
  }
  constexpr int kRelays = 16;
  const auto relay = [](int i) { return Cat({0x99, static_cast<uint8_t>(i)}, Bytes(30000, 0x42)); };
  Bytes wire;
  for (int i = 0; i < kRelays; ++i) wire = Cat(wire, Frame(RoomClient::RelayAll(relay(i))));
  PacedReader trickle(t, 4096, periodMs), steady(r, 4096, 10);
  const auto start = Now();
  std::thread sender([&] { a.SendRaw(wire); });
  std::thread own([&] {
    for (Bytes payload; a.RecvMessage(payload, 60000) && payload != relay(kRelays - 1);) {
    }
  });
  double join = -1, atB = -1, atR = -1;
  size_t atT = 0;
  int relaysAtB = 0;
  Bytes payload;
  if (b.RecvMessage(payload, 60000)) {
    relaysAtB = 1;
    const auto joining = Now();
    if (c.Enter(port, "bench", "C")) join = Seconds(joining, Now());
    while (relaysAtB < kRelays && b.RecvMessage(payload, 60000)) relaysAtB += payload[0] == 0x99;
    if (relaysAtB == kRelays) atB = Seconds(start, Now());
    atT = trickle.Count();
    // Its relays and C's notice.
    if (steady.WaitFor(kRelays + 1, 60000)) atR = Seconds(start, Now());
  }
  sender.join();
  own.join();
  RoomShutdown();
  figures.emplace_back("every relay at B (s)", atB);
  figures.emplace_back("every relay and C's notice at R (s)", atR);
  figures.emplace_back("C's join (s)", join);
  figures.emplace_back("messages T had taken whole by then", static_cast<double>(atT));
  return true;
}

bool Trickles() {
  for (int periodMs : {300, 800}) {
    std::vector<Figures> room(3);
    for (Figures& run : room) {
      if (!TrickleRun(periodMs, run)) return false;
    }
    char title[128];
    std::snprintf(title, sizeof(title), "16 relays of 30 KB to all, a member taking 4 KB every %d ms", periodMs);
    PrintFigures(title, {{"room server", room}});
  }
  return true;
}

bool Wanted(int argc, char** argv, const char* name) {
  if (argc < 2) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return true;
  }
  return false;
}

bool RunRooms() {
  for (int clients : {2, 16, 64}) {
    // About the same number of deliveries in every room.
    if (!RunRoom(clients, std::max(50, 4000 / clients), 200)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Each figure shows as soon as it is measured, also when the run is ended early.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::vector<char*> names = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--beside") != 0) {
      names.push_back(argv[i]);
    } else if (i + 1 == argc || !LoadLibraryBeside(argv[++i])) {
      std::printf("--beside needs name=path of a room server library that loads\n");
      return 2;
    }
  }
  struct Case {
    const char* name;
    bool (*run)();
  };
  const Case cases[] = {
      {"rooms", RunRooms},
      {"shutdown", [] { return ShutdownOfAFullRoom(400) && ShutdownDuringAJoinStorm(400, 10); }},
      {"burst", [] { return JoinBursts(400); }},
      {"accept", [] { return AcceptLikeThePlainServer(1000); }},
      {"flood", [] { return HonestRoundTripsUnderAFlood(10, 0) && HonestRoundTripsUnderAFlood(10, 1500); }},
      {"attack", [] { return FirstRepliesUnderAttacks(20); }},
      {"hostile", RandomFloods},
      {"trickle", Trickles},
  };
  for (const Case& c : cases) {
    if (!Wanted(static_cast<int>(names.size()), names.data(), c.name)) continue;
    for (const RoomLibrary& library : g_libraries) {
      g_room = &library;
      if (g_libraries.size() > 1) std::printf("[%s] %s\n", library.name.c_str(), c.name);
      const bool ran = c.run();
      g_room = &g_libraries.front();
      if (!ran) {
        std::printf("%s: a room could not be set up or a client failed\n", c.name);
        for (const RoomLibrary& any : g_libraries) any.shutdown();
        return 1;
      }
    }
  }
  return 0;
}
