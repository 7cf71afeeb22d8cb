#include "QvGServerLocal.h"

#include <new>

#include "NOrgSocketS.h"
#include "QvGClientStateCtrl.h"

namespace {

// How long a service waits for a request before it looks at the stop flag again: short, so that a room
// stops quickly however many members it has. A wait that ends keeps what has come of a message.
constexpr int kServiceWaitMs = 250;

void stServeClient(NOrgSocketS* server, QvGConnection* connection, const sockaddr_in* peer,
                   QvGClientStateCtrl* registry) {
  while (!server->IsStopping()) {
    const int received = connection->Recv(kServiceWaitMs);
    if (received == 0) break;
    if (received != 2) continue;
    QvGRequest request;
    try {
      request = QvGReadRequest(*connection);
    } catch (const std::bad_alloc&) {
      continue;  // a request that cannot be read for want of memory is dropped
    }
    if (request.kind == QvGRequestKind::End) break;
    registry->Handle(*connection, peer, request);
    connection->ClearRecvBuffer();
  }
  // First, so that no sender goes on waiting for room in this connection's outbox while it leaves.
  connection->CloseOutbox();
  registry->Leave(*connection);
}

}  // namespace

bool NThreadAcceptFuncClass::Run() {
  return mc_server->mc_serverSocket->Accept(stServeClient, mc_server->mc_clients) != NOrgSocketS::kStopping;
}

QvGServerLocal::~QvGServerLocal() { QvGServerLocal::Release(); }

bool QvGServerLocal::Initialize(uint16_t port, const char* key) {
  Release();
  mc_serverSocket = new (std::nothrow) NOrgSocketS;
  if (!mc_serverSocket || !mc_serverSocket->Create(port)) {
    Release();
    return false;
  }
  try {
    mc_clients = new QvGClientStateCtrl(mc_module, key);
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  mc_acceptFunc = new (std::nothrow) NThreadAcceptFuncClass(this);
  if (!mc_clients->Initialize() || !mc_acceptFunc) {
    Release();
    return false;
  }
  for (NThreadCtrl& thread : mc_acceptThreads) {
    if (!thread.Initialize(mc_acceptFunc, false)) {
      Release();
      return false;
    }
  }
  return true;
}

void QvGServerLocal::Release() {
  // The room first, so that services that see the stop leave without telling anyone; every thread sees it
  // from now on, so they wind down together rather than one after another.
  if (mc_clients) mc_clients->BeginStopping();
  if (mc_serverSocket) mc_serverSocket->BeginStopping();
  // The accept threads first: their running passes end within their wait.
  for (NThreadCtrl& thread : mc_acceptThreads) thread.Release();
  if (mc_acceptFunc) mc_acceptFunc->End();
  delete mc_acceptFunc;
  mc_acceptFunc = nullptr;
  delete mc_serverSocket;
  mc_serverSocket = nullptr;
  delete mc_clients;
  mc_clients = nullptr;
}
