#pragma once
#include <windows.h>
#include <winsock.h>

#include <cstdint>
#include <vector>

#include "QvGConnection.h"

// What became of a message a service was given.
enum class QvGServed {
  kDone,
  // Not served for now, as what it would send has no room yet: it is given again later, and nothing else of
  // its connection is served meanwhile, so that a sender that outpaces a reader is the one held up. What
  // follows it is only read ahead, so that an end behind it is seen (EndsService).
  kHeld,
  // The service of the connection ends.
  kEnd,
};

// What the service threads do with their connections' messages.
class QvGService {
 public:
  virtual ~QvGService() = default;
  // Serves the message in connection's receive buffer (from its start).
  virtual QvGServed Serve(const QvGConnectionPtr& connection, const sockaddr_in& peer) = 0;
  // Whether payload, a message still to be served, ends the service when it is.
  virtual bool EndsService(const std::vector<uint8_t>& payload) = 0;
  // The service of connection ends (nothing more is posted to it already).
  virtual void Leave(QvGConnection& connection) = 0;
};
