#include "QvGServerLocal.h"

#include <new>

#include "NOrgSocketS.h"
#include "QvGClientStateCtrl.h"

bool NThreadAcceptFuncClass::Run() {
  return mc_server->mc_serverSocket->Accept(mc_server->mc_clients) != NOrgSocketS::kStopping;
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
