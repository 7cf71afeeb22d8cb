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
// select, and never waits for one of them: it takes the messages of a connection from whatever bytes have
// arrived, and holds back a connection's next message only while what its last one sends has no room,
// reading on behind it only to see whether its peer has ended.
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
    bool readable;  // its socket may hold bytes not read yet
    bool held;      // its message in hand waits for room
    bool more;      // messages read already may wait: it is served again in the next pass
    bool ended;     // its service ends
    bool leaving;   // its service has left: nothing is read, what waits for it goes out, then it closes
    bool lingering;  // all went out and its sending half is shut: what arrives is dropped until it closes
    DWORD lingerSince;
    size_t lingerReads;  // bytes it may still read and drop while it lingers
    bool closed;
  };

  void prvTakeArrivals();
  void prvServe(Client& client);
  // Reads what follows client's held message, and notes whether its service ends there.
  void prvReadAhead(Client& client);
  // The service of client leaves; dropQueued: what waits for it is dropped rather than written.
  void prvLeave(Client& client, bool dropQueued);
  // Nothing more goes out to client, which has left: it lingers, or closes at once.
  void prvEndSending(Client& client);
  // client's connection closes: it leaves first when it has not.
  void prvClose(Client& client);

  NOrgSocketS* mc_server;
  SOCKET mc_stopWake = INVALID_SOCKET;
  NOrgWaker mc_waker;
  NCriticalSection mc_arrivalsLock;
  // Guarded by mc_arrivalsLock.
  std::vector<Client> mc_arrivals;
  bool mc_ended = false;
  // The thread's own.
  std::vector<Client> mc_clients;
  NOrgSocketSet mc_reading;
  NOrgSocketSet mc_writing;
  int mc_lingering = 0;  // clients lingering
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
  // Connections a service thread keeps lingering at most, the one that has lingered longest closing to make
  // room for another: each costs its thread a place in every wait and its reads, and a flood of connections
  // that come and go must not crowd out the members.
  static constexpr int kLingeringPerThread = 16;

  NOrgSocketS() = default;
  ~NOrgSocketS() override;

  bool Create(uint16_t port, int type = SOCK_STREAM);
  // How long a message that has begun to arrive may wait for its next byte before its connection is closed
  // (ms); set before Create.
  void SetRecvRestTimeout(int timeoutMs) { mc_recvRestMs = timeoutMs; }
  int RecvRestTimeout() const { return mc_recvRestMs; }
  // How long a connection whose sending half is shut may linger at most before it closes (ms); set before
  // Create.
  void SetLingerTimeout(int timeoutMs) { mc_lingerMs = timeoutMs; }
  int LingerTimeout() const { return mc_lingerMs; }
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
  int mc_recvRestMs = 60000;
  int mc_lingerMs = 1000;
  uint8_t mc_stopping = 1;
};
