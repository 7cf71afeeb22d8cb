#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "NSocket/NOrgSocket.h"
#include "NSocket/NOrgSocketSet.h"
#include "NSynchro/NCriticalSection.h"
#include "NThread/NThreadCtrl.h"
#include "QvGService.h"

class NOrgSocketS;

// The work of one service thread: it serves many connections at once, waiting for all of them in one
// select, and reads the next message of a connection only once what that connection sent before has been
// handed over to everyone it goes to.
class NThreadFuncClass : public NThreadFuncBase {
 public:
  explicit NThreadFuncClass(NOrgSocketS* server) : mc_server(server) {}
  ~NThreadFuncClass() override;
  NThreadFuncClass(const NThreadFuncClass&) = delete;
  NThreadFuncClass& operator=(const NThreadFuncClass&) = delete;

  // Makes the socket that wakes this thread; stopWake wakes every service thread when the server stops.
  bool Open(SOCKET stopWake);
  // Gives connection its service on this thread (from any thread); false once the thread has ended.
  bool Take(const QvGConnectionPtr& connection, const sockaddr_in& peer, QvGService* service);
  // Connections served here.
  int Load() const { return mc_load; }
  // One pass: waits for the connections and serves those that are ready; false once the server stops.
  bool Run() override;
  // Ends the service of every connection here.
  void End() override;

 private:
  struct Client {
    QvGConnectionPtr connection;
    sockaddr_in peer;
    QvGService* service;
    // What its last message still has to hand over; its input waits until it is done.
    QvGDelivery delivery;
    bool ended;
    bool gone;  // ended as its peer closed or reset the connection, or sent what cannot be framed
  };

  void prvTakeArrivals();
  void prvServe(Client& client);
  // Hands delivery over to every target that has room, and drops it for those whose peers have taken
  // nothing for its time-out; what is left keeps waiting.
  void prvDeliver(QvGDelivery& delivery);
  void prvEnd(Client& client);

  NOrgSocketS* mc_server;
  SOCKET mc_stopWake = INVALID_SOCKET;
  SOCKET mc_wake = INVALID_SOCKET;
  NCriticalSection mc_arrivalsLock;
  // Guarded by mc_arrivalsLock.
  std::vector<Client> mc_arrivals;
  bool mc_ended = false;
  // The thread's own.
  std::vector<Client> mc_clients;
  std::vector<QvGDelivery> mc_leaving;  // notices of connections whose service has ended
  NOrgSocketSet mc_reading;
  NOrgSocketSet mc_writing;
  std::atomic<int> mc_load{0};
};

// One service thread and its work. The thread ends before the work goes.
class NThreadFuncCtrl {
 public:
  explicit NThreadFuncCtrl(NOrgSocketS* server) : mc_function(server) {}
  virtual ~NThreadFuncCtrl() { mc_thread.Release(); }
  bool Start(SOCKET stopWake) { return mc_function.Open(stopWake) && mc_thread.Initialize(&mc_function, false); }
  NThreadFuncClass& Function() { return mc_function; }

 private:
  NThreadFuncClass mc_function;
  NThreadCtrl mc_thread;
};

// The listening socket with its accept pass and the service threads of the accepted connections.
class NOrgSocketS : public NOrgSocket {
 public:
  enum AcceptResult { kAcceptError = 0, kAccepted = 1, kNoConnection = 2, kStopping = 3 };
  // Threads that serve the accepted connections, each taking the next one while it serves the fewest. Under
  // a flood every call of a thread waits for its turn with the system among the flooders' calls, so the
  // threads' share of it grows with their count: four fell behind sixteen flooding threads, their passes
  // growing with the connections left waiting until a new client waited seconds; eight kept up.
  static constexpr int kServiceThreads = 8;

  NOrgSocketS() = default;
  ~NOrgSocketS() override;

  bool Create(uint16_t port, int type = SOCK_STREAM);
  // One pass: waits up to 1.5 s for connections and gives every one that waits to a service thread.
  // Passes may run on several threads at once.
  int Accept(QvGService* service);
  bool IsStopping();
  // Sets the stop flag and wakes every wait for a connection and every service thread at once, so that the
  // accept passes and the services wind down together.
  void BeginStopping();
  // Stops accepting, waits for every service thread to end its connections, closes everything.
  virtual void Release();

 private:
  // Waits for connections and accepts every one that waits: kAccepted when any was.
  int prvAcceptAll(QvGService* service);
  int prvAcceptOne(QvGService* service);
  void prvCountPass(int step);
  void prvSetFlag(NCriticalSection* section, uint8_t& flag, uint8_t value);

  NCriticalSection* mc_pcsWaitAccept = nullptr;
  NCriticalSection* mc_pcsDestroyServer = nullptr;
  // Made by Create and gone only after every accept pass has ended, so the passes read them unlocked.
  std::vector<NThreadFuncCtrl*> mc_clientThreads;
  // A datagram to it on stopping stays unread, so that it wakes every wait that includes it at once.
  SOCKET mc_wake = INVALID_SOCKET;
  uint8_t mc_winsockStarted = 0;
  int mc_passes = 0;  // accept passes running
  uint8_t mc_stopping = 1;
};
