#include "NOrgSocketS.h"

#include <new>

#include "NSynchro/NCriticalSection.h"

namespace {

constexpr int kAcceptWaitMs = 1500;

}  // namespace

NThreadFuncClass::NThreadFuncClass(QvGServiceFunc service, NOrgSocketS* server, SOCKET socket,
                                   const sockaddr_in& peer, QvGClientStateCtrl* registry)
    : mc_connection(socket), mc_peerAddress(peer), mc_service(service), mc_server(server), mc_registry(registry) {}

bool NThreadFuncClass::Run() {
  mc_service(mc_server, &mc_connection, &mc_peerAddress, mc_registry);
  return false;
}

void NThreadFuncClass::End() { mc_connection.Close(); }

NThreadFuncCtrl::NThreadFuncCtrl(QvGServiceFunc service, NOrgSocketS* server, SOCKET socket,
                                 const sockaddr_in& peer, QvGClientStateCtrl* registry)
    : mc_function(service, server, socket, peer, registry) {}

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
  NCriticalSection** sections[] = {&mc_pcsWaitAccept, &mc_pcsDestroyServer, &mc_pcsClientVector};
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
  {
    // Room first, so that a started thread always finds its place.
    NCriticalSectionLock lock(mc_pcsClientVector);
    try {
      mc_clientThreads.reserve(mc_clientThreads.size() + 1);
    } catch (const std::bad_alloc&) {
      delete ctrl;
      return kAcceptError;
    }
  }
  if (!ctrl->Start()) {
    delete ctrl;
    return kAcceptError;
  }
  NCriticalSectionLock lock(mc_pcsClientVector);
  mc_clientThreads.push_back(ctrl);
  return kAccepted;
}

void NOrgSocketS::prvReap() {
  NCriticalSectionLock lock(mc_pcsClientVector);
  for (size_t i = 0; i < mc_clientThreads.size();) {
    if (mc_clientThreads[i]->Thread().IsFinished()) {
      delete mc_clientThreads[i];
      mc_clientThreads.erase(mc_clientThreads.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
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
  delete mc_pcsWaitAccept;
  delete mc_pcsDestroyServer;
  delete mc_pcsClientVector;
  mc_pcsWaitAccept = mc_pcsDestroyServer = mc_pcsClientVector = nullptr;
  mc_stopping = 1;
  NOrgSocket::Close();
  if (mc_winsockStarted) {
    WSACleanup();
    mc_winsockStarted = 0;
  }
}
