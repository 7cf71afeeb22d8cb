#pragma once
#include <atomic>
#include <memory>

#include "NSocket/NOrgSocket.h"
#include "NSynchro/NCriticalSection.h"
#include "QvGOutbox.h"

// An accepted connection of the room server. Replies, relayed data and notices come from any service
// thread; all of them wait in its outbox and go out whole, in order: at once as far as the socket takes
// them, the rest from the service thread that owns the connection as the peer reads. A message is never
// cut short, and nothing here ever waits: a sender whose share is full learns so and waits elsewhere.
class QvGConnection : public NOrgSocket {
 public:
  enum PostResult { kPosted, kFull, kRefused };

  explicit QvGConnection(SOCKET socket);
  ~QvGConnection() override;
  // Whatever still waits in the outbox is dropped.
  void Close() override;
  // Close for a peer that is gone or whose bytes cannot be framed: at once, as it is owed nothing more.
  void CloseAtOnce();

  // The client id: non-zero and not reused while this connection exists.
  uint32_t Id() const { return mc_id; }

  // Puts one message of sender in the outbox: kFull while sender's share is full, kRefused once the outbox
  // is closed (or the wire is null).
  PostResult Post(uint32_t sender, const QvGWire& wire);
  // How long the peer has taken nothing while messages waited for it (ms); 0 when nothing waits. It writes
  // first, so that a wait of the owner's (not the peer's) is never counted against the peer.
  DWORD StalledMs();
  // Whether messages wait for the socket to take them.
  bool WantsWrite();
  // Writes what the socket takes now; the owner calls it when the socket is writable.
  void Write();
  // The datagram socket (not owned) that wakes the owner: a post that leaves bytes waiting sends to it, so
  // that the owner waits for the socket to take them.
  void SetOwnerWake(SOCKET wake) { mc_ownerWake = wake; }
  // The service is ending or the server stopping: nothing more goes out, and what waits is dropped.
  void CloseOutbox();

 private:
  // Writes what the socket takes now; the caller holds the send lock. A socket error breaks the connection.
  void prvWrite();
  // CloseOutbox with the send lock held.
  void prvCloseOutbox();
  void prvClose(bool graceful);
  // Closes the outbox and shuts the socket down, so that the peer cannot misread a message cut short; the
  // caller holds the send lock.
  void prvBreak();

  uint32_t mc_id;
  NCriticalSection mc_sendLock;
  // Guarded by mc_sendLock.
  QvGOutbox mc_outbox;
  DWORD mc_lastProgress = 0;  // when the peer last took bytes, or found nothing waiting
  bool mc_closing = false;
  std::atomic<SOCKET> mc_ownerWake{INVALID_SOCKET};
};

// Connections are shared by their service, the room's member records and the deliveries on their way to
// them, so that none of these waits for another to let go.
using QvGConnectionPtr = std::shared_ptr<QvGConnection>;
