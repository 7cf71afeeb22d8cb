// Benchmark of the room server on the loopback address (a program, not a test): messages relayed per
// second and the round-trip time of a relay there and back, with 2, 16 and 64 clients in the room; the
// shutdown time of a room of 400 members, settled and (ten times) while its join notices still go out; the
// honest round trips while 400 clients join at once (burst); the time to accept and serve 1000 connections;
// the round trips of two honest members while a third floods the room; a fresh client's wait for its first
// reply while hostile peers flood the server with random bytes or with connections that come and go (attack);
// and, under the random-bytes flood of four shapes (hostile), a fresh client's first reply and join during and
// after it, the honest round trips and the shutdown right after it; how long 16 large relays to all and a
// join take while one member takes a trickle (trickle); and, under floods whose peers close as soon as the
// server does (raw noise for 20 s, the four shapes mixed for 12 s), the honest round trips, a fresh client's
// first reply and join and the stop right after it (closing). The accept, attack, burst and hostile figures are
// measured beside a plain thread-per-connection server in this process; burst, hostile, trickle and closing
// come in three runs each. Other builds of the library are measured beside this one with --beside name=path
// (a QvGServer.dll of its own, as a Windows path), each case on every build in turn, closing run by run. Run
// it on a Wine bench of its own, which no test run stops (pinned to two cores as the figures are meant):
// taskset -c 0,1 tools/wine-bench start build/win64/perf, then QV_BENCH_DIR=build/win64/perf taskset -c 0,1
// tools/wine-run build/win64/tests/net_bench.exe [case ...] [--beside name=path ...], where a case is one of
// rooms, shutdown, burst, accept, flood, attack, hostile, trickle, closing (all when none is named).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "Base/NRandom.h"
#include "QvGServer.h"
#include "RoomClient.h"

namespace {

WinsockScope g_winsock;

// A room server library the cases run against: the one this program links, or another build of it loaded by
// path, so that builds are measured side by side in one run on one machine.
struct RoomLibrary {
  std::string name;
  bool (*create)(unsigned short, const char*);
  void (*shutdown)();
};
std::vector<RoomLibrary> g_libraries = {{"this build", QVGS_Create, QVGS_Shutdown}};
const RoomLibrary* g_room = &g_libraries.front();

bool RoomCreate(uint16_t port, const char* key) { return g_room->create(port, key); }
void RoomShutdown() { g_room->shutdown(); }

// Loads another build of the library from "name=path" by its exports' names (as the x86_64 compiler gives
// them); false when it cannot be loaded.
bool LoadLibraryBeside(const std::string& named) {
  const size_t equals = named.find('=');
  if (equals == std::string::npos) return false;
  const HMODULE module = LoadLibraryA(named.substr(equals + 1).c_str());
  if (!module) return false;
  const auto create = reinterpret_cast<bool (*)(unsigned short, const char*)>(
      reinterpret_cast<void*>(GetProcAddress(module, "_Z11QVGS_CreatetPKc")));
  const auto shutdown =
      reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "_Z13QVGS_Shutdownv")));
  // A second load of the linked library itself would measure nothing beside it.
  if (!create || !shutdown || create == QVGS_Create) return false;
  g_libraries.push_back({named.substr(0, equals), create, shutdown});
  g_room = &g_libraries.front();
  return true;
}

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
  const LARGE_INTEGER start = Now();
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
    const LARGE_INTEGER start = Now();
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
    const LARGE_INTEGER sent = Now();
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

// Peers on threads of their own until the given time is up: each connects again and again, hands every
// connection to visit (which closes it) and counts it.
class HostilePeers {
 public:
  using Visit = std::function<void(RawSocket& peer, NRandom& random, DWORD end)>;

