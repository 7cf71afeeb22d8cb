#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "NSocket/NOrgSocket.h"
#include "NThread/NThreadCtrl.h"
#include "QvGConnection.h"

class NCriticalSection;
class NOrgSocketS;
class NThreadFuncCtrl;
class QvGClientStateCtrl;

// Serves one accepted connection until it ends or the server stops.
using QvGServiceFunc = void (*)(NOrgSocketS* server, QvGConnection* connection, const sockaddr_in* peer,
                                QvGClientStateCtrl* registry);

// The work of one client thread: one run of the service; at its end the connection is closed and the
// thread is handed to the server for reaping.
class NThreadFuncClass : public NThreadFuncBase {
 public:
  NThreadFuncClass(NThreadFuncCtrl* owner, QvGServiceFunc service, NOrgSocketS* server, SOCKET socket,
                   const sockaddr_in& peer, QvGClientStateCtrl* registry);
  bool Run() override;
  void End() override;
  QvGConnection& Connection() { return mc_connection; }

 private:
  QvGConnection mc_connection;
  sockaddr_in mc_peerAddress;
  QvGServiceFunc mc_service;
  NOrgSocketS* mc_server;
  QvGClientStateCtrl* mc_registry;
  NThreadFuncCtrl* mc_owner;
};

// One accepted client: its thread and its service. The thread ends before the service (and its
// connection) goes.
class NThreadFuncCtrl {
 public:
  NThreadFuncCtrl(QvGServiceFunc service, NOrgSocketS* server, SOCKET socket, const sockaddr_in& peer,
                  QvGClientStateCtrl* registry);
  virtual ~NThreadFuncCtrl();
  bool Start() { return mc_thread.Initialize(&mc_function, false); }
  NThreadCtrl& Thread() { return mc_thread; }
  QvGConnection& Connection() { return mc_function.Connection(); }

 private:
  NThreadCtrl mc_thread;
  NThreadFuncClass mc_function;
};

// The listening socket with its accept pass and the threads of the accepted clients.
class NOrgSocketS : public NOrgSocket {
 public:
  enum AcceptResult { kAcceptError = 0, kAccepted = 1, kNoConnection = 2, kStopping = 3 };

  NOrgSocketS() = default;
  ~NOrgSocketS() override;

  bool Create(uint16_t port, int type = SOCK_STREAM);
  // One pass: waits up to 1.5 s for connections, gives every one that waits a thread, and reaps the ended
  // client threads. Passes may run on several threads at once.
  int Accept(QvGServiceFunc service, QvGClientStateCtrl* registry);
  bool IsStopping();
  // Sets the stop flag, closes every client's outbox and wakes every wait for a request and for a connection
  // at once, so that the accept pass and every service wind down together.
  void BeginStopping();
  // Stops accepting, waits for every client service to leave, closes everything.
  virtual void Release();
  // A client thread's last step: it is reaped by the next accept pass.
  void ThreadFinished(NThreadFuncCtrl* ctrl);

 private:
  // Waits for connections and accepts every one that waits: kAccepted when any was.
  int prvAcceptAll(QvGServiceFunc service, QvGClientStateCtrl* registry);
  int prvAcceptOne(QvGServiceFunc service, QvGClientStateCtrl* registry);
  void prvReap();
  void prvCountPass(int step);
  void prvSetFlag(NCriticalSection* section, uint8_t& flag, uint8_t value);
  // A datagram socket on the loopback address that every wait to read of the server includes; a datagram
  // sent to it on stopping stays unread, so that it wakes each wait at once instead of at its time-out.
  void prvMakeWake();

  NCriticalSection* mc_pcsWaitAccept = nullptr;
  NCriticalSection* mc_pcsDestroyServer = nullptr;
  NCriticalSection* mc_pcsClientVector = nullptr;
  NCriticalSection* mc_pcsFinished = nullptr;
  std::set<NThreadFuncCtrl*> mc_clientThreads;
  // Threads that have finished their service and wait for reaping, so that a pass looks at them alone.
  std::vector<NThreadFuncCtrl*> mc_finished;
  SOCKET mc_wake = INVALID_SOCKET;
  uint8_t mc_winsockStarted = 0;
  int mc_passes = 0;  // accept passes running
  uint8_t mc_stopping = 1;
};
