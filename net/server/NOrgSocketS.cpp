#include "NOrgSocketS.h"

#include <algorithm>
#include <new>

#include "NSocket/NOrgSocketSet.h"
#include "NThreadFuncClass.h"

namespace {

constexpr int kAcceptWaitMs = 1500;
// The wait for connections looks at the stop flag this often.
constexpr int kAcceptSliceMs = 50;
// Connections accepted in one pass at most, so that a flood of them cannot keep a pass going for good.
constexpr int kMaxAcceptsPerPass = 1024;
// Connections the system may hold until an accept pass takes them. A new client waits behind every one
// of them, so the queue stays short enough to be worked through well within a second even when all of them
// are hostile; past it the system turns openings away and their peers retry later, which slows a flood of
// openings rather than every client. (The system's maximum let a flood queue thousands ahead of a client.)
constexpr int kListenBacklog = 128;
// What the system may hold for a client beyond its outbox: small, so that a backlog waits in the outbox,
// where each sender has its share, rather than in one queue that serves whoever filled it first. Accepted
// connections take it from the listening socket.
constexpr int kClientSendBytes = 64 * 1024;

// Whether a connection just accepted needs no service: its peer has already closed or reset it, or the
// first bytes it sent cannot begin a message, so that nothing it sends could ever be read. It is asked without
// waiting: an accepted socket does not block, as the listening socket does not.
bool stNeedsNoService(SOCKET client) {
  uint8_t head[2];
  const int peeked = recv(client, reinterpret_cast<char*>(head), sizeof(head), MSG_PEEK);
  if (peeked == SOCKET_ERROR) return WSAGetLastError() != WSAEWOULDBLOCK;
  if (peeked == 0) return true;
  NOrgFramer framer;
  framer.Feed(head, static_cast<size_t>(peeked));
  return framer.GetState() == NOrgFramer::kBroken;
}

}  // namespace

NOrgSocketS::~NOrgSocketS() { NOrgSocketS::Release(); }

void NOrgSocketS::prvSetFlag(NCriticalSection* section, uint8_t& flag, uint8_t value) {
  NCriticalSectionLock lock(section);
  flag = value;
}

bool NOrgSocketS::IsStopping() {
  if (!mc_pcsDestroyServer) return true;
  NCriticalSectionLock lock(mc_pcsDestroyServer);
  return mc_stopping != 0;
}

void NOrgSocketS::BeginStopping() {
  prvSetFlag(mc_pcsDestroyServer, mc_stopping, 1);
  NOrgWake(mc_wake);
}