  // Peer t draws from NRandom(firstSeed + t).
  HostilePeers(uint16_t port, int peers, uint32_t firstSeed, int seconds, Visit visit) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    for (int t = 0; t < peers; ++t) {
      mc_threads.emplace_back([this, port, end, firstSeed, t, visit] {
        NRandom random(firstSeed + static_cast<uint32_t>(t));
        while (static_cast<int32_t>(end - GetTickCount()) > 0) {
          RawSocket peer;
          const DWORD opening = GetTickCount();
          if (!peer.Connect(port)) continue;
          ++connections;
          if (GetTickCount() - opening >= kRetryMs) ++retried;
          visit(peer, random, end);
        }
      });
    }
  }
  ~HostilePeers() { Wait(); }
  void Wait() {
    for (auto& thread : mc_threads) thread.join();
    mc_threads.clear();
  }

  std::atomic<int> connections{0};
  // Openings that took as long as the system's retry of one turned away by a full queue.
  std::atomic<int> retried{0};

 private:
  // The system retries an opening that found the queue full after a second at the earliest.
  static constexpr DWORD kRetryMs = 900;

  std::vector<std::thread> mc_threads;
};

// Hostile peers on sixteen threads for the given time: each connects and, for random bytes, sends seeded
// random chunks until the server closes it or 64 KB have gone; for churn, closes again at once.
class Attack : public HostilePeers {
 public:
  enum Kind { kRandomBytes, kChurn };
  static constexpr uint32_t kSeed = 46;

