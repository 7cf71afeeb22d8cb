#pragma once
#include <windows.h>
#include <winsock.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QvGProtocol.h"
#include "QvGService.h"

class NCriticalSection;

// A member of the room.
class QvGClientStateType {
 public:
  virtual ~QvGClientStateType() = default;
  QvGConnectionPtr connection;
  sockaddr_in peerAddress = {};  // kept and not used further
  std::string name;
};

// The room: its key, its members by client id, and the handling of the requests.
class QvGClientStateCtrl : public QvGService {
 public:
  QvGClientStateCtrl(HMODULE module, const char* key);
  QvGClientStateCtrl(const QvGClientStateCtrl&) = delete;
  QvGClientStateCtrl& operator=(const QvGClientStateCtrl&) = delete;
  ~QvGClientStateCtrl() override;

  bool Initialize();
  void Release();

  // One request; the end request ends the service, whatever waits for the requester. Any other request is
  // held while a reply to the requester has no room in its own share (unless the requester's service ends
  // and its peer has taken nothing for 1 s: the reply is then given up), or while what it sends to members has
  // no room at one that has not stalled, for 1 s at most there: a member that has no room for it then misses it.
  QvGServed Serve(const QvGConnectionPtr& connection, const sockaddr_in& peer) override;
  bool EndsService(const std::vector<uint8_t>& payload) override;
  // A member is removed and the others are told.
  void Leave(QvGConnection& connection) override;
  // Shutting down: from now on nothing more goes out to members (relays and notices alike); replies to a
  // request in hand still go.
  void BeginStopping() { mc_stopping = true; }

 private:
  QvGServed prvRelay(const QvGConnectionPtr& connection, const QvGRequest& request);
  void prvVersion(const QvGConnectionPtr& connection);
  void prvList(const QvGConnectionPtr& connection);
  QvGServed prvJoin(const QvGConnectionPtr& connection, const sockaddr_in& peer, const QvGRequest& request);
  // Adds the member, answers it and tells every member, itself included; or answers with a refusal reason for
  // the caller to send (kAdded when added, kHeldBack when the notice has no room yet).
  uint8_t prvAdd(const QvGConnectionPtr& connection, const sockaddr_in& peer, const std::string& name);
  // mc_targets: every member in ascending id order (or only the one given), none while stopping; the caller
  // holds mc_lock.
  void prvTargetMembers(QvGClientStateType* only);

  HMODULE mc_module;
  std::string mc_key;
  NCriticalSection* mc_lock = nullptr;
  std::map<uint32_t, QvGClientStateType*> mc_members;
  // Guarded by mc_lock: the connections a message under the lock goes to.
  std::vector<QvGConnectionPtr> mc_targets;
  std::atomic<bool> mc_stopping{false};
};