bool NOrgSocketS::Create(uint16_t port, int type) {
  Release();
  NCriticalSection** sections[] = {&mc_pcsWaitAccept, &mc_pcsDestroyServer};
  for (NCriticalSection** section : sections) {
    *section = new (std::nothrow) NCriticalSection;
    if (!*section || !(*section)->Initialize()) {
      Release();
      return false;
    }
  }
  WSADATA data;
  if (WSAStartup(mc_winsockVersion, &data) != 0) {
    Release();
    return false;
  }
  mc_winsockStarted = 1;
  mc_wake = NOrgOpenWakeSocket();
  const SOCKET listener = socket(AF_INET, type, 0);
  if (mc_wake == INVALID_SOCKET || listener == INVALID_SOCKET) {
    if (listener != INVALID_SOCKET) closesocket(listener);
    Release();
    return false;
  }
  SetWakeSocket(mc_wake);
  prtAttach(listener);
  setsockopt(mc_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&kClientSendBytes),
             sizeof(kClientSendBytes));
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (bind(mc_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == SOCKET_ERROR ||
      listen(mc_socket, kListenBacklog) == SOCKET_ERROR) {
    Release();
    return false;
  }
  prvSetFlag(mc_pcsDestroyServer, mc_stopping, 0);
  try {
    for (int i = 0; i < kServiceThreads; ++i) {
      mc_clientThreads.push_back(nullptr);
      mc_clientThreads.back() = new NThreadFuncCtrl(this);
      if (!mc_clientThreads.back()->Start(mc_wake)) throw std::bad_alloc();
    }
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  return true;
}

void NOrgSocketS::prvCountPass(int step) {
  NCriticalSectionLock lock(mc_pcsWaitAccept);
  mc_passes += step;
}

int NOrgSocketS::Accept(QvGService* service) {
  if (!mc_pcsWaitAccept) return kStopping;
  // Counted before the stop flag is read, so that Release, which sets the flag first, waits for every pass
  // that may still use the listening socket or the service threads.
  prvCountPass(1);
  const int result = IsStopping() ? kStopping : prvAcceptAll(service);
  prvCountPass(-1);
  return result;
}

int NOrgSocketS::prvAcceptAll(QvGService* service) {
  if (!service || mc_socket == INVALID_SOCKET) return kAcceptError;
  int ready = 1;
  for (int waited = 0; ready == 1 && waited < kAcceptWaitMs; waited += kAcceptSliceMs) {
    if (IsStopping()) return kStopping;
    ready = prtSelect(true, kAcceptSliceMs);
  }
  if (ready == 0) return kAcceptError;
  if (IsStopping()) return kStopping;
  if (ready == 1) return kNoConnection;
  // The listening socket does not block: accepting goes on while connections wait. Accepted when any was.
  int result = kNoConnection;
  for (int i = 0; i < kMaxAcceptsPerPass && !IsStopping(); ++i) {
    const int one = prvAcceptOne(service);
    if (one == kNoConnection) break;
    if (one == kAccepted || result == kNoConnection) result = one;
  }
  return result;
}

int NOrgSocketS::prvAcceptOne(QvGService* service) {
  sockaddr_in peer = {};
  int peerSize = sizeof(peer);
  const SOCKET client = accept(mc_socket, reinterpret_cast<sockaddr*>(&peer), &peerSize);
  if (client == INVALID_SOCKET) return WSAGetLastError() == WSAEWOULDBLOCK ? kNoConnection : kAcceptError;
  if (stNeedsNoService(client)) {
    // Closed at once, before it costs a service anything: under a flood of connections that come and go or
    // send garbage, that cost decides how soon a real client is answered.
    closesocket(client);
    return kAccepted;
  }
  QvGConnectionPtr connection;
  try {
    connection = std::make_shared<QvGConnection>(client);
  } catch (const std::bad_alloc&) {
    closesocket(client);
    return kAcceptError;
  }
  const auto lightest = std::min_element(mc_clientThreads.begin(), mc_clientThreads.end(),
                                         [](NThreadFuncCtrl* a, NThreadFuncCtrl* b) {
                                           return a->Function().Load() < b->Function().Load();
                                         });
  // A connection no thread takes closes with its last owner, here.
  return (*lightest)->Function().Take(connection, peer, service) ? kAccepted : kAcceptError;
}

void NOrgSocketS::Release() {
  if (mc_socket != INVALID_SOCKET) {
    BeginStopping();
    for (;;) {
      {
        NCriticalSectionLock lock(mc_pcsWaitAccept);
        if (mc_passes == 0) break;
      }
      Sleep(10);
    }
    NOrgSocket::Close();
  }
  // Every service thread has been woken to see the stop flag and is ending its connections already; each
  // release waits for one of them.
  for (NThreadFuncCtrl* ctrl : mc_clientThreads) delete ctrl;
  mc_clientThreads.clear();
  delete mc_pcsWaitAccept;
  delete mc_pcsDestroyServer;
  mc_pcsWaitAccept = mc_pcsDestroyServer = nullptr;
  mc_stopping = 1;
  NOrgSocket::Close();
  if (mc_wake != INVALID_SOCKET) closesocket(mc_wake);
  mc_wake = INVALID_SOCKET;
  SetWakeSocket(INVALID_SOCKET);
  if (mc_winsockStarted) {
    WSACleanup();
    mc_winsockStarted = 0;
  }
}
