#pragma once
// The room server benchmarks' peers: hostile peers that connect again and again, the random-bytes floods, an
// honest pair timing round trips and fresh clients timing their first reply and join. The Windows benchmark runs
// them inside the server's process; the native one runs the same peers outside it, on the system's own sockets.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Base/NRandom.h"
#include "BenchFigures.h"
#include "RoomClient.h"

// A number from `from` to `to` drawn from random.
inline uint32_t Draw(NRandom& random, uint32_t from, uint32_t to) { return from + (random.Next() >> 4) % (to - from + 1); }

// Peers on threads of their own until the given time is up: each connects again and again, hands every
// connection to visit (which closes it) and counts it.
class HostilePeers {
 public:
  using Visit = std::function<void(RawSocket& peer, NRandom& random, uint32_t end)>;

  // Peer t draws from NRandom(firstSeed + t).
  HostilePeers(uint16_t port, int peers, uint32_t firstSeed, int seconds, Visit visit) {
    const uint32_t end = TickMs() + static_cast<uint32_t>(seconds) * 1000;
    for (int t = 0; t < peers; ++t) {
      mc_threads.emplace_back([this, port, end, firstSeed, t, visit] {
        NRandom random(firstSeed + static_cast<uint32_t>(t));
        while (static_cast<int32_t>(end - TickMs()) > 0) {
          RawSocket peer;
          const uint32_t opening = TickMs();
          if (!peer.Connect(port)) continue;
          ++connections;
          if (TickMs() - opening >= kRetryMs) ++retried;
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
  static constexpr uint32_t kRetryMs = 900;

  std::vector<std::thread> mc_threads;
};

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
      const auto sent = Now();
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
      SleepMs(20);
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
                     [kind, closing](RawSocket& peer, NRandom& random, uint32_t end) {
                       prvSend(peer, random, end, kind, closing);
                       peer.Close();
                     }) {}

 private:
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
      const int n = static_cast<int>(recv(socket, scratch, sizeof(scratch), 0));
      if (n <= 0) return n == 0 || !LastWouldBlock();
    }
  }

  static void prvSend(RawSocket& peer, NRandom& random, uint32_t end, Kind kind, bool closing) {
    SetNonBlocking(peer.Handle());
    const int shape = kind == kShapePerConnection ? static_cast<int>(Draw(random, 0, 3)) : 0;
    const uint32_t writes = Draw(random, 1, 200);
    for (uint32_t i = 0; i < writes && static_cast<int32_t>(end - TickMs()) > 0; ++i) {
      const Bytes bytes = Write(kind == kShapePerWrite ? static_cast<int>(Draw(random, 0, 3)) : shape, random);
      for (size_t at = 0; at < bytes.size();) {
        const int n = static_cast<int>(send(peer.Handle(), reinterpret_cast<const char*>(bytes.data() + at),
                                            static_cast<int>(bytes.size() - at), 0));
        if (n > 0) {
          at += static_cast<size_t>(n);
          continue;
        }
        if (!LastWouldBlock()) return;
        // The server reads no more of it for now: given a moment, then given up.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(peer.Handle(), &set);
        timeval wait = {0, 200000};
        if (select(static_cast<int>(peer.Handle()) + 1, nullptr, &set, nullptr, &wait) != 1) return;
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

inline FreshClient AskAsFreshClient(uint16_t port, bool room, int number) {
  FreshClient times;
  const auto start = Now();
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

// Fresh clients, one every 0.5 to 1.5 s (drawn from a fixed seed) until end (a TickMs() time), each tried once;
// a client never answered counts as 20 s. A join that took over 1 s is the sign of an opening that a full listen
// queue turned away and the system tried again. A flood of peers that reconnect as fast as the system lets them
// fills the queue about once a second, as their turned-away openings are tried again: clients exactly a second
// apart would meet it at one phase of that cycle, run after run, and their count would tell builds apart by luck.
inline void AskFreshClients(uint16_t port, bool room, uint32_t end, const char* when, Figures& figures) {
  std::vector<double> replies, joins;
  static int number = 0;
  NRandom spacing(7);
  while (static_cast<int32_t>(end - TickMs()) > 0) {
    const uint32_t probe = TickMs();
    const FreshClient times = AskAsFreshClient(port, room, number++);
    replies.push_back(times.reply < 0 ? 20 : times.reply);
    joins.push_back(times.join < 0 ? 20 : times.join);
    const int32_t rest = static_cast<int32_t>(probe + Draw(spacing, 500, 1500) - TickMs());
    if (rest > 0) SleepMs(static_cast<uint32_t>(rest));
  }
  figures.emplace_back(std::string("fresh client's first reply ") + when + ", median (s)", Median(replies));
  figures.emplace_back(std::string("fresh client's first reply ") + when + ", worst (s)", Worst(replies));
  figures.emplace_back(std::string("fresh client's join ") + when + ", median (s)", Median(joins));
  figures.emplace_back(std::string("fresh client's join ") + when + ", worst (s)", Worst(joins));
  figures.emplace_back(std::string("fresh client's joins over 1 s ") + when,
                       static_cast<double>(std::count_if(joins.begin(), joins.end(), [](double s) { return s > 1; })));
}

inline void AddRoundTrips(HonestPair& pair, Figures& figures) {
  int failed = 0;
  const std::vector<double> trips = pair.Stop(failed);
  figures.emplace_back("honest round trip, median (ms)", Median(trips) * 1e3);
  figures.emplace_back("honest round trip, worst (ms)", Worst(trips) * 1e3);
  figures.emplace_back("honest round trips not back within 5 s", failed);
}
