#pragma once
#include <windows.h>

#include <cstdint>

#include "NThread/NThreadCtrl.h"

class NOrgSocketS;
class QvGClientStateCtrl;
class QvGServerLocal;

// The accept thread's work: accept passes until the server stops.
class NThreadAcceptFuncClass : public NThreadFuncBase {
 public:
  explicit NThreadAcceptFuncClass(QvGServerLocal* server) : mc_server(server) {}
  bool Run() override;

 private:
  QvGServerLocal* mc_server;
};

// The one room server of the process: the listening socket, its accept thread and the room.
class QvGServerLocal {
 public:
  explicit QvGServerLocal(HMODULE module) : mc_module(module) {}
  QvGServerLocal(const QvGServerLocal&) = delete;
  QvGServerLocal& operator=(const QvGServerLocal&) = delete;
  virtual ~QvGServerLocal();

  // Listens on port for the room with key (null: the empty key); a running server is released first.
  bool Initialize(uint16_t port, const char* key);
  virtual void Release();

 private:
  friend class NThreadAcceptFuncClass;

  HMODULE mc_module;
  NOrgSocketS* mc_serverSocket = nullptr;
  NThreadCtrl* mc_acceptThread = nullptr;
  NThreadAcceptFuncClass* mc_acceptFunc = nullptr;
  QvGClientStateCtrl* mc_clients = nullptr;
};
