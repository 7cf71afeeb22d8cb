#pragma once
#include <windows.h>
#include <winsock.h>

#include <atomic>
#include <cstddef>
#include <vector>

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
  // Connections served here, until they close.
  int Load() const { return mc_load; }
  // One pass: waits for the connections and serves those that are ready; false once the server stops.
  bool Run() override;
  // Ends the service of every connection here.
  void End() override;

 private:
  // Where a connection stands. It goes down this list, and may skip stages, but a held connection goes back
  // to serving once its message in hand has gone on.
  enum class Stage {
    kServing,    // its messages are read and served as they arrive
    kHeld,       // its message in hand waits for room; what follows is only read ahead
    kLeaving,    // its service has left: nothing is read, and what waits for it goes out
    kLingering,  // all went out and its sending half is shut: what arrives is dropped until it closes
    kClosed,
  };
  struct Client {
    QvGConnectionPtr connection;
    sockaddr_in peer;
    QvGService* service;
    Stage stage = Stage::kServing;
    bool readable = true;  // its socket may hold bytes not read yet
    bool more = false;     // messages read already may wait: it is served again in the next pass
    DWORD lingerSince = 0;
    size_t lingerReads = 0;  // bytes it may still read and drop while it lingers
  };

  void prvTakeArrivals();
  // Waits until a connection is ready, a post or a connection arrives, a held message looks again, a
  // linger ends or the time to look for messages never finished has come; false when the wait failed.
  bool prvWait();
  // Takes up what the wait found on client's socket (ready: it is readable), by its stage: a serving or held
  // connection's messages are served, and its service leaves when they end it, when its peer has closed or
  // when the rest of a begun message is late; a lingering one reads and drops what came, and closes once its
  // peer has closed or its time is up.
  void prvReadServeOrClose(Client& client, bool ready);
  void prvServe(Client& client);
  // Reads what follows client's held message, and notes whether its service ends there.
  void prvReadAhead(Client& client);
  // The service of client leaves; dropQueued: what waits for it is dropped rather than written.
  void prvLeave(Client& client, bool dropQueued);
  // Nothing more goes out to client, which has left: it lingers, or closes at once.
  void prvEndSending(Client& client);
  // Whether client's connection closes without reading what its peer still sent.
  bool prvClosesAtOnce(Client& client);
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
