#include "NSocket/NOrgSocket.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Milliseconds left until deadline (a GetTickCount reading), never negative.
int stMsLeft(DWORD deadline) {
  const int32_t left = static_cast<int32_t>(deadline - GetTickCount());
  return left > 0 ? left : 0;
}

DWORD stDeadline(int timeoutMs) { return GetTickCount() + static_cast<DWORD>(std::max(timeoutMs, 0)); }

bool stWouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

// One read's worth: a whole message of the largest size, so that one that is here takes one read.
constexpr size_t kReadBytes = 2 + static_cast<size_t>(kNOrgMaxPayload);

}  // namespace

NOrgSocket::NOrgSocket(SOCKET socket) { prtAttach(socket); }

NOrgSocket::~NOrgSocket() { NOrgSocket::Close(); }

void NOrgSocket::prtAttach(SOCKET socket) {
  mc_socket = socket;
  if (mc_socket == INVALID_SOCKET) return;
  // Every wait goes through select with its own time-out, so no call may block on its own.
  u_long nonBlocking = 1;
  ioctlsocket(mc_socket, FIONBIO, &nonBlocking);
}

int NOrgSocket::prtSelect(bool forReading, int timeoutMs) {
  if (mc_socket == INVALID_SOCKET) return 0;
  fd_set set;
  FD_ZERO(&set);
  FD_SET(mc_socket, &set);
  if (forReading && mc_wake != INVALID_SOCKET) FD_SET(mc_wake, &set);
  timeval wait;
  timeoutMs = std::max(timeoutMs, 0);
  wait.tv_sec = timeoutMs / 1000;
  wait.tv_usec = (timeoutMs % 1000) * 1000;
  const int result = select(0, forReading ? &set : nullptr, forReading ? nullptr : &set, nullptr, &wait);
  if (result == SOCKET_ERROR) return 0;
  return FD_ISSET(mc_socket, &set) ? 2 : 1;
}

int NOrgSocket::prvWait(bool forReading, DWORD deadline) {
  // Once the time is up it is a time-out, even if select keeps calling a socket ready that takes nothing.
  const int left = stMsLeft(deadline);
  return left > 0 ? prtSelect(forReading, left) : 1;
}

int NOrgSocket::Send(int timeoutMs) {
  std::vector<uint8_t> wire;
  try {
    wire = NOrgFrameMessage(SendBuffer());
  } catch (const std::bad_alloc&) {
    // Not sent for want of memory: the wire stays empty.
  }
  ClearSendBuffer();
  if (mc_socket == INVALID_SOCKET || wire.empty()) return 0;

  DWORD deadline = stDeadline(timeoutMs);
  size_t sent = 0;
  // Try first and wait only when the socket cannot take bytes now.
  while (sent < wire.size()) {
    const int count = send(mc_socket, reinterpret_cast<const char*>(wire.data() + sent),
                           static_cast<int>(wire.size() - sent), 0);
    if (count == SOCKET_ERROR) {
      if (!stWouldBlock()) break;
      const int ready = prvWait(false, deadline);
      if (ready == 1 && sent == 0) return 1;
      if (ready != 2) break;
      continue;
    }
    if (sent == 0 && count > 0) {
      const DWORD restDeadline = stDeadline(mc_sendRestMs);
      if (static_cast<int32_t>(restDeadline - deadline) > 0) deadline = restDeadline;
    }
    sent += static_cast<size_t>(count);
  }
  if (sent == wire.size()) return 2;
  // Part of the message is out: the peer could only misread whatever followed it.
  if (sent > 0) shutdown(mc_socket, 2);
  return 0;
}

int NOrgSocket::Recv(int timeoutMs) {
  const DWORD deadline = stDeadline(timeoutMs);
  // Try first and wait only when nothing is there.
  for (;;) {
    bool readable = true;
    const int taken = RecvReady(readable);
    if (taken != 1) return taken;
    const int ready = prvWait(true, deadline);
    if (ready != 2) return ready;
  }
}

