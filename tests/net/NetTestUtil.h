#pragma once
// Raw loopback sockets for the network tests: they put exact bytes on the wire and read exact bytes back,
// always with a time-out, and only ever on 127.0.0.1. The Windows programs use them on Winsock; a native
// benchmark's peers use them on the system's own sockets, as peers outside the server's process are.
#ifdef _WIN32
#include <windows.h>
#include <winsock.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "NSocket/NOrgBuffers.h"
#ifdef _WIN32
#include "PeerWait.h"
#endif

using Bytes = std::vector<uint8_t>;

#ifdef _WIN32
using SockLen = int;

// Starts the socket library for the life of a test program.
struct WinsockScope {
  WinsockScope() {
    WSADATA data;
    WSAStartup(0x0101, &data);
  }
  ~WinsockScope() { WSACleanup(); }
};

inline uint32_t TickMs() { return GetTickCount(); }
inline void SleepMs(uint32_t ms) { Sleep(ms); }
inline bool LastWouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }
#else
using SOCKET = int;
using SockLen = socklen_t;
constexpr SOCKET INVALID_SOCKET = -1;
inline int closesocket(SOCKET s) { return close(s); }

// A write to a connection the server has closed fails as on Windows instead of ending the program.
struct WinsockScope {
  WinsockScope() { std::signal(SIGPIPE, SIG_IGN); }
};

// Milliseconds on a clock that never goes back, wrapping as GetTickCount does.
inline uint32_t TickMs() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}
inline void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
inline bool LastWouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }
#endif

// Reads and writes that would wait fail at once instead (LastWouldBlock() says so).
inline void SetNonBlocking(SOCKET s) {
#ifdef _WIN32
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
#else
  int on = 1;
  ioctl(s, FIONBIO, &on);
#endif
}

inline Bytes Frame(const Bytes& payload) {
  Bytes wire = {static_cast<uint8_t>(payload.size() >> 8), static_cast<uint8_t>(payload.size())};
  wire.insert(wire.end(), payload.begin(), payload.end());
  return wire;
}

// The whole messages in stream, in order; a message cut short at its end, or whatever follows a length that
// cannot be framed, is left out.
inline std::vector<Bytes> Messages(const Bytes& stream) {
  NOrgFramer framer;
  std::vector<Bytes> messages;
  for (size_t at = 0; at < stream.size() && framer.GetState() != NOrgFramer::kBroken;) {
    const size_t taken = framer.Feed(stream.data() + at, stream.size() - at);
    Bytes payload;
    const bool whole = framer.TakeMessage(payload);
    if (whole) messages.push_back(payload);
    if (taken == 0 && !whole) break;
    at += taken;
  }
  return messages;
}

// The payload that build pokes.
template <class Build>
Bytes Payload(Build build) {
  NOrgBuffers b;
  build(b);
  return b.SendBuffer();
}

inline Bytes JoinPayload(const char* key, const char* name) {
  return Payload([&](NOrgBuffers& b) {
    b.Poke8(static_cast<uint8_t>(0x7F));
    b.PokeString(key);
    b.PokeString(name);
  });
}

inline Bytes Be32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}

