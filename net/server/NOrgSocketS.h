#pragma once
#include <cstdint>
#include <vector>

#include "NSocket/NOrgSocket.h"
#include "NSynchro/NCriticalSection.h"
#include "QvGService.h"

class NThreadFuncCtrl;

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
