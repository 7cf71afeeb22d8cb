#include "QvGConnection.h"

#include <atomic>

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
  // A member that stops reading may hold up the others only for the send time-out of each message.
  SetSendRestTimeout(0);
}
