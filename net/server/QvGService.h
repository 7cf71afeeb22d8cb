#pragma once
#include <windows.h>
#include <winsock.h>

#include <cstdint>
#include <vector>

#include "QvGConnection.h"

// One message on its way from sender to each of targets, in order. The service thread that made it hands
// it over target by target as each has room, and holds the sender's input back until it is done, so that a
// sender that outpaces a reader is the one held up. A target whose peer takes nothing for timeoutMs loses the
// message; the others still get it.
struct QvGDelivery {
  uint32_t sender = 0;
  QvGWire wire;
  std::vector<QvGConnectionPtr> targets;
  int timeoutMs = 0;
};

// What the service threads do with their connections' messages.
class QvGService {
 public:
  virtual ~QvGService() = default;
  // Serves the message in connection's receive buffer; what it sends comes back in delivery. False ends the
  // service of the connection.
  virtual bool Serve(const QvGConnectionPtr& connection, const sockaddr_in& peer, QvGDelivery& delivery) = 0;
  // The service of connection ends (its outbox is closed already); what it sends comes back in delivery.
  virtual void Leave(QvGConnection& connection, QvGDelivery& delivery) = 0;
};
