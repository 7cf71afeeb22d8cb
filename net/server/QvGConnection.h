#pragma once
#include <atomic>

#include "NSocket/NOrgSocket.h"
#include "NSynchro/NCriticalSection.h"
#include "NThread/NThreadCtrl.h"
#include "QvGOutbox.h"

// An accepted connection of the room server. Replies come from its own service thread and relayed data
// and notices from other members' threads; all of them wait in its outbox and go out whole, in order, from
// whichever thread finds the socket ready, and from a writer thread of its own once the peer falls behind.
// A message is never cut short: a peer that reads slowly only holds up the sender that fills its share.
class QvGConnection : public NOrgSocket {
 public:
  explicit QvGConnection(SOCKET socket);
  ~QvGConnection() override;
  // Whatever still waits in the outbox is dropped.
  void Close() override;

  // The client id: non-zero and not reused while this connection exists.
  uint32_t Id() const { return mc_id; }

  // Puts one message of sender in the outbox. While sender's share is full it waits as long as the peer
  // keeps taking bytes; once the peer has taken none for timeoutMs, or when the connection is closing, the
  // message is dropped (false).
  bool Post(uint32_t sender, const QvGWire& wire, int timeoutMs);
  // The service is ending or the server stopping: nothing more goes out, and what waits is dropped.
  void CloseOutbox();
  // From now on every Post gives up, also one already waiting for the send lock, without this call waiting
  // for it: a stopping server refuses every connection's messages first, so that senders queued for one
  // member do not each send in turn while the others' outboxes are closed one by one.
  void RefusePosts() { mc_closing = true; }

 private:
  class Writer : public NThreadFuncBase {
   public:
    explicit Writer(QvGConnection* connection) : mc_connection(connection) {}
    bool Run() override { return mc_connection->prvWriterStep(); }

   private:
    QvGConnection* mc_connection;
  };

  // Writes what the socket takes now; the caller holds the send lock. A socket error breaks the connection.
  void prvWrite();
  bool prvWriterStep();
  // Makes the writer's events and starts it unless it runs; the caller holds the send lock.
  bool prvStartWriter();
  // CloseOutbox with the send lock held.
  void prvCloseOutbox();
  // Closes the outbox and shuts the socket down, so that the peer cannot misread a message cut short; the
  // caller holds the send lock.
  void prvBreak();

  uint32_t mc_id;
  NCriticalSection mc_sendLock;
  // Guarded by mc_sendLock.
  QvGOutbox mc_outbox;
  DWORD mc_lastProgress = 0;  // when the peer last took bytes, or found nothing waiting
  std::atomic<bool> mc_closing{false};
  bool mc_writerStarted = false;
  // Signalled when messages wait for the writer, and when the peer took bytes.
  HANDLE mc_work = nullptr;
  HANDLE mc_room = nullptr;
  Writer mc_writerFunc{this};
  NThreadCtrl mc_writer;
};
