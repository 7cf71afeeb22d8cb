#pragma once
#include <windows.h>
#include <winsock.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QvGOutbox.h"
#include "QvGProtocol.h"

class NCriticalSection;
class QvGConnection;

// A member of the room.
class QvGClientStateType {
 public:
  virtual ~QvGClientStateType() = default;
  QvGConnection* connection = nullptr;         // not owned
  const sockaddr_in* peerAddress = nullptr;  // not owned
  std::string name;
  // Relays and notices on their way to this member from snapshots taken under the lock; the record (and so
  // the connection) stays until they are handed over.
  std::atomic<int> pendingSends{0};
};

using QvGMemberSnapshot = std::vector<QvGClientStateType*>;

// The room: its key, its members by client id, and the handling of the requests.
class QvGClientStateCtrl {
 public:
  QvGClientStateCtrl(HMODULE module, const char* key);
  QvGClientStateCtrl(const QvGClientStateCtrl&) = delete;
  QvGClientStateCtrl& operator=(const QvGClientStateCtrl&) = delete;
  virtual ~QvGClientStateCtrl();

  bool Initialize();
  void Release();

  void Handle(QvGConnection& connection, const sockaddr_in* peer, const QvGRequest& request);
  // The connection's service ends: a member is removed and the others are told.
  void Leave(QvGConnection& connection);
  // Shutting down: from now on nothing more goes out to members (relays and notices alike), so that a
  // service busy telling a crowd sees the stop at once; replies to a request in hand still go.
  void BeginStopping() { mc_stopping = true; }

 private:
  void prvRelay(QvGConnection& connection, const QvGRequest& request);
  void prvVersion(QvGConnection& connection);
  void prvList(QvGConnection& connection);
  void prvJoin(QvGConnection& connection, const sockaddr_in* peer, const QvGRequest& request);
  uint8_t prvAdd(QvGConnection& connection, const sockaddr_in* peer, const std::string& name);
  // A reply to the requesting connection, from its own share of its outbox.
  template <class Value>
  void prvReply(QvGConnection& connection, void (*poke)(NOrgBuffers&, Value), Value value, int timeoutMs);
  // Posts wire from sender to one member unless the server is stopping.
  void prvSendToMember(QvGClientStateType& member, uint32_t sender, const QvGWire& wire);
  // Every member in ascending id order (or only the one given), each kept until prvSendToSnapshot has sent
  // to it; the caller holds mc_lock.
  QvGMemberSnapshot prvSnapshot(QvGClientStateType* only);
  // Sends to the members of a snapshot, outside the lock, so that a sender waiting for room in one member's
  // outbox holds up nobody else; a null wire sends nothing and only lets the members go.
  void prvSendToSnapshot(const QvGMemberSnapshot& snapshot, uint32_t sender, const QvGWire& wire);

  HMODULE mc_module;
  std::string mc_key;
  NCriticalSection* mc_lock = nullptr;
  std::map<uint32_t, QvGClientStateType*> mc_members;
  std::atomic<bool> mc_stopping{false};
};
