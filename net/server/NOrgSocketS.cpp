#include "NOrgSocketS.h"

#include <iterator>
#include <new>

#include "NSynchro/NCriticalSection.h"

namespace {

constexpr int kAcceptWaitMs = 1500;
// The wait for connections looks at the stop flag this often.
constexpr int kAcceptSliceMs = 50;
// Connections accepted in one pass at most, so that a flood of them cannot put the reaping off for good.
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

NThreadFuncClass::NThreadFuncClass(NThreadFuncCtrl* owner, QvGServiceFunc service, NOrgSocketS* server,
                                   SOCKET socket, const sockaddr_in& peer, QvGClientStateCtrl* registry)
    : mc_connection(socket),
      mc_peerAddress(peer),
      mc_service(service),
      mc_server(server),
      mc_registry(registry),
      mc_owner(owner) {}

bool NThreadFuncClass::Run() {
  mc_service(mc_server, &mc_connection, &mc_peerAddress, mc_registry);
  return false;
}

void NThreadFuncClass::End() {
  mc_connection.Close();
  mc_server->ThreadFinished(mc_owner);
}

NThreadFuncCtrl::NThreadFuncCtrl(QvGServiceFunc service, NOrgSocketS* server, SOCKET socket,
                                 const sockaddr_in& peer, QvGClientStateCtrl* registry)
    : mc_function(this, service, server, socket, peer, registry) {}

NThreadFuncCtrl::~NThreadFuncCtrl() { mc_thread.Release(); }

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
  const char byte = 0;
  if (mc_wake != INVALID_SOCKET) send(mc_wake, &byte, 1, 0);
  NCriticalSectionLock lock(mc_pcsClientVector);
  for (NThreadFuncCtrl* ctrl : mc_clientThreads) ctrl->Connection().RefusePosts();
  for (NThreadFuncCtrl* ctrl : mc_clientThreads) ctrl->Connection().CloseOutbox();
}

void NOrgSocketS::prvMakeWake() {
  // Without it every wait still ends at its time-out. Connected to itself, so that it takes datagrams from
  // nobody else.
  const SOCKET wake = socket(AF_INET, SOCK_DGRAM, 0);
  if (wake == INVALID_SOCKET) return;
  sockaddr_in self = {};
  self.sin_family = AF_INET;
  self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(self);
  if (bind(wake, reinterpret_cast<const sockaddr*>(&self), sizeof(self)) == SOCKET_ERROR ||
      getsockname(wake, reinterpret_cast<sockaddr*>(&self), &size) == SOCKET_ERROR ||
      connect(wake, reinterpret_cast<const sockaddr*>(&self), size) == SOCKET_ERROR) {
    closesocket(wake);
    return;
  }
  mc_wake = wake;
  SetWakeSocket(wake);
}

bool NOrgSocketS::Create(uint16_t port, int type) {
  Release();
  NCriticalSection** sections[] = {&mc_pcsWaitAccept, &mc_pcsDestroyServer, &mc_pcsClientVector, &mc_pcsFinished};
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
  prvMakeWake();
  const SOCKET listener = socket(AF_INET, type, 0);
  if (listener == INVALID_SOCKET) {
    Release();
    return false;
  }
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
  return true;
}

void NOrgSocketS::prvCountPass(int step) {
  NCriticalSectionLock lock(mc_pcsWaitAccept);
  mc_passes += step;
}

int NOrgSocketS::Accept(QvGServiceFunc service, QvGClientStateCtrl* registry) {
  if (!mc_pcsWaitAccept) return kStopping;
  // Counted before the stop flag is read, so that Release, which sets the flag first, waits for every pass
  // that may still use the listening socket.
  prvCountPass(1);
  int result = kStopping;
  if (!IsStopping()) {
    result = prvAcceptAll(service, registry);
    if (result == kAccepted || result == kNoConnection) prvReap();
  }
  prvCountPass(-1);
  return result;
}

int NOrgSocketS::prvAcceptAll(QvGServiceFunc service, QvGClientStateCtrl* registry) {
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
    const int one = prvAcceptOne(service, registry);
    if (one == kNoConnection) break;
    if (one == kAccepted || result == kNoConnection) result = one;
  }
  return result;
}

int NOrgSocketS::prvAcceptOne(QvGServiceFunc service, QvGClientStateCtrl* registry) {
  sockaddr_in peer = {};
  int peerSize = sizeof(peer);
  const SOCKET client = accept(mc_socket, reinterpret_cast<sockaddr*>(&peer), &peerSize);
  if (client == INVALID_SOCKET) return WSAGetLastError() == WSAEWOULDBLOCK ? kNoConnection : kAcceptError;
  if (stNeedsNoService(client)) {
    // Closed at once, without the cost of a thread: under a flood of connections that come and go or send
    // garbage, that cost decides how soon a real client is answered.
    closesocket(client);
    return kAccepted;
  }
  NThreadFuncCtrl* ctrl = new (std::nothrow) NThreadFuncCtrl(service, this, client, peer, registry);
  if (!ctrl) {
    closesocket(client);
    return kAcceptError;
  }
  ctrl->Connection().SetWakeSocket(mc_wake);
  NCriticalSectionLock lock(mc_pcsClientVector);
  try {
    // Listed first, so that a started thread always finds its place.
    mc_clientThreads.insert(ctrl);
  } catch (const std::bad_alloc&) {
    delete ctrl;
    return kAcceptError;
  }
  if (!ctrl->Start()) {
    mc_clientThreads.erase(ctrl);
    delete ctrl;
    return kAcceptError;
  }
  return kAccepted;
}

void NOrgSocketS::ThreadFinished(NThreadFuncCtrl* ctrl) {
  NCriticalSectionLock lock(mc_pcsFinished);
  try {
    mc_finished.push_back(ctrl);
  } catch (const std::bad_alloc&) {
    // Left for the shutdown to reap.
  }
}

void NOrgSocketS::prvReap() {
  std::vector<NThreadFuncCtrl*> finished;
  {
    NCriticalSectionLock lock(mc_pcsFinished);
    finished.swap(mc_finished);
  }
  NCriticalSectionLock lock(mc_pcsClientVector);
  for (NThreadFuncCtrl* ctrl : finished) {
    // Its thread is past its last step: the wait for its end is short.
    mc_clientThreads.erase(ctrl);
    delete ctrl;
  }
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
  if (!mc_clientThreads.empty()) {
    // Each service has been woken to see the stop flag and leaves the room first.
    NCriticalSectionLock lock(mc_pcsClientVector);
    for (NThreadFuncCtrl* ctrl : mc_clientThreads) ctrl->Thread().RequestStop();
    // Released from two threads at once: each release mostly waits for its turn with the system, so two
    // take about half the time of one with hundreds of clients.
    using Iterator = std::set<NThreadFuncCtrl*>::iterator;
    const Iterator begin = mc_clientThreads.begin(), end = mc_clientThreads.end();
    const Iterator middle = std::next(begin, static_cast<std::ptrdiff_t>(mc_clientThreads.size() / 2));
    const auto releaseFrom = [](Iterator from, Iterator to) {
      for (; from != to; ++from) delete *from;
    };
    RunAlongside([&] { releaseFrom(begin, middle); }, [&] { releaseFrom(middle, end); });
    mc_clientThreads.clear();
  }
  mc_finished.clear();
  delete mc_pcsWaitAccept;
  delete mc_pcsDestroyServer;
  delete mc_pcsClientVector;
  delete mc_pcsFinished;
  mc_pcsWaitAccept = mc_pcsDestroyServer = mc_pcsClientVector = mc_pcsFinished = nullptr;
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