inline Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class RawSocket {
 public:
  RawSocket() = default;
  explicit RawSocket(SOCKET s) : mc_socket(s) {}
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;
  ~RawSocket() { Close(); }

  bool Connect(uint16_t port, int recvBufferBytes = 0) {
    Close();
    mc_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (mc_socket == INVALID_SOCKET) return false;
    if (recvBufferBytes > 0)
      setsockopt(mc_socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&recvBufferBytes), sizeof(int));
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    return connect(mc_socket, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0;
  }

  bool SendRaw(const Bytes& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const int n = static_cast<int>(
          send(mc_socket, reinterpret_cast<const char*>(bytes.data() + at), static_cast<int>(bytes.size() - at), 0));
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }
  bool SendMsg(const Bytes& payload) { return SendRaw(Frame(payload)); }

  // Exactly count bytes within timeoutMs in all; false on time-out or close.
  bool RecvExact(Bytes& out, size_t count, int timeoutMs) {
    out.assign(count, 0);
    size_t at = 0;
    const uint32_t deadline = TickMs() + static_cast<uint32_t>(timeoutMs);
    while (at < count) {
      const int left = static_cast<int>(deadline - TickMs());
      if (left < 0 || !WaitReadable(left)) return false;
      const int n = static_cast<int>(
          recv(mc_socket, reinterpret_cast<char*>(out.data() + at), static_cast<int>(count - at), 0));
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }

  // One framed message's payload; false on time-out or close.
  bool RecvMessage(Bytes& payload, int timeoutMs = 3000) {
    Bytes header;
    if (!RecvExact(header, 2, timeoutMs)) return false;
    return RecvExact(payload, static_cast<size_t>((header[0] << 8) | header[1]), timeoutMs);
  }

  // True when the peer closed the connection (or reset it) within timeoutMs; data before that is skipped.
  bool WaitClosed(int timeoutMs) {
    const uint32_t deadline = TickMs() + static_cast<uint32_t>(timeoutMs);
    char scratch[4096];
    for (;;) {
      const int left = static_cast<int>(deadline - TickMs());
      if (left < 0 || !WaitReadable(left)) return false;
      if (recv(mc_socket, scratch, sizeof(scratch), 0) <= 0) return true;
    }
  }

  // Reads everything that comes into out until the connection ends, within timeoutMs in all: true when it
  // ended in order, with the end of the stream; false on a reset, a failure or the time-out.
  bool ReadToOrderlyEnd(Bytes& out, int timeoutMs) {
    out.clear();
    const uint32_t deadline = TickMs() + static_cast<uint32_t>(timeoutMs);
    char scratch[4096];
    for (;;) {
      const int left = static_cast<int>(deadline - TickMs());
      if (left < 0 || !WaitReadable(left)) return false;
      const int n = static_cast<int>(recv(mc_socket, scratch, sizeof(scratch), 0));
      if (n <= 0) return n == 0;
      out.insert(out.end(), scratch, scratch + n);
    }
  }

  // Whether bytes, the end of the stream or a reset come within timeoutMs; nothing is taken.
  bool WaitReadable(int timeoutMs) {
#ifdef _WIN32
    return PeerReadableWithin(mc_socket, static_cast<uint32_t>(timeoutMs));
#else
    fd_set set;
    FD_ZERO(&set);
    FD_SET(mc_socket, &set);
    timeval t = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return select(static_cast<int>(mc_socket) + 1, &set, nullptr, nullptr, &t) == 1;
#endif
  }

  // Drops the connection with a reset, as a crashed client would.
  void Abort() {
    if (mc_socket == INVALID_SOCKET) return;
    linger l = {1, 0};
    setsockopt(mc_socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof(l));
    closesocket(mc_socket);
    mc_socket = INVALID_SOCKET;
  }

  void Close() {
    if (mc_socket != INVALID_SOCKET) closesocket(mc_socket);
    mc_socket = INVALID_SOCKET;
  }

  SOCKET Handle() const { return mc_socket; }

 private:
  SOCKET mc_socket = INVALID_SOCKET;
};

// A listening socket on 127.0.0.1 and a port the system chose.
class RawListener {
 public:
  explicit RawListener(int backlog = 8) {
    mc_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(mc_socket, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    listen(mc_socket, backlog);
    SockLen size = sizeof(a);
    getsockname(mc_socket, reinterpret_cast<sockaddr*>(&a), &size);
    mc_port = ntohs(a.sin_port);
  }
  ~RawListener() { closesocket(mc_socket); }
  uint16_t Port() const { return mc_port; }
  SOCKET Accept(int timeoutMs) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(mc_socket, &set);
    timeval t = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (select(static_cast<int>(mc_socket) + 1, &set, nullptr, nullptr, &t) != 1) return INVALID_SOCKET;
    return accept(mc_socket, nullptr, nullptr);
  }

 private:
  SOCKET mc_socket;
  uint16_t mc_port = 0;
};

// A port that was free a moment ago (for a server that takes a port number).
inline uint16_t FreePort() {
  RawListener probe;
  return probe.Port();
}
