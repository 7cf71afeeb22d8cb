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

// The one room server of the process: the listening socket, its accept threads and the room.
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

  // Accept passes run on several threads at once. Under a flood each accept mostly waits for its turn with
  // the system, as every call of the flooders does; one thread taking connections against many opening them
  // lets the queue fill, and a new client's opening is then turned away for a second.
  static constexpr int kAcceptThreads = 4;

  HMODULE mc_module;
  NOrgSocketS* mc_serverSocket = nullptr;
  NThreadCtrl mc_acceptThreads[kAcceptThreads];
  NThreadAcceptFuncClass* mc_acceptFunc = nullptr;
  QvGClientStateCtrl* mc_clients = nullptr;
};
