#pragma once
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "NSocket/NOrgSocket.h"
#include "NSocket/NOrgSocketSet.h"
#include "NSynchro/NCriticalSection.h"
#include "QvGOutbox.h"

// An accepted connection of the room server. Replies, relayed data and notices come from any service
// thread; all of them wait in its outbox and go out whole, in order, written by the service thread that owns
// the connection, many at a time. A message is never cut short, and nothing here ever waits: whoever would
// post a message that does not fit learns so first and waits elsewhere.
class QvGConnection : public NOrgSocket {
 public:
  enum Room { kRoom, kNoRoom, kStalled };

  explicit QvGConnection(SOCKET socket);
  ~QvGConnection() override;
  // Whatever still waits in the outbox is dropped.
  void Close() override;
  // Closes without reading what the peer still sent, which resets the connection when bytes were left unread:
  // for a connection with nothing left to read, one whose peer was never sent anything and so loses nothing
  // by a reset, or one that has lingered already for what was on its way.
  void CloseAtOnce();

  // The client id: non-zero and not reused while this connection exists.
  uint32_t Id() const { return mc_id; }

  // How long the message in hand of this connection has waited for room at target: 0 at the first ask
  // there, counted from then until EndWait, so that each target is given its own time whatever the others
  // took. Only the thread that serves the connection's messages calls them.
  DWORD WaitedMs(uint32_t target);
  void EndWait() { mc_waits.clear(); }
  // The peer's service ends after the messages read so far: its end, or the end of its input, was read
  // ahead. From then on an own reply is given up once the peer has taken nothing for the stall time, so
  // that replies it never reads cannot keep it. The serving thread's own.
  void SetEnding() { mc_ending = true; }
  bool Ending() const { return mc_ending; }

  // Whether wire of sender fits in the outbox now: kStalled when it does not and the peer counts as stalled,
  // as it has taken nothing for stallMs while messages waited for it, or has missed a message (FallBehind)
  // and not yet taken everything waiting for it. A message of the peer's own (sender is this connection)
  // counts as stalled only when the peer has taken nothing: it is waited for as long as the peer takes
  // something, which holds up nobody but the peer. It writes first (unless a try a moment ago found the
  // socket full), so that a wait of the owner's, not the peer's, is never counted against the peer. A sealed
  // or closed outbox has room (a post to it is dropped).
  Room RoomFor(uint32_t sender, const QvGWire& wire, DWORD stallMs);
  // Whether the peer's own share has room for a reply: kStalled when it has none, the service is ending
  // and the peer has taken nothing for stallMs, so that the reply is given up (PostOwn drops it).
  Room OwnRoom(DWORD stallMs);
  // Queues a reply to the peer's own request in its own share, unless OwnRoom gives it up.
  bool PostOwn(const QvGWire& wire, DWORD stallMs);
  // A message to this connection was missed for want of room: the peer counts as stalled until its outbox is
  // empty, so that a peer that reads, but too slowly for the room, is not waited for again and again.
  void FallBehind();
  // Whether sender's share still has room for something.
  bool HasRoom(uint32_t sender);
  // Queues one message of sender whatever the limits: the caller has seen it fit (RoomFor), or it is small
  // and must not be lost. False once the outbox is closed (or the wire is null), or when it cannot be kept
  // for want of memory: then it is lost for this connection alone. The owner is woken to write.
  bool Post(uint32_t sender, const QvGWire& wire);
  // Whether messages wait for the socket to take them while the socket is full (the owner selects for
  // writing).
  bool WaitsForWritable();
  // Writes what the socket takes now, when messages wait and the socket is not known to be full; writable:
  // select found the socket writable. The owner calls it, and a poster that wants its message on its way at
  // once.
  void Write(bool writable);
  // The owner's waker (not owned): a post wakes it.
  void SetOwner(NOrgWaker* owner) { mc_owner = owner; }
  // The service is ending: nothing more is posted, and what waits still goes out as the peer takes it.
  void SealOutbox();
  // Whether nothing is left to go out, or the peer has taken nothing for stallMs while something waited.
  bool Drained(DWORD stallMs);
  // When nothing is left to go out: the sending half is shut down, after all that went out, and nothing
  // more goes out; false when something is left (or the outbox is closed already).
  bool EndSending();
  // Whether anything was ever sent to the peer: closing with its bytes unread resets the connection, and a
  // reset can overtake what the system still holds for it. A peer never sent anything loses nothing by it.
  bool SentAny();
  // The server is stopping: nothing more goes out, and what waits is dropped.
  void CloseOutbox();
  // Whether the outbox is closed: the service ended or the connection broke.
  bool OutboxClosed();

 private:
  // Writes what the socket takes now; the caller holds the send lock. A socket error breaks the connection.
  void prvWrite();
  // prvWrite, unless the socket took nothing at a try a moment ago.
  void prvWriteSoon();
  // CloseOutbox with the send lock held.
  void prvCloseOutbox();
  void prvClose(bool graceful);
  // Closes the outbox and shuts the socket down, so that the peer cannot misread a message cut short; the
  // caller holds the send lock.
  void prvBreak();
  DWORD prvStalledMs() const;
  // Whether the peer counts as stalled for a message of sender: it has taken nothing for stallMs, or it
  // has fallen behind and the message is not its own.
  bool prvStalled(uint32_t sender, DWORD stallMs) const;
  // HasRoom with the send lock held.
  bool prvHasRoom(uint32_t sender);
  // Whether a post is taken: the outbox is neither sealed nor closed.
  bool prvTakesPosts() const { return !mc_sealed && !mc_closing && IsOpen(); }

  uint32_t mc_id;
  NCriticalSection mc_sendLock;
  // Guarded by mc_sendLock.
  QvGOutbox mc_outbox;
  DWORD mc_lastProgress = 0;  // when the peer last took bytes, or found nothing waiting
  bool mc_closing = false;
  bool mc_sealed = false;
  bool mc_full = false;  // the socket took no more at the last write
  DWORD mc_lastTry = 0;  // when it did
  bool mc_behind = false;  // a message was missed since the outbox was last empty
  bool mc_sentAny = false;
  std::atomic<NOrgWaker*> mc_owner{nullptr};
  // The serving thread's own: each target's first ask for the message in hand, and whether the service ends.
  std::vector<std::pair<uint32_t, DWORD>> mc_waits;
  bool mc_ending = false;
};

// Connections are shared by their service and the room's member records, so that neither waits for the
// other to let go.
using QvGConnectionPtr = std::shared_ptr<QvGConnection>;

// Whether wire, the message in hand of sender, has room at every one of targets, a target that counts as
// stalled (stallMs) aside. A message waits for room at each target for stallMs at most, counted from when
// that target first had none, whatever the wait at the others: after that, a target that still has none
// misses it whole and falls behind, so that one peer that reads too slowly holds the room up for no longer
// than a peer that reads nothing. Only the sender's own connection is waited for as long as it takes
// something (RoomFor).
bool QvGAllHaveRoom(QvGConnection& sender, const QvGWire& wire, const std::vector<QvGConnectionPtr>& targets,
                    DWORD stallMs);
// Posts wire of sender to every one of targets in their order; one that has no room and counts as stalled
// (stallMs) misses it whole and falls behind. Called for one common order of messages, by every poster under
// one lock.
void QvGPostToAll(uint32_t sender, const QvGWire& wire, const std::vector<QvGConnectionPtr>& targets, DWORD stallMs);
