#include "QvGClientStateCtrl.h"

#include <new>

#include "Format/dll/NDllCtrl.h"
#include "NSynchro/NCriticalSection.h"

namespace {

// How long a reply or notice may wait for a receiver that takes nothing before it is dropped for it.
constexpr int kSendTimeoutMs = 1000;

// delivery: one message from sender, built by build, to the targets set later.
template <class Build>
void stMessage(QvGDelivery& delivery, uint32_t sender, Build build) {
  delivery.sender = sender;
  delivery.wire = QvGMakeWire(build);
  delivery.timeoutMs = kSendTimeoutMs;
}

// delivery: a reply to the requesting connection, from its own share of its outbox.
template <class Build>
void stReply(QvGDelivery& delivery, const QvGConnectionPtr& connection, Build build) {
  stMessage(delivery, connection->Id(), build);
  delivery.targets.assign(1, connection);
}

}  // namespace

QvGClientStateCtrl::QvGClientStateCtrl(HMODULE module, const char* key)
    : mc_module(module), mc_key(key ? key : "") {}

QvGClientStateCtrl::~QvGClientStateCtrl() { Release(); }

bool QvGClientStateCtrl::Initialize() {
  Release();
  mc_lock = new (std::nothrow) NCriticalSection;
  if (!mc_lock || !mc_lock->Initialize()) {
    Release();
    return false;
  }
  return true;
}

void QvGClientStateCtrl::Release() {
  delete mc_lock;
  mc_lock = nullptr;
  for (auto& member : mc_members) delete member.second;
  mc_members.clear();
}

void QvGClientStateCtrl::prvTargetMembers(QvGClientStateType* only, QvGDelivery& delivery) {
  delivery.targets.clear();
  if (mc_stopping) return;
  if (only) {
    delivery.targets.push_back(only->connection);
    return;
  }
  delivery.targets.reserve(mc_members.size());
  for (auto& member : mc_members) delivery.targets.push_back(member.second->connection);
}

bool QvGClientStateCtrl::Serve(const QvGConnectionPtr& connection, const sockaddr_in& peer, QvGDelivery& delivery) {
  const QvGRequest request = QvGReadRequest(*connection);
  switch (request.kind) {
    case QvGRequestKind::Relay:
      prvRelay(connection, request, delivery);
      break;
    case QvGRequestKind::Version:
      prvVersion(connection, delivery);
      break;
    case QvGRequestKind::List:
      prvList(connection, delivery);
      break;
    case QvGRequestKind::Join:
      prvJoin(connection, peer, request, delivery);
      break;
    case QvGRequestKind::End:
      return false;
    default:
      break;
  }
  return true;
}

void QvGClientStateCtrl::prvRelay(const QvGConnectionPtr& connection, const QvGRequest& request,
                                  QvGDelivery& delivery) {
  // Any accepted connection may relay; the data goes out as it came, whatever it holds.
  bool found = false;  // the target of mode 0
  if (!request.data.empty()) {
    NCriticalSectionLock lock(mc_lock);
    if (request.mode == 1) {
      prvTargetMembers(nullptr, delivery);
    } else {
      const auto member = mc_members.find(request.target);
      found = member != mc_members.end();
      if (found) prvTargetMembers(member->second, delivery);
    }
  }
  if (request.mode == 0 && !found) {
    stReply(delivery, connection, [&](NOrgBuffers& out) { QvGPokeRelayFailed(out, request.target); });
    return;
  }
  stMessage(delivery, connection->Id(), [&](NOrgBuffers& out) { QvGPokeData(out, request.data); });
}

void QvGClientStateCtrl::prvVersion(const QvGConnectionPtr& connection, QvGDelivery& delivery) {
  std::string version;
  char path[MAX_PATH + 1] = {};
  if (mc_module && GetModuleFileNameA(mc_module, path, MAX_PATH) > 0) version = ReadVersionString(path, "FileVersion");
  stReply(delivery, connection, [&](NOrgBuffers& out) { QvGPokeVersion(out, !version.empty(), version); });
}

void QvGClientStateCtrl::prvList(const QvGConnectionPtr& connection, QvGDelivery& delivery) {
  QvGMemberList members;
  {
    NCriticalSectionLock lock(mc_lock);
    for (const auto& member : mc_members) members.emplace_back(member.first, member.second->name);
  }
  stReply(delivery, connection, [&](NOrgBuffers& out) { QvGPokeList(out, members); });
}

void QvGClientStateCtrl::prvJoin(const QvGConnectionPtr& connection, const sockaddr_in& peer,
                                 const QvGRequest& request, QvGDelivery& delivery) {
  uint8_t refusal = kQvGRefuseOther;
  if (!request.hasKey || request.key != mc_key) {
    refusal = kQvGRefuseKey;
  } else if (request.hasName && !request.name.empty() && request.name.size() <= kQvGMaxName) {
    refusal = prvAdd(connection, peer, request.name, delivery);
    if (refusal == 0xFF) return;
  }
  stReply(delivery, connection, [&](NOrgBuffers& out) { QvGPokeJoinRefused(out, refusal); });
}

uint8_t QvGClientStateCtrl::prvAdd(const QvGConnectionPtr& connection, const sockaddr_in& peer,
                                   const std::string& name, QvGDelivery& delivery) {
  const uint32_t id = connection->Id();
  // Made before the lock, so that only the targets are taken under it.
  const QvGWire accepted = QvGMakeWire([&](NOrgBuffers& out) { QvGPokeJoinAccepted(out, id); });
  stMessage(delivery, id, [&](NOrgBuffers& out) { QvGPokeJoined(out, id, name); });
  QvGClientStateType* record = new (std::nothrow) QvGClientStateType;
  if (!record) {
    delivery = QvGDelivery();
    return kQvGRefuseOther;
  }
  record->connection = connection;
  record->peerAddress = peer;
  record->name = name;

  NCriticalSectionLock lock(mc_lock);
  uint8_t refusal = 0xFF;
  for (const auto& member : mc_members) {
    if (member.second->name == name) refusal = kQvGRefuseNameTaken;
  }
  if (refusal == 0xFF && mc_members.count(id) != 0) refusal = kQvGRefuseOther;
  if (refusal == 0xFF) {
    try {
      mc_members.emplace(id, record);
    } catch (const std::bad_alloc&) {
      refusal = kQvGRefuseOther;
    }
  }
  if (refusal != 0xFF) {
    delete record;
    delivery = QvGDelivery();
    return refusal;
  }
  // Under the lock, so that the acceptance reaches the new member before any relayed data; without waiting
  // for room, so that the lock is never held for a slow peer.
  connection->Post(id, accepted);
  try {
    prvTargetMembers(nullptr, delivery);
  } catch (const std::bad_alloc&) {
    delivery = QvGDelivery();  // joined; the others are not told for want of memory
  }
  return 0xFF;
}

void QvGClientStateCtrl::Leave(QvGConnection& connection, QvGDelivery& delivery) {
  const uint32_t id = connection.Id();
  QvGClientStateType* record = nullptr;
  {
    NCriticalSectionLock lock(mc_lock);
    const auto found = mc_members.find(id);
    if (found == mc_members.end()) return;
    record = found->second;
    mc_members.erase(found);
    try {
      // A server that is stopping tells nobody: every member is leaving at once.
      prvTargetMembers(nullptr, delivery);
    } catch (const std::bad_alloc&) {
      delivery.targets.clear();
    }
  }
  delete record;
  if (!delivery.targets.empty()) stMessage(delivery, id, [&](NOrgBuffers& out) { QvGPokeLeft(out, id); });
}
