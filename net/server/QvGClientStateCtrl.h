#pragma once
#include <windows.h>
#include <winsock.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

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

  // One request; the end request ends the service.
  bool Serve(const QvGConnectionPtr& connection, const sockaddr_in& peer, QvGDelivery& delivery) override;
  // A member is removed and the others are told.
  void Leave(QvGConnection& connection, QvGDelivery& delivery) override;
  // Shutting down: from now on nothing more goes out to members (relays and notices alike); replies to a
  // request in hand still go.
  void BeginStopping() { mc_stopping = true; }

 private:
  void prvRelay(const QvGConnectionPtr& connection, const QvGRequest& request, QvGDelivery& delivery);
  void prvVersion(const QvGConnectionPtr& connection, QvGDelivery& delivery);
  void prvList(const QvGConnectionPtr& connection, QvGDelivery& delivery);
  void prvJoin(const QvGConnectionPtr& connection, const sockaddr_in& peer, const QvGRequest& request,
               QvGDelivery& delivery);
  // Adds the member, answers it and makes its joined notice; or answers with a refusal reason for the caller
  // to send (0xFF when accepted).
  uint8_t prvAdd(const QvGConnectionPtr& connection, const sockaddr_in& peer, const std::string& name,
                 QvGDelivery& delivery);
  // Every member in ascending id order (or only the one given) as the targets of delivery, none while
  // stopping; the caller holds mc_lock.
  void prvTargetMembers(QvGClientStateType* only, QvGDelivery& delivery);

  HMODULE mc_module;
  std::string mc_key;
  NCriticalSection* mc_lock = nullptr;
  std::map<uint32_t, QvGClientStateType*> mc_members;
  std::atomic<bool> mc_stopping{false};
};
