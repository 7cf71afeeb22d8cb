#pragma once
// A raw client of the room server for the tests: joins, reads the server's messages and checks their bytes.
#include <atomic>
#include <mutex>
#include <thread>

#include "NetTestUtil.h"

class RoomClient : public RawSocket {
 public:
  // Connects and joins as name; id is the client id the server gave.
  bool Enter(uint16_t port, const char* key, const char* name, int recvBufferBytes = 0) {
    if (!Connect(port, recvBufferBytes) || !SendMsg(JoinPayload(key, name))) return false;
    Bytes reply;
    if (!RecvMessage(reply) || reply.size() != 7 || reply[0] != 0x00 || reply[1] != 0x7F || reply[2] != 0x01)
      return false;
    id = (uint32_t{reply[3]} << 24) | (uint32_t{reply[4]} << 16) | (uint32_t{reply[5]} << 8) | reply[6];
    // Its own joined notice follows.
    Bytes notice;
    return RecvMessage(notice) && notice == Joined(id, name);
  }

  // The next message's payload, or an empty one after the time-out.
  Bytes Next(int timeoutMs = 3000) {
    Bytes payload;
    if (!RecvMessage(payload, timeoutMs)) payload.clear();
    return payload;
  }

  // True when no message arrives within waitMs.
  bool Quiet(int waitMs = 300) { return !WaitReadable(waitMs); }

  static Bytes Joined(uint32_t id, const std::string& name) {
    const Bytes count = {static_cast<uint8_t>(name.size() >> 8), static_cast<uint8_t>(name.size())};
    return Cat(Cat({0x4F}, Be32(id)), Cat(count, Bytes(name.begin(), name.end())));
  }
  static Bytes Left(uint32_t id) { return Cat({0x4E}, Be32(id)); }
  static Bytes RelayTo(uint32_t target, const Bytes& data) { return Cat(Cat({0x01, 0x00}, Be32(target)), data); }
  static Bytes RelayAll(const Bytes& data) { return Cat({0x01, 0x01}, data); }
  static Bytes RelayFailed(uint32_t target) { return Cat({0x00, 0x01, 0x00, 0x00}, Be32(target)); }

  uint32_t id = 0;
};

// A member that reads at a pace of its own: chunk bytes every periodMs, on a thread of its own, through the
// receive buffer it connected with. Slow enough, it is never silent for long, yet takes a large message in
// only over seconds. It keeps every message that comes whole.
class PacedReader {
 public:
  PacedReader(RawSocket& socket, int chunk, int periodMs)
      : mc_socket(socket), mc_chunk(chunk), mc_periodMs(periodMs), mc_thread([this] { prvPace(); }) {}
  ~PacedReader() { prvStop(); }
  PacedReader(const PacedReader&) = delete;
  PacedReader& operator=(const PacedReader&) = delete;

  // Messages that came whole so far.
  size_t Count() {
    std::lock_guard<std::mutex> lock(mc_lock);
    return mc_messages.size();
  }
  // Waits up to timeoutMs for count messages to have come whole.
  bool WaitFor(size_t count, int timeoutMs) {
    for (const uint32_t start = TickMs(); Count() < count; SleepMs(10)) {
      if (TickMs() - start >= static_cast<uint32_t>(timeoutMs)) return false;
    }
    return true;
  }
  // Stops pacing, then reads at full speed until nothing comes for quietMs: every message that came whole,
  // in order. closed: the connection ended meanwhile.
  std::vector<Bytes> Finish(int quietMs, bool& closed) {
    prvStop();
    while (!mc_closed && mc_socket.WaitReadable(quietMs)) prvRead(64 * 1024);
    closed = mc_closed;
    std::lock_guard<std::mutex> lock(mc_lock);
    return mc_messages;
  }

 private:
  void prvPace() {
    while (!mc_stop && !mc_closed) {
      SleepMs(static_cast<uint32_t>(mc_periodMs));
      if (mc_socket.WaitReadable(0)) prvRead(static_cast<size_t>(mc_chunk));
    }
  }
  void prvStop() {
    mc_stop = true;
    if (mc_thread.joinable()) mc_thread.join();
  }
  // Reads up to size bytes of what has come and frames them.
  void prvRead(size_t size) {
    Bytes bytes(size);
    const int n =
        static_cast<int>(recv(mc_socket.Handle(), reinterpret_cast<char*>(bytes.data()), static_cast<int>(size), 0));
    if (n <= 0) {
      mc_closed = true;
      return;
    }
    std::lock_guard<std::mutex> lock(mc_lock);
    for (size_t at = 0; at < static_cast<size_t>(n);) {
      at += mc_framer.Feed(bytes.data() + at, static_cast<size_t>(n) - at);
      Bytes payload;
      if (mc_framer.TakeMessage(payload)) mc_messages.push_back(payload);
      if (mc_framer.GetState() == NOrgFramer::kBroken) mc_closed = true;
      if (mc_closed) return;
    }
  }

  RawSocket& mc_socket;
  int mc_chunk, mc_periodMs;
  std::atomic<bool> mc_stop{false}, mc_closed{false};
  std::mutex mc_lock;
  NOrgFramer mc_framer;
  std::vector<Bytes> mc_messages;
  std::thread mc_thread;
};
