#include "QvGConnection.h"

#include <new>

namespace {

uint32_t stNextId() {
  static std::atomic<uint32_t> counter{0};
  uint32_t id = 0;
  while (id == 0) id = ++counter;
  return id;
}

// Bytes gathered into one write: many small messages go out in one call to the system.
constexpr size_t kWriteBytes = 16 * 1024;
// How often a poster tries a socket that took nothing at the last try: the owner writes as soon as it is
// writable, so this only covers an owner that is busy, and a stalled peer costs posters few calls.
constexpr DWORD kRetryWriteMs = 50;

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

void QvGConnection::SealOutbox() {
  NCriticalSectionLock lock(&mc_sendLock);
  mc_sealed = true;
}

bool QvGConnection::Drained(DWORD stallMs) {
  NCriticalSectionLock lock(&mc_sendLock);
  return mc_closing || !IsOpen() || mc_outbox.Empty() || prvStalledMs() >= stallMs;
}

bool QvGConnection::EndSending() {
  NCriticalSectionLock lock(&mc_sendLock);
  if (mc_closing || !IsOpen() || !mc_outbox.Empty()) return false;
  mc_closing = true;
  ShutdownSend();
  return true;
}

bool QvGConnection::SentAny() {
  NCriticalSectionLock lock(&mc_sendLock);
  return mc_sentAny;
}

bool QvGConnection::OutboxClosed() {
  NCriticalSectionLock lock(&mc_sendLock);
  return mc_closing || !IsOpen();
}

void QvGConnection::prvWrite() {
  if (mc_closing || !IsOpen()) return;
  mc_full = false;
  uint8_t gathered[kWriteBytes];
  for (;;) {
    size_t count = 0;
    const uint8_t* bytes = mc_outbox.Head(count);
    if (!bytes) {
      mc_behind = false;  // caught up
      return;
    }
    // A large message goes as it is; small ones are gathered first.
    if (count < sizeof(gathered)) {
      count = mc_outbox.Gather(gathered, sizeof(gathered));
      bytes = gathered;
    }
    const int sent = send(mc_socket, reinterpret_cast<const char*>(bytes), static_cast<int>(count), 0);
    if (sent == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK) {
        mc_full = true;
        mc_lastTry = GetTickCount();
      } else {
        prvBreak();
      }
      return;
    }
    mc_outbox.Advance(static_cast<size_t>(sent));
    mc_sentAny = true;
    mc_lastProgress = GetTickCount();
    if (static_cast<size_t>(sent) < count) {
      mc_full = true;
      mc_lastTry = mc_lastProgress;
      return;
    }
  }
}

void QvGConnection::prvWriteSoon() {
  if (!mc_full || GetTickCount() - mc_lastTry >= kRetryWriteMs) prvWrite();
}

DWORD QvGConnection::prvStalledMs() const { return mc_outbox.Empty() ? 0 : GetTickCount() - mc_lastProgress; }

bool QvGConnection::prvStalled(uint32_t sender, DWORD stallMs) const {
  return !mc_outbox.Empty() && ((mc_behind && sender != mc_id) || prvStalledMs() >= stallMs);
}

void QvGConnection::FallBehind() {
  NCriticalSectionLock lock(&mc_sendLock);
  if (!mc_outbox.Empty()) mc_behind = true;
}

DWORD QvGConnection::WaitedMs(uint32_t target) {
  const DWORD now = GetTickCount();
  for (const auto& wait : mc_waits) {
    if (wait.first == target) return now - wait.second;
  }
  mc_waits.emplace_back(target, now);
  return 0;
}

QvGConnection::Room QvGConnection::RoomFor(uint32_t sender, const QvGWire& wire, DWORD stallMs) {
  NCriticalSectionLock lock(&mc_sendLock);
  if (!prvTakesPosts() || mc_outbox.Fits(sender, wire)) return kRoom;
  // The peer may have made room that the owner has not filled yet.
  prvWriteSoon();
  if (!prvTakesPosts() || mc_outbox.Fits(sender, wire)) return kRoom;
  return prvStalled(sender, stallMs) ? kStalled : kNoRoom;
}

bool QvGConnection::prvHasRoom(uint32_t sender) {
  if (!prvTakesPosts() || mc_outbox.HasRoom(sender)) return true;
  prvWriteSoon();
  return !prvTakesPosts() || mc_outbox.HasRoom(sender);
}

bool QvGConnection::HasRoom(uint32_t sender) {
  NCriticalSectionLock lock(&mc_sendLock);
  return prvHasRoom(sender);
}

QvGConnection::Room QvGConnection::OwnRoom(DWORD stallMs) {
  NCriticalSectionLock lock(&mc_sendLock);
  if (prvHasRoom(mc_id)) return kRoom;
  return mc_ending && prvStalledMs() >= stallMs ? kStalled : kNoRoom;
}

bool QvGConnection::PostOwn(const QvGWire& wire, DWORD stallMs) {
  return OwnRoom(stallMs) != kStalled && Post(mc_id, wire);
}

bool QvGConnection::Post(uint32_t sender, const QvGWire& wire) {
  if (!wire) return false;
  NCriticalSectionLock lock(&mc_sendLock);
  if (!prvTakesPosts()) return false;
  const bool wasEmpty = mc_outbox.Empty();
  try {
    mc_outbox.Put(sender, wire);
  } catch (const std::bad_alloc&) {
    return false;  // dropped for this connection alone
  }
  if (wasEmpty) mc_lastProgress = GetTickCount();
  if (NOrgWaker* owner = mc_owner) owner->Wake();
  return true;
}

bool QvGConnection::WaitsForWritable() {
  NCriticalSectionLock lock(&mc_sendLock);
  return mc_full && !mc_outbox.Empty() && !mc_closing;
}

void QvGConnection::Write(bool writable) {
  NCriticalSectionLock lock(&mc_sendLock);
  if (writable || !mc_full) prvWrite();
}

bool QvGAllHaveRoom(QvGConnection& sender, const QvGWire& wire, const std::vector<QvGConnectionPtr>& targets,
                    DWORD stallMs) {
  // A peer that takes a few bytes now and then never counts as taking nothing, yet may take seconds to make
  // room for one large message: past its time the message is missed there, not waited for. Every target is
  // asked, so that each one's time starts when it first has no room. The sender's own connection counts as
  // stalled only when its peer takes nothing (RoomFor), and is otherwise waited for.
  const auto late = [&](QvGConnection& target) {
    return &target != &sender && sender.WaitedMs(target.Id()) >= stallMs;
  };
  bool all = true;
  for (const QvGConnectionPtr& target : targets) {
    if (target->RoomFor(sender.Id(), wire, stallMs) == QvGConnection::kNoRoom && !late(*target)) all = false;
  }
  if (!all) return false;
  // Marked only now that the message goes: a target still without room past its time misses it.
  for (const QvGConnectionPtr& target : targets) {
    if (target->RoomFor(sender.Id(), wire, stallMs) == QvGConnection::kNoRoom && late(*target)) target->FallBehind();
  }
  return true;
}

void QvGPostToAll(uint32_t sender, const QvGWire& wire, const std::vector<QvGConnectionPtr>& targets, DWORD stallMs) {
  for (const QvGConnectionPtr& target : targets) {
    if (target->RoomFor(sender, wire, stallMs) == QvGConnection::kStalled) {
      target->FallBehind();
    } else {
      target->Post(sender, wire);
    }
  }
}