  Attack(uint16_t port, Kind kind, int seconds)
      : HostilePeers(port, 16, kSeed, seconds, [kind](RawSocket& peer, NRandom& random, DWORD) {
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
  const LARGE_INTEGER start = Now();
  RoomClient client;
  if (!client.Connect(port)) return times;
  const LARGE_INTEGER connected = Now();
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
  const LARGE_INTEGER over = Now();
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

// Round trips of an honest pair while something else goes on: B sends back every mark A sends it, and A
// times each mark until it is back. On the room server the mark is relayed A to B and back; on the
// reference, which relays nothing, a request is answered by the server itself.
class HonestPair {
 public:
  // The room server: A and B join port's room.
  bool EnterRoom(uint16_t port) {
    mc_room = true;
    return mc_a.Enter(port, "bench", "honest A") && mc_b.Enter(port, "bench", "honest B");
  }
  bool EnterReference(uint16_t port) { return mc_a.Connect(port); }

  void Start() {
    if (mc_room) mc_echo = std::thread([this] { prvEcho(); });
    mc_timer = std::thread([this] { prvTime(); });
  }
  // Stops and returns the round trips (s); failed counts the marks not back within 5 s.
  std::vector<double> Stop(int& failed) {
    mc_stop = true;
    for (std::thread* t : {&mc_timer, &mc_echo}) {
      if (t->joinable()) t->join();
    }
    failed = mc_failed;
    return mc_trips;
  }

 private:
  static constexpr uint8_t kPing = 0x98, kPong = 0x97;
  static constexpr uint32_t kMagic = 0x51764D6B;

  Bytes prvMark(uint8_t kind, uint32_t mark) const { return Cat(Cat({kind}, Be32(kMagic)), Be32(mark)); }

  void prvEcho() {
    for (Bytes payload; !mc_stop;) {
      if (!mc_b.WaitReadable(100)) continue;
      if (!mc_b.RecvMessage(payload, 5000)) return;
      if (payload.size() == 9 && payload[0] == kPing && Bytes(payload.begin() + 1, payload.begin() + 5) == Be32(kMagic)) {
        payload[0] = kPong;
        mc_b.SendMsg(RoomClient::RelayTo(mc_a.id, payload));
      }
    }
  }

  void prvTime() {
    for (uint32_t mark = 0; !mc_stop; ++mark) {
      const LARGE_INTEGER sent = Now();
      const Bytes pong = prvMark(kPong, mark);
      if (!mc_a.SendMsg(mc_room ? RoomClient::RelayTo(mc_b.id, prvMark(kPing, mark)) : Bytes{0x54, 0x00})) return;
      bool back = false;
      Bytes payload;
      while (!back && Seconds(sent, Now()) < 5) {
        if (!mc_a.WaitReadable(100)) continue;
        if (!mc_a.RecvMessage(payload, 5000)) return;
        back = mc_room ? payload == pong : !payload.empty();
      }
      if (back) {
        mc_trips.push_back(Seconds(sent, Now()));
      } else {
        ++mc_failed;
      }
      Sleep(20);
    }
  }

  RoomClient mc_a, mc_b;
  bool mc_room = false;
  std::atomic<bool> mc_stop{false};
  std::thread mc_timer, mc_echo;
  std::vector<double> mc_trips;
  int mc_failed = 0;
};

// The peers of the random-bytes floods: each repeats connecting, sending 1 to 200 writes as fast as it can,
// reading what comes without waiting after each, and closing. It writes four shapes: raw noise of 1 to 4096
// bytes; framed messages of 1 to 3000 random bytes; framed messages that begin with a real request code
// followed by 0 to 200 random bytes; a random two-byte length followed by 0 to 63 bytes. A connection keeps
// one shape picked at random, or picks one for every write (so that replies the server owes it may still wait
// when a later write cannot be framed), or writes only raw noise.
class RandomFlood : public HostilePeers {
 public:
  static constexpr int kPeers = 8;
  enum Kind { kShapePerConnection, kShapePerWrite, kNoise };

  // closing: a peer closes as soon as a read finds the connection closed, as a client would, and connects
  // again; otherwise it writes on until a write fails.
  RandomFlood(uint16_t port, uint32_t seed, int seconds, Kind kind = kShapePerConnection, bool closing = false)
      : HostilePeers(port, kPeers, seed * 131, seconds,
                     [kind, closing](RawSocket& peer, NRandom& random, DWORD end) {
                       prvSend(peer, random, end, kind, closing);
                       peer.Close();
                     }) {}

 private:
  static uint32_t Draw(NRandom& random, uint32_t from, uint32_t to) { return from + (random.Next() >> 4) % (to - from + 1); }
  static Bytes Noise(NRandom& random, uint32_t count) {
    Bytes bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random.Next() >> 11);
    return bytes;
  }

  static Bytes Write(int shape, NRandom& random) {
    static const uint8_t kCodes[] = {0x01, 0x50, 0x54, 0x7F, 0x7E};
    switch (shape) {
      case 0:
        return Noise(random, Draw(random, 1, 4096));
      case 1:
        return Frame(Noise(random, Draw(random, 1, 3000)));
      case 2:
        return Frame(Cat({kCodes[Draw(random, 0, 4)]}, Noise(random, Draw(random, 0, 200))));
      default:
        return Noise(random, 2 + Draw(random, 0, 63));
    }
  }

  // Reads what has come without waiting; whether the connection was found closed.
  static bool prvReadFindsClosed(SOCKET socket) {
    char scratch[4096];
    for (;;) {
      const int n = recv(socket, scratch, sizeof(scratch), 0);
      if (n <= 0) return n == 0 || WSAGetLastError() != WSAEWOULDBLOCK;
    }
  }

  static void prvSend(RawSocket& peer, NRandom& random, DWORD end, Kind kind, bool closing) {
    u_long nonBlocking = 1;
    ioctlsocket(peer.Handle(), FIONBIO, &nonBlocking);
    const int shape = kind == kShapePerConnection ? static_cast<int>(Draw(random, 0, 3)) : 0;
    const uint32_t writes = Draw(random, 1, 200);
    for (uint32_t i = 0; i < writes && static_cast<int32_t>(end - GetTickCount()) > 0; ++i) {
      const Bytes bytes = Write(kind == kShapePerWrite ? static_cast<int>(Draw(random, 0, 3)) : shape, random);
      for (size_t at = 0; at < bytes.size();) {
        const int n = send(peer.Handle(), reinterpret_cast<const char*>(bytes.data() + at),
                           static_cast<int>(bytes.size() - at), 0);
        if (n > 0) {
          at += static_cast<size_t>(n);
          continue;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK) return;
        // The server reads no more of it for now: given a moment, then given up.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(peer.Handle(), &set);
        timeval wait = {0, 200000};
        if (select(0, nullptr, &set, nullptr, &wait) != 1) return;
      }
      if (prvReadFindsClosed(peer.Handle()) && closing) return;
    }
  }
};

// A fresh client's first reply (to a list request) and then its join, both timed from its connecting.
struct FreshClient {
  double reply = -1;
  double join = -1;
};

FreshClient AskAsFreshClient(uint16_t port, bool room, int number) {
  FreshClient times;
  const LARGE_INTEGER start = Now();
  RoomClient client;
  if (!client.Connect(port) || !client.SendMsg({0x54, 0x00}) || client.Next(20000).empty()) return times;
  times.reply = Seconds(start, Now());
  const std::string name = "fresh" + std::to_string(number);
  if (!client.SendMsg(JoinPayload("bench", name.c_str()))) return times;
  for (Bytes payload; client.RecvMessage(payload, 20000);) {
    // The reference answers anything; the room server's acceptance is picked out of the notices.
    if (!room || (payload.size() >= 3 && payload[0] == 0x00 && payload[1] == 0x7F && payload[2] == 0x01)) {
      times.join = Seconds(start, Now());
      break;
    }
  }
  return times;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// Figures of one run, each named; a figure below 0 was not measured (or never came).
using Figures = std::vector<std::pair<std::string, double>>;

// Fresh clients, one a second until end, each tried once; a client never answered counts as 20 s.
void AskFreshClients(uint16_t port, bool room, DWORD end, const char* when, Figures& figures) {
  std::vector<double> replies, joins;
  static int number = 0;
  while (static_cast<int32_t>(end - GetTickCount()) > 0) {
    const DWORD probe = GetTickCount();
    const FreshClient times = AskAsFreshClient(port, room, number++);
    replies.push_back(times.reply < 0 ? 20 : times.reply);
    joins.push_back(times.join < 0 ? 20 : times.join);
    const int32_t rest = static_cast<int32_t>(probe + 1000 - GetTickCount());
    if (rest > 0) Sleep(static_cast<DWORD>(rest));
  }
  figures.emplace_back(std::string("fresh client's first reply ") + when + ", median (s)", Median(replies));
  figures.emplace_back(std::string("fresh client's first reply ") + when + ", worst (s)", Worst(replies));
  figures.emplace_back(std::string("fresh client's join ") + when + ", median (s)", Median(joins));
  figures.emplace_back(std::string("fresh client's join ") + when + ", worst (s)", Worst(joins));
}

void AddRoundTrips(HonestPair& pair, Figures& figures) {
  int failed = 0;
  const std::vector<double> trips = pair.Stop(failed);
  figures.emplace_back("honest round trip, median (ms)", Median(trips) * 1e3);
  figures.emplace_back("honest round trip, worst (ms)", Worst(trips) * 1e3);
  figures.emplace_back("honest round trips not back within 5 s", failed);
}

// The runs of one server, or of one build of it, printed beside the others.
struct Column {
  std::string name;
  std::vector<Figures> runs;
};

// Figures one a line, every run of every column side by side; a figure a run lacks or did not measure (below 0)
// shows as "-".
void PrintFigures(const char* title, const std::vector<Column>& columns) {
  // Each column as wide as its runs' figures (8 characters each) or its title, whichever is wider.
  const auto pad = [](std::string text, size_t width) {
    return text.append(width > text.size() ? width - text.size() : 0, ' ');
  };
  std::string header = "  " + pad("figure", 52);
  std::vector<size_t> widths;
  for (const Column& column : columns) {
    const std::string label = " " + column.name + " (" + std::to_string(column.runs.size()) + " runs)";
    widths.push_back(std::max(label.size(), 8 * column.runs.size()));
    header += pad(label, widths.back()) + "    ";
  }
  std::printf("%s\n%s\n", title, header.c_str());
  for (const auto& row : columns.front().runs.front()) {
    std::string line = "  " + pad(row.first, 52);
    for (size_t c = 0; c < columns.size(); ++c) {
      std::string cells;
      for (const Figures& run : columns[c].runs) {
        const auto found = std::find_if(run.begin(), run.end(), [&](const auto& f) { return f.first == row.first; });
        char figure[16];
        if (found == run.end() || found->second < 0) {
          std::snprintf(figure, sizeof(figure), " %7s", "-");
        } else {
          std::snprintf(figure, sizeof(figure), " %7.3f", found->second);
        }
        cells += figure;
      }
      line += pad(cells, widths[c]) + "    ";
    }
    std::printf("%s\n", line.c_str());
  }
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
    const LARGE_INTEGER start = Now();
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

// One run of a flood whose peers close as soon as the server does, on the library in use: the honest pair's
// round trips and a fresh client a second during it, and the stop right after it.
bool ClosingFloodRun(RandomFlood::Kind kind, int seconds, uint32_t seed, Figures& figures) {
  ServerUnderTest server(true);
  HonestPair pair;
  if (!server.Up() || !pair.EnterRoom(server.Port())) return false;
  pair.Start();
  RandomFlood flood(server.Port(), seed, seconds, kind, true);
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  AskFreshClients(server.Port(), true, end, "during the flood", figures);
  flood.Wait();
  const double stop = server.Shutdown();
  // A round trip the stop cut short is not counted.
  AddRoundTrips(pair, figures);
  figures.emplace_back("stop right after the flood (s)", stop);
  figures.emplace_back("flood connections", flood.connections);
  return true;
}

// The floods of peers that close as soon as the server does, each run on every library in turn: raw noise for
// 20 s, and the four shapes mixed in every connection for 12 s.
bool ClosingFloods() {
  constexpr int kRuns = 3;
  struct Flood {
    const char* what;
    RandomFlood::Kind kind;
    int seconds;
  };
  const Flood floods[] = {{"raw noise", RandomFlood::kNoise, 20},
                          {"the four shapes mixed", RandomFlood::kShapePerWrite, 12}};
  for (const Flood& flood : floods) {
    std::vector<Column> columns;
    for (const RoomLibrary& library : g_libraries) columns.push_back({library.name, std::vector<Figures>(kRuns)});
    for (int run = 0; run < kRuns; ++run) {
      for (size_t i = 0; i < g_libraries.size(); ++i) {
        g_room = &g_libraries[i];
        const uint32_t seed = 70 + static_cast<uint32_t>(run);
        const bool ran = ClosingFloodRun(flood.kind, flood.seconds, seed, columns[i].runs[run]);
        g_room = &g_libraries.front();
        if (!ran) return false;
      }
    }
    char title[160];
    std::snprintf(title, sizeof(title), "%s from %d peers that close as soon as the server does, for %d s, seeds 70 "
                  "to %d", flood.what, RandomFlood::kPeers, flood.seconds, 70 + kRuns - 1);
    PrintFigures(title, columns);
  }
  return true;
}

// One run of a join burst: the honest pair's round trips while joiners come in at once (on the reference,
// clients that connect and send one request each).
bool JoinBurstRun(bool room, int joiners, Figures& figures) {
  ServerUnderTest server(room);
  HonestPair pair;
  if (!server.Up() || !(room ? pair.EnterRoom(server.Port()) : pair.EnterReference(server.Port()))) return false;
  pair.Start();
  const LARGE_INTEGER start = Now();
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
  const LARGE_INTEGER start = Now();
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
    const LARGE_INTEGER joining = Now();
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
    bool sideBySide;  // it runs every library itself, run by run
  };
  const Case cases[] = {
      {"rooms", RunRooms, false},
      {"shutdown", [] { return ShutdownOfAFullRoom(400) && ShutdownDuringAJoinStorm(400, 10); }, false},
      {"burst", [] { return JoinBursts(400); }, false},
      {"accept", [] { return AcceptLikeThePlainServer(1000); }, false},
      {"flood", [] { return HonestRoundTripsUnderAFlood(10, 0) && HonestRoundTripsUnderAFlood(10, 1500); }, false},
      {"attack", [] { return FirstRepliesUnderAttacks(20); }, false},
      {"hostile", RandomFloods, false},
      {"trickle", Trickles, false},
      {"closing", ClosingFloods, true},
  };
  for (const Case& c : cases) {
    if (!Wanted(static_cast<int>(names.size()), names.data(), c.name)) continue;
    for (const RoomLibrary& library : g_libraries) {
      if (c.sideBySide && &library != &g_libraries.front()) break;
      g_room = &library;
      if (g_libraries.size() > 1 && !c.sideBySide) std::printf("[%s] %s\n", library.name.c_str(), c.name);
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
