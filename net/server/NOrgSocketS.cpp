#include "NOrgSocketS.h"

#include <new>

#include "NSynchro/NCriticalSection.h"

namespace {

constexpr int kAcceptWaitMs = 1500;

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

void NOrgSocketS::BeginStopping() { prvSetFlag(mc_pcsDestroyServer, mc_stopping, 1); }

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
  const SOCKET listener = socket(AF_INET, type, 0);
  if (listener == INVALID_SOCKET) {
    Release();
    return false;
  }
  prtAttach(listener);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (bind(mc_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == SOCKET_ERROR ||
      listen(mc_socket, 0x7FFFFFFF) == SOCKET_ERROR) {
    Release();
    return false;
  }
  prvSetFlag(mc_pcsDestroyServer, mc_stopping, 0);
  return true;
}

int NOrgSocketS::Accept(QvGServiceFunc service, QvGClientStateCtrl* registry) {
  if (IsStopping()) return kStopping;
  prvSetFlag(mc_pcsWaitAccept, mc_inAccept, 1);
  const int result = prvAcceptOne(service, registry);
  if (result == kAccepted || result == kNoConnection) prvReap();
  prvSetFlag(mc_pcsWaitAccept, mc_inAccept, 0);
  return result;
}

int NOrgSocketS::prvAcceptOne(QvGServiceFunc service, QvGClientStateCtrl* registry) {
  if (!service || mc_socket == INVALID_SOCKET) return kAcceptError;
  const int ready = prtSelect(true, kAcceptWaitMs);
  if (ready == 0) return kAcceptError;
  if (IsStopping()) return kStopping;
  if (ready == 1) return kNoConnection;

  sockaddr_in peer = {};
  int peerSize = sizeof(peer);
  const SOCKET client = accept(mc_socket, reinterpret_cast<sockaddr*>(&peer), &peerSize);
  if (client == INVALID_SOCKET) return kAcceptError;
  NThreadFuncCtrl* ctrl = new (std::nothrow) NThreadFuncCtrl(service, this, client, peer, registry);
  if (!ctrl) {
    closesocket(client);
    return kAcceptError;
  }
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
    prvSetFlag(mc_pcsDestroyServer, mc_stopping, 1);
    for (;;) {
      {
        NCriticalSectionLock lock(mc_pcsWaitAccept);
        if (!mc_inAccept) break;
      }
      Sleep(10);
    }
    NOrgSocket::Close();
  }
  if (!mc_clientThreads.empty()) {
    // Each service sees the stop flag at its next receive time-out and leaves the room first.
    NCriticalSectionLock lock(mc_pcsClientVector);
    for (NThreadFuncCtrl* ctrl : mc_clientThreads) ctrl->Thread().RequestStop();
    for (NThreadFuncCtrl* ctrl : mc_clientThreads) delete ctrl;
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
  if (mc_winsockStarted) {
    WSACleanup();
    mc_winsockStarted = 0;
  }
}