int NOrgSocket::RecvReady(bool& readable) {
  ClearRecvMessage();
  mc_aheadBegun = false;
  if (mc_socket == INVALID_SOCKET) return 0;
  uint8_t scratch[kReadBytes];
  try {
    for (;;) {
      std::vector<uint8_t> payload;
      if (mc_framer.TakeMessage(payload)) {
        SetRecvMessage(std::move(payload));
        return 2;
      }
      if (mc_framer.GetState() == NOrgFramer::kBroken) return 0;
      if (mc_inputAt < mc_input.size()) {
        mc_inputAt += mc_framer.Feed(mc_input.data() + mc_inputAt, mc_input.size() - mc_inputAt);
        // Kept no longer than needed: a connection that waits holds no read's worth of memory.
        if (mc_inputAt == mc_input.size()) {
          std::vector<uint8_t>().swap(mc_input);
          mc_inputAt = 0;
        }
        continue;
      }
      if (mc_inputEnded) return 0;
      if (!readable) return 1;
      const size_t count = prvRead(scratch, sizeof(scratch));
      if (mc_inputEnded) return 0;
      // A read that did not fill the scratch took all there was: no further call to learn that it is empty.
      readable = count == sizeof(scratch);
      if (count == 0) return 1;
      const size_t fed = mc_framer.Feed(scratch, count);
      mc_input.assign(scratch + fed, scratch + count);
      mc_inputAt = 0;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

size_t NOrgSocket::prvRead(uint8_t* out, size_t size) {
  const int count = recv(mc_socket, reinterpret_cast<char*>(out), static_cast<int>(size), 0);
  if (count > 0) {
    mc_lastByte = GetTickCount();
    return static_cast<size_t>(count);
  }
  if (count == 0 || !stWouldBlock()) mc_inputEnded = true;
  return 0;
}

bool NOrgSocket::CanReadAhead() const {
  return mc_socket != INVALID_SOCKET && !mc_inputEnded && mc_input.size() - mc_inputAt < kReadBytes;
}

bool NOrgSocket::ReadAhead(const std::function<bool(const std::vector<uint8_t>&)>& ends) {
  try {
    // The message in hand was taken whole, so its framer stands where the bytes kept here begin; each byte
    // is looked at once, however the peer splits them.
    if (!mc_aheadBegun) {
      mc_ahead.Reset();
      mc_aheadAt = mc_inputAt;
      mc_aheadBegun = true;
      mc_aheadEnds = false;
    }
    if (CanReadAhead()) {
      mc_input.erase(mc_input.begin(), mc_input.begin() + static_cast<std::ptrdiff_t>(mc_inputAt));
      mc_aheadAt -= mc_inputAt;
      mc_inputAt = 0;
      const size_t had = mc_input.size();
      mc_input.resize(kReadBytes);
      mc_input.resize(had + prvRead(mc_input.data() + had, kReadBytes - had));
    }
    std::vector<uint8_t> payload;
    while (!mc_aheadEnds && mc_aheadAt < mc_input.size()) {
      mc_aheadAt += mc_ahead.Feed(mc_input.data() + mc_aheadAt, mc_input.size() - mc_aheadAt);
      mc_aheadEnds = mc_ahead.GetState() == NOrgFramer::kBroken || (mc_ahead.TakeMessage(payload) && ends(payload));
    }
  } catch (const std::bad_alloc&) {
    // Nothing more is looked at for want of memory: the messages are read when they are served.
  }
  return mc_aheadEnds || mc_inputEnded;
}

DWORD NOrgSocket::RestWaitMs() const {
  if (!mc_framer.Begun() && mc_inputAt == mc_input.size()) return 0;
  return GetTickCount() - mc_lastByte;
}

size_t NOrgSocket::DiscardInput(size_t limit) {
  // The socket does not block, so each read takes what is there without a wait first: a peer that keeps
  // sending costs a few calls, not one for every few hundred bytes it sent.
  uint8_t scratch[4096];
  size_t dropped = 0;
  while (dropped < limit && mc_socket != INVALID_SOCKET) {
    const size_t count = prvRead(scratch, std::min(sizeof(scratch), limit - dropped));
    if (count == 0) break;
    dropped += count;
  }
  return dropped;
}

void NOrgSocket::ShutdownSend() {
  if (mc_socket != INVALID_SOCKET) shutdown(mc_socket, 1);
}

void NOrgSocket::Close() { prtClose(true); }

void NOrgSocket::prtClose(bool graceful) {
  if (mc_socket == INVALID_SOCKET) return;
  ClearSendBuffer();
  if (graceful) {
    shutdown(mc_socket, 1);
    DiscardInput(kNOrgCloseReadBytes);
    shutdown(mc_socket, 2);
  }
  closesocket(mc_socket);
  mc_socket = INVALID_SOCKET;
  mc_framer.Reset();
  std::vector<uint8_t>().swap(mc_input);
  mc_inputAt = 0;
  mc_inputEnded = false;
  mc_aheadBegun = false;
  ClearRecvMessage();
}

NOrgSocketC::~NOrgSocketC() { NOrgSocketC::Close(); }

void NOrgSocketC::Close() {
  NOrgSocket::Close();
  if (mc_winsockStarted) {
    WSACleanup();
    mc_winsockStarted = 0;
  }
}

bool NOrgSocketC::Connect(const char* host, uint16_t port) {
  Close();
  if (!host) return false;
  WSADATA data;
  if (WSAStartup(mc_winsockVersion, &data) != 0) return false;
  mc_winsockStarted = 1;

  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket == INVALID_SOCKET) {
    Close();
    return false;
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = inet_addr(host);
  if (address.sin_addr.s_addr == INADDR_NONE) {
    const hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0]) {
      closesocket(socket);
      Close();
      return false;
    }
    std::memcpy(&address.sin_addr, entry->h_addr_list[0], sizeof(address.sin_addr));
  }
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == SOCKET_ERROR) {
    closesocket(socket);
    Close();
    return false;
  }
  prtAttach(socket);
  return true;
}
