#pragma once
#include "NSocket/NOrgSocket.h"
#include "NSynchro/NCriticalSection.h"

// An accepted connection of the room server. Replies come from its own service thread and relayed data
// and notices from other members' threads, so every message is built and sent under its send lock.
class QvGConnection : public NOrgSocket {
 public:
  explicit QvGConnection(SOCKET socket);

  // The client id: non-zero and not reused while this connection exists.
  uint32_t Id() const { return mc_id; }

  // build(NOrgBuffers&) pokes one message, which is then sent; 0, 1 or 2 as NOrgSocket::Send.
  template <class Build>
  int SendBuilt(Build build, int timeoutMs) {
    NCriticalSectionLock lock(&mc_sendLock);
    ClearSendBuffer();
    build(static_cast<NOrgBuffers&>(*this));
    return Send(timeoutMs);
  }

 private:
  uint32_t mc_id;
  NCriticalSection mc_sendLock;
};
