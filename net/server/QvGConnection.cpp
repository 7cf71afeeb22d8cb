#include "QvGConnection.h"

#include "NSocket/NOrgSocketSet.h"

namespace {

uint32_t stNextId() {
  static std::atomic<uint32_t> counter{0};
  uint32_t id = 0;
  while (id == 0) id = ++counter;
  return id;
}

}  // namespace

QvGConnection::QvGConnection(SOCKET socket) : NOrgSocket(socket), mc_id(stNextId()) {
  mc_sendLock.Initialize();
}

QvGConnection::~QvGConnection() { QvGConnection::Close(); }

void QvGConnection::prvCloseOutbox() {
  mc_closing = true;
  mc_outbox.Clear();
}

void QvGConnection::prvClose(bool graceful) {
  NCriticalSectionLock lock(&mc_sendLock);
  prvCloseOutbox();
  prtClose(graceful);
}

void QvGConnection::Close() { prvClose(true); }

void QvGConnection::CloseAtOnce() { prvClose(false); }

void QvGConnection::prvBreak() {
  prvCloseOutbox();
  if (IsOpen()) shutdown(mc_socket, 2);
}

void QvGConnection::CloseOutbox() {
  NCriticalSectionLock lock(&mc_sendLock);
  prvCloseOutbox();
}

void QvGConnection::prvWrite() {
  for (;;) {
    size_t count = 0;
    const uint8_t* bytes = mc_outbox.Head(count);
    if (!bytes) return;
    const int sent = send(mc_socket, reinterpret_cast<const char*>(bytes), static_cast<int>(count), 0);
    if (sent == SOCKET_ERROR) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) prvBreak();
      return;
    }
    mc_outbox.Advance(static_cast<size_t>(sent));
    mc_lastProgress = GetTickCount();
  }
}

QvGConnection::PostResult QvGConnection::Post(uint32_t sender, const QvGWire& wire) {
  if (!wire) return kRefused;
  NCriticalSectionLock lock(&mc_sendLock);
  if (mc_closing || !IsOpen()) return kRefused;
  const bool wasEmpty = mc_outbox.Empty();
  if (wasEmpty) mc_lastProgress = GetTickCount();
  if (!mc_outbox.Put(sender, wire)) {
    // The peer may have made room that the owner has not filled yet.
    prvWrite();
    if (!mc_outbox.Put(sender, wire)) return kFull;
  }
  prvWrite();
  // The peer has fallen behind: from now on the owner waits for the socket to take the rest. It knew of
  // nothing waiting before, so it is told; otherwise it already waits.
  if (wasEmpty && !mc_outbox.Empty()) NOrgWake(mc_ownerWake);
  return kPosted;
}

DWORD QvGConnection::StalledMs() {
  NCriticalSectionLock lock(&mc_sendLock);
  if (!mc_closing && IsOpen()) prvWrite();
  return mc_outbox.Empty() ? 0 : GetTickCount() - mc_lastProgress;
}

bool QvGConnection::WantsWrite() {
  NCriticalSectionLock lock(&mc_sendLock);
  return !mc_outbox.Empty();
}

void QvGConnection::Write() {
  NCriticalSectionLock lock(&mc_sendLock);
  if (!mc_closing && IsOpen()) prvWrite();
}
