#include "QvGClientStateCtrl.h"

#include <new>

#include "Format/dll/NDllCtrl.h"
#include "NSynchro/NCriticalSection.h"
#include "QvGConnection.h"

namespace {

// How long a reply or notice may wait for its receiver before it is dropped.
constexpr int kSendTimeoutMs = 1000;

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

void QvGClientStateCtrl::prvSendToMember(QvGClientStateType& member, uint32_t sender, const QvGWire& wire) {
  if (!mc_stopping) member.connection->Post(sender, wire, kSendTimeoutMs);
}

QvGMemberSnapshot QvGClientStateCtrl::prvSnapshot(QvGClientStateType* only) {
  QvGMemberSnapshot snapshot;
  if (only) {
    snapshot.push_back(only);
  } else {
    snapshot.reserve(mc_members.size());
    for (auto& member : mc_members) snapshot.push_back(member.second);
  }
  for (QvGClientStateType* member : snapshot) ++member->pendingSends;
  return snapshot;
}

void QvGClientStateCtrl::prvSendToSnapshot(const QvGMemberSnapshot& snapshot, uint32_t sender, const QvGWire& wire) {
  for (QvGClientStateType* member : snapshot) {
    try {
      prvSendToMember(*member, sender, wire);
    } catch (const std::bad_alloc&) {
    }
    --member->pendingSends;
  }
}

template <class Value>
void QvGClientStateCtrl::prvReply(QvGConnection& connection, void (*poke)(NOrgBuffers&, Value), Value value,
                                  int timeoutMs) {
  connection.Post(connection.Id(), QvGMakeWire([&](NOrgBuffers& out) { poke(out, value); }), timeoutMs);
}

void QvGClientStateCtrl::Handle(QvGConnection& connection, const sockaddr_in* peer, const QvGRequest& request) {
  try {
    switch (request.kind) {
      case QvGRequestKind::Relay:
        prvRelay(connection, request);
        break;
      case QvGRequestKind::Version:
        prvVersion(connection);
        break;
      case QvGRequestKind::List:
        prvList(connection);
        break;
      case QvGRequestKind::Join:
        prvJoin(connection, peer, request);
        break;
      default:
        break;
    }
  } catch (const std::bad_alloc&) {
    // A request that cannot be served for want of memory is dropped; the service goes on.
  }
}

void QvGClientStateCtrl::prvRelay(QvGConnection& connection, const QvGRequest& request) {
  // Any accepted connection may relay; the data goes out as it came, whatever it holds. It is handed to the
  // receivers outside the lock, so that a sender waiting for room in one receiver's outbox holds up no other.
  QvGMemberSnapshot snapshot;
  if (!request.data.empty()) {
    NCriticalSectionLock lock(mc_lock);
    if (request.mode == 1) {
      snapshot = prvSnapshot(nullptr);
    } else {
      const auto found = mc_members.find(request.target);
      if (found != mc_members.end()) snapshot = prvSnapshot(found->second);
    }
  }
  if (request.mode == 0 && snapshot.empty()) {
    prvReply(connection, QvGPokeRelayFailed, request.target, kSendTimeoutMs);
    return;
  }
  QvGWire wire;
  try {
    wire = QvGMakeWire([&](NOrgBuffers& out) { QvGPokeData(out, request.data); });
  } catch (const std::bad_alloc&) {
    // Nothing goes out, but every member of the snapshot is let go below.
  }
  prvSendToSnapshot(snapshot, connection.Id(), wire);
}

void QvGClientStateCtrl::prvVersion(QvGConnection& connection) {
  std::string version;
  char path[MAX_PATH + 1] = {};
  if (mc_module && GetModuleFileNameA(mc_module, path, MAX_PATH) > 0) version = ReadVersionString(path, "FileVersion");
  connection.Post(connection.Id(), QvGMakeWire([&](NOrgBuffers& out) { QvGPokeVersion(out, !version.empty(), version); }),
                  kSendTimeoutMs);
}

void QvGClientStateCtrl::prvList(QvGConnection& connection) {
  QvGMemberList members;
  {
    NCriticalSectionLock lock(mc_lock);
    for (const auto& member : mc_members) members.emplace_back(member.first, member.second->name);
  }
  connection.Post(connection.Id(), QvGMakeWire([&](NOrgBuffers& out) { QvGPokeList(out, members); }), kSendTimeoutMs);
}

void QvGClientStateCtrl::prvJoin(QvGConnection& connection, const sockaddr_in* peer, const QvGRequest& request) {
  uint8_t refusal = kQvGRefuseOther;
  if (!request.hasKey || request.key != mc_key) {
    refusal = kQvGRefuseKey;
  } else if (request.hasName && !request.name.empty() && request.name.size() <= kQvGMaxName) {
    refusal = prvAdd(connection, peer, request.name);
    if (refusal == 0xFF) return;
  }
  prvReply(connection, QvGPokeJoinRefused, refusal, kSendTimeoutMs);
}

// Adds the member, answers it and tells every member; or answers with a refusal reason for the caller
// to send (0xFF when accepted).
uint8_t QvGClientStateCtrl::prvAdd(QvGConnection& connection, const sockaddr_in* peer, const std::string& name) {
  QvGClientStateType* record = new (std::nothrow) QvGClientStateType;
  if (!record) return kQvGRefuseOther;
  record->connection = &connection;
  record->peerAddress = peer;
  record->name = name;

  QvGMemberSnapshot snapshot;
  {
    NCriticalSectionLock lock(mc_lock);
    uint8_t refusal = 0xFF;
    for (const auto& member : mc_members) {
      if (member.second->name == name) refusal = kQvGRefuseNameTaken;
    }
    if (refusal == 0xFF && mc_members.count(connection.Id()) != 0) refusal = kQvGRefuseOther;
    if (refusal != 0xFF) {
      delete record;
      return refusal;
    }
    try {
      mc_members.emplace(connection.Id(), record);
    } catch (const std::bad_alloc&) {
      delete record;
      return kQvGRefuseOther;
    }
    // Under the lock, so that the acceptance reaches the new member before any relayed data; without waiting
    // for room, so that the lock is never held for a slow peer.
    prvReply(connection, QvGPokeJoinAccepted, connection.Id(), 0);
    try {
      snapshot = prvSnapshot(nullptr);
    } catch (const std::bad_alloc&) {
      return 0xFF;  // joined; the others are not told for want of memory
    }
  }
  const uint32_t id = connection.Id();
  QvGWire wire;
  try {
    wire = QvGMakeWire([&](NOrgBuffers& out) { QvGPokeJoined(out, id, name); });
  } catch (const std::bad_alloc&) {
    // The others are not told for want of memory; the snapshot is let go below.
  }
  prvSendToSnapshot(snapshot, id, wire);
  return 0xFF;
}

void QvGClientStateCtrl::Leave(QvGConnection& connection) {
  QvGClientStateType* record = nullptr;
  QvGMemberSnapshot snapshot;
  {
    NCriticalSectionLock lock(mc_lock);
    const auto found = mc_members.find(connection.Id());
    if (found == mc_members.end()) return;
    record = found->second;
    mc_members.erase(found);
    // A server that is stopping tells nobody: every member is leaving at once.
    try {
      if (!mc_stopping) snapshot = prvSnapshot(nullptr);
    } catch (const std::bad_alloc&) {
    }
  }
  const uint32_t id = connection.Id();
  QvGWire wire;
  try {
    wire = QvGMakeWire([&](NOrgBuffers& out) { QvGPokeLeft(out, id); });
  } catch (const std::bad_alloc&) {
    // The others are not told for want of memory; the snapshot is let go below.
  }
  prvSendToSnapshot(snapshot, id, wire);
  // Notices of other members' snapshots may still be on their way here; each ends within its send time-out.
  while (record->pendingSends.load() != 0) Sleep(1);
  delete record;
}
