#include "QvGConnection.h"

#include <atomic>

namespace {

// How long the writer waits at most before it looks at the connection again.
constexpr DWORD kWriterWaitMs = 100;
// How long a sender waiting for room sleeps at most before it looks again.
constexpr DWORD kRoomWaitMs = 10;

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

QvGConnection::~QvGConnection() {
  QvGConnection::Close();
  if (mc_work) CloseHandle(mc_work);
  if (mc_room) CloseHandle(mc_room);
}

void QvGConnection::prvCloseOutbox() {
  mc_closing = true;
  mc_outbox.Clear();
  if (mc_work) SetEvent(mc_work);
}

void QvGConnection::Close() {
  {
    NCriticalSectionLock lock(&mc_sendLock);
    prvCloseOutbox();
  }
  mc_writer.Release();
  NCriticalSectionLock lock(&mc_sendLock);
  NOrgSocket::Close();
}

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
    if (mc_room) SetEvent(mc_room);
  }
}

bool QvGConnection::Post(uint32_t sender, const QvGWire& wire, int timeoutMs) {
  if (!wire) return false;
  for (;;) {
    {
      NCriticalSectionLock lock(&mc_sendLock);
      if (mc_closing || !IsOpen()) return false;
      if (mc_outbox.Empty()) mc_lastProgress = GetTickCount();
      if (mc_outbox.Put(sender, wire)) {
        prvWrite();
        // The peer has fallen behind: the rest goes out from the writer as the peer reads. Without a writer
        // it could never follow what is out, and the peer could only misread it.
        if (!mc_outbox.Empty() && !prvStartWriter()) prvBreak();
        if (mc_work) SetEvent(mc_work);
        return true;
      }
      if (GetTickCount() - mc_lastProgress >= static_cast<DWORD>(timeoutMs)) return false;
    }
    // The writer runs while anything waits, so the event exists.
    WaitForSingleObject(mc_room, kRoomWaitMs);
  }
}

bool QvGConnection::prvStartWriter() {
  // Made only for a peer that falls behind: most connections never need them.
  if (!mc_work) mc_work = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!mc_room) mc_room = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!mc_writerStarted && mc_work && mc_room) mc_writerStarted = mc_writer.Initialize(&mc_writerFunc, false);
  return mc_writerStarted;
}

bool QvGConnection::prvWriterStep() {
  bool waiting = false;
  {
    NCriticalSectionLock lock(&mc_sendLock);
    if (mc_closing) return false;
    prvWrite();
    waiting = !mc_outbox.Empty();
  }
  if (waiting) {
    prtSelect(false, kWriterWaitMs);
  } else {
    WaitForSingleObject(mc_work, kWriterWaitMs);
  }
  return true;
}
