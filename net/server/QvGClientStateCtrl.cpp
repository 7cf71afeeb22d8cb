#include "QvGClientStateCtrl.h"

#include <algorithm>
#include <memory>
#include <new>

#include "Format/dll/NDllCtrl.h"
#include "NSynchro/NCriticalSection.h"

namespace {

// How long a message may wait for room at a member before it is dropped for that member, whether the member
// takes nothing or takes too little.
constexpr DWORD kSendTimeoutMs = 1000;
constexpr uint8_t kAdded = 0xFF;
constexpr uint8_t kHeldBack = 0xFE;

// A reply to the requesting connection, from its own share of its outbox. Serve saw that share not full, so
// the reply is never dropped for want of room: the next request waits instead. It is given up only as the
// send of one reply would give it up, when the service ends and the peer has taken nothing for a while.
template <class Build>
void stReply(const QvGConnectionPtr& connection, Build build) {
  connection->PostOwn(QvGMakeWire(build), kSendTimeoutMs);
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
  mc_targets.clear();
}

void QvGClientStateCtrl::prvTargetMembers(QvGClientStateType* only) {
  mc_targets.clear();
  if (mc_stopping) return;
  if (only) {
    mc_targets.push_back(only->connection);
    return;
  }
  for (auto& member : mc_members) mc_targets.push_back(member.second->connection);
}

QvGServed QvGClientStateCtrl::Serve(const QvGConnectionPtr& connection, const sockaddr_in& peer) {
  // The end sends nothing, so it needs no room: a member whose replies fill its share still leaves.
  if (EndsService(connection->RecvBuffer())) return QvGServed::kEnd;
  if (connection->OwnRoom(kSendTimeoutMs) == QvGConnection::kNoRoom) return QvGServed::kHeld;
  const QvGRequest request = QvGReadRequest(*connection);
  switch (request.kind) {
    case QvGRequestKind::Relay:
      return prvRelay(connection, request);
    case QvGRequestKind::Version:
      prvVersion(connection);
      break;
    case QvGRequestKind::List:
      prvList(connection);
      break;
    case QvGRequestKind::Join:
      return prvJoin(connection, peer, request);
    default:
      break;
  }
  return QvGServed::kDone;
}

QvGServed QvGClientStateCtrl::prvRelay(const QvGConnectionPtr& connection, const QvGRequest& request) {
  // Any accepted connection may relay; the data goes out as it came, whatever it holds.
  bool found = false;  // the target of mode 0
  QvGConnectionPtr one;  // it, when the data went to it
  if (!request.data.empty()) {
    const QvGWire wire = QvGMakeWire([&](NOrgBuffers& out) { QvGPokeData(out, request.data); });
    NCriticalSectionLock lock(mc_lock);
    if (request.mode == 1) {
      prvTargetMembers(nullptr);
    } else {
      const auto member = mc_members.find(request.target);
      found = member != mc_members.end();
      prvTargetMembers(found ? member->second : nullptr);
      if (!found) mc_targets.clear();
    }
    // Handed to every target at once under the lock, so that every member sees one order of messages.
    if (!QvGAllHaveRoom(*connection, wire, mc_targets, kSendTimeoutMs)) return QvGServed::kHeld;
    QvGPostToAll(connection->Id(), wire, mc_targets, kSendTimeoutMs);
    if (request.mode == 0 && !mc_targets.empty()) one = mc_targets.front();
  }
  // Data for one member goes on its way at once, without waiting for the thread that owns its connection;
  // data for all is written by the owners, each writing many messages at a time.
  if (one) one->Write(false);
  if (request.mode == 0 && !found) {
    stReply(connection, [&](NOrgBuffers& out) { QvGPokeRelayFailed(out, request.target); });
  }
  return QvGServed::kDone;
}

void QvGClientStateCtrl::prvVersion(const QvGConnectionPtr& connection) {
  std::string version;
  char path[MAX_PATH + 1] = {};
  if (mc_module && GetModuleFileNameA(mc_module, path, MAX_PATH) > 0) version = ReadVersionString(path, "FileVersion");
  stReply(connection, [&](NOrgBuffers& out) { QvGPokeVersion(out, !version.empty(), version); });
}

void QvGClientStateCtrl::prvList(const QvGConnectionPtr& connection) {
  QvGMemberList members;
  {
    NCriticalSectionLock lock(mc_lock);
    for (const auto& member : mc_members) members.emplace_back(member.first, member.second->name);
  }
  stReply(connection, [&](NOrgBuffers& out) { QvGPokeList(out, members); });
}

QvGServed QvGClientStateCtrl::prvJoin(const QvGConnectionPtr& connection, const sockaddr_in& peer,
                                      const QvGRequest& request) {
  uint8_t refusal = kQvGRefuseOther;
  if (!request.hasKey || request.key != mc_key) {
    refusal = kQvGRefuseKey;
  } else if (request.hasName && !request.name.empty() && request.name.size() <= kQvGMaxName) {
    refusal = prvAdd(connection, peer, request.name);
    if (refusal == kAdded) return QvGServed::kDone;
    if (refusal == kHeldBack) return QvGServed::kHeld;
  }
  stReply(connection, [&](NOrgBuffers& out) { QvGPokeJoinRefused(out, refusal); });
  return QvGServed::kDone;
}

uint8_t QvGClientStateCtrl::prvAdd(const QvGConnectionPtr& connection, const sockaddr_in& peer,
                                   const std::string& name) {
  const uint32_t id = connection->Id();
  // Made before the lock, so that only the posts are made under it.
  std::unique_ptr<QvGClientStateType> record;
  QvGWire accepted, joined;
  try {
    accepted = QvGMakeWire([&](NOrgBuffers& out) { QvGPokeJoinAccepted(out, id); });
    joined = QvGMakeWire([&](NOrgBuffers& out) { QvGPokeJoined(out, id, name); });
    record = std::make_unique<QvGClientStateType>();
    record->connection = connection;
    record->peerAddress = peer;
    record->name = name;
  } catch (const std::bad_alloc&) {
    return kQvGRefuseOther;
  }

  NCriticalSectionLock lock(mc_lock);
  for (const auto& member : mc_members) {
    if (member.second->name == name) return kQvGRefuseNameTaken;
  }
  if (mc_members.count(id) != 0) return kQvGRefuseOther;
  try {
    prvTargetMembers(nullptr);
    // The new member hears of itself too, in its place in id order.
    mc_targets.insert(std::upper_bound(mc_targets.begin(), mc_targets.end(), id,
                                       [](uint32_t key, const QvGConnectionPtr& target) { return key < target->Id(); }),
                      connection);
    if (!QvGAllHaveRoom(*connection, joined, mc_targets, kSendTimeoutMs)) return kHeldBack;
    mc_members.emplace(id, record.get());
  } catch (const std::bad_alloc&) {
    return kQvGRefuseOther;
  }
  record.release();
  // The acceptance first, so that it reaches the new member before its joined notice and before any relay.
  connection->PostOwn(accepted, kSendTimeoutMs);
  QvGPostToAll(id, joined, mc_targets, kSendTimeoutMs);
  return kAdded;
}

bool QvGClientStateCtrl::EndsService(const std::vector<uint8_t>& payload) {
  return !payload.empty() && payload[0] == kQvGRequestEnd;
}

void QvGClientStateCtrl::Leave(QvGConnection& connection) {
  const uint32_t id = connection.Id();
  std::unique_ptr<QvGClientStateType> record;
  NCriticalSectionLock lock(mc_lock);
  const auto found = mc_members.find(id);
  if (found == mc_members.end()) return;
  record.reset(found->second);
  mc_members.erase(found);
  // A server that is stopping tells nobody: every member is leaving at once. The notice is never held back:
  // it is small, and a member without room for it that has not stalled still gets it.
  prvTargetMembers(nullptr);
  if (!mc_targets.empty()) QvGPostToAll(id, QvGMakeWire([&](NOrgBuffers& out) { QvGPokeLeft(out, id); }), mc_targets, kSendTimeoutMs);
}
