/*
 * Keeps select's socket sets in a growable vector laid out like fd_set, and makes the loopback
 * sockets through which one thread ends another's select. A set is filled by Add, cut down to its
 * ready sockets in NOrgSelect, then sorted for the binary search in Has. The waker puts one atomic
 * flag before its socket, so a wake is sent only by the caller that finds the flag clear.
 */
#include "NSocket/NOrgSocketSet.h"

#include <algorithm>
#include <cstddef>

static_assert(offsetof(fd_set, fd_array) == sizeof(SOCKET), "fd_set keeps its count in one socket's place");

void NOrgSocketSet::Clear() {
  mc_words.assign(1, 0);
}

void NOrgSocketSet::Add(SOCKET socket) {
  mc_words.push_back(socket);
  // Get comes after push_back, which may move the storage. The count follows the vector's length,
  // so a set that select has shrunk needs Clear before it is refilled.
  Get()->fd_count = static_cast<u_int>(mc_words.size() - 1);
}

size_t NOrgSocketSet::Count() const { return reinterpret_cast<const fd_set*>(mc_words.data())->fd_count; }

void NOrgSocketSet::Sort() {
  // select lowers the count but not the vector's length: with 2 of 5 sockets ready, 6 words become
  // 3, and stale sockets stay out of the sort.
  mc_words.resize(Count() + 1);
  std::sort(mc_words.begin() + 1, mc_words.end());
}

bool NOrgSocketSet::Has(SOCKET socket) const {
  return std::binary_search(mc_words.begin() + 1, mc_words.begin() + 1 + static_cast<std::ptrdiff_t>(Count()),
                            socket);
}

int NOrgSelect(NOrgSocketSet& reading, NOrgSocketSet& writing, int timeoutMs) {
  timeoutMs = std::max(timeoutMs, 0);
  timeval wait;
  wait.tv_sec = timeoutMs / 1000;
  wait.tv_usec = (timeoutMs % 1000) * 1000;
  // Winsock fails at once when it gets no socket at all, so at least one set must be filled for
  // this to wait.
  return select(0, reading.Count() ? reading.Get() : nullptr, writing.Count() ? writing.Get() : nullptr, nullptr,
                &wait);
}

SOCKET NOrgOpenWakeSocket() {
  const SOCKET wake = socket(AF_INET, SOCK_DGRAM, 0);
  if (wake == INVALID_SOCKET) return wake;
  sockaddr_in self = {};
  self.sin_family = AF_INET;
  self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(self);
  u_long nonBlocking = 1;
  // Port 0 lets the system choose; getsockname must then read the chosen port back before connect
  // can aim the socket at itself.
  if (bind(wake, reinterpret_cast<const sockaddr*>(&self), sizeof(self)) == SOCKET_ERROR ||
      getsockname(wake, reinterpret_cast<sockaddr*>(&self), &size) == SOCKET_ERROR ||
      connect(wake, reinterpret_cast<const sockaddr*>(&self), size) == SOCKET_ERROR ||
      ioctlsocket(wake, FIONBIO, &nonBlocking) == SOCKET_ERROR) {
    closesocket(wake);
    return INVALID_SOCKET;
  }
  return wake;
}

void NOrgWake(SOCKET wake) {
  const char byte = 0;
  if (wake != INVALID_SOCKET) send(wake, &byte, 1, 0);
}

void NOrgDrainWake(SOCKET wake) {
  char scratch[16];
  // Bounded, as datagrams may keep coming while it reads.
  for (int i = 0; i < 256 && recv(wake, scratch, sizeof(scratch), 0) > 0; ++i) {
  }
}

NOrgWaker::~NOrgWaker() {
  if (mc_socket != INVALID_SOCKET) closesocket(mc_socket);
}

bool NOrgWaker::Open() {
  mc_socket = NOrgOpenWakeSocket();
  return mc_socket != INVALID_SOCKET;
}

void NOrgWaker::Wake() {
  if (!mc_busy.exchange(true)) NOrgWake(mc_socket);
}

void NOrgWaker::Busy(bool woken) {
  mc_busy = true;
  if (woken) NOrgDrainWake(mc_socket);
}
