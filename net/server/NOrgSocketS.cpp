#include "NOrgSocketS.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kAcceptWaitMs = 1500;
// The wait for connections looks at the stop flag this often.
constexpr int kAcceptSliceMs = 50;
// Connections accepted in one pass at most, so that a flood of them cannot keep a pass going for good.
constexpr int kMaxAcceptsPerPass = 1024;
// Connections the system may hold until an accept pass takes them. A new client waits behind every one
// of them, so the queue stays short enough to be worked through well within a second even when all of them
// are hostile; past it the system turns openings away and their peers retry later, which slows a flood of
// openings rather than every client. (The system's maximum let a flood queue thousands ahead of a client.)
constexpr int kListenBacklog = 128;
// What the system may hold for a client beyond its outbox: small, so that a backlog waits in the outbox,
// where each sender has its share, rather than in one queue that serves whoever filled it first. Accepted
// connections take it from the listening socket.
constexpr int kClientSendBytes = 64 * 1024;
// How long a service thread waits at most: while no message is held, only a message, a post, a connection
// or the stop ends its wait, each of which wakes it; at least this often it looks for messages begun and
// never finished.
constexpr int kServiceWaitMs = 1000;
// How often a message held for want of room looks again.
constexpr int kRetryMs = 10;
// Messages of one connection served in one pass at most, so that a connection that sends without pause
// holds up the others on its thread for no longer than that.
constexpr int kMessagesPerPass = 8;
// How long a connection whose service has left is kept while its peer takes nothing of what still waits for
// it: the time any receiver is waited for.
constexpr DWORD kLeavingStallMs = 1000;
// A connection that was sent something and has nothing left to go out lingers with its sending half shut
// before it closes, unless its peer closes first: closing with bytes unread resets the connection, and a
// reset can overtake what the system has not yet delivered. It reads and drops what its peer still sends, so
// that the peer's close is seen. However the peers behave, what lingering costs stays bounded: a connection
// lingers for the server's linger time at most, reads this many bytes at most (then it only waits), and a
// thread keeps only a few lingering (NOrgSocketS::kLingeringPerThread).
constexpr size_t kLingerReadBytes = 64 * 1024;

// Whether a connection just accepted needs no service: its peer has already closed or reset it, or the
// first bytes it sent cannot begin a message, so that nothing it sends could ever be read. It is asked without
// waiting: an accepted socket does not block, as the listening socket does not.
bool stNeedsNoService(SOCKET client) {
  uint8_t head[2];
  const int peeked = recv(client, reinterpret_cast<char*>(head), sizeof(head), MSG_PEEK);
  if (peeked == SOCKET_ERROR) return WSAGetLastError() != WSAEWOULDBLOCK;
  if (peeked == 0) return true;
  NOrgFramer framer;
  framer.Feed(head, static_cast<size_t>(peeked));
  return framer.GetState() == NOrgFramer::kBroken;
}

}  // namespace

NThreadFuncClass::~NThreadFuncClass() {
  // Connections handed over after the thread ended were never served: they only close.
  mc_arrivals.clear();
}

bool NThreadFuncClass::Open(SOCKET stopWake) {
  mc_stopWake = stopWake;
  return mc_waker.Open() && mc_arrivalsLock.Initialize();
}

bool NThreadFuncClass::Take(const QvGConnectionPtr& connection, const sockaddr_in& peer, QvGService* service) {
  NCriticalSectionLock lock(&mc_arrivalsLock);
  if (mc_ended) return false;
  try {
    mc_arrivals.push_back(Client{connection, peer, service, true, false, false, false, false, false, 0, 0, false});
  } catch (const std::bad_alloc&) {
    return false;
  }
  connection->SetOwner(&mc_waker);
  ++mc_load;
  // Always a datagram: arrivals are taken only before the wait, whatever the thread is doing.
  NOrgWake(mc_waker.Socket());
  return true;
}

void NThreadFuncClass::prvTakeArrivals() {
  NCriticalSectionLock lock(&mc_arrivalsLock);
  try {
    mc_clients.reserve(mc_clients.size() + mc_arrivals.size());
  } catch (const std::bad_alloc&) {
    return;  // taken in a later pass
  }
  for (Client& client : mc_arrivals) mc_clients.push_back(std::move(client));
  mc_arrivals.clear();
}

bool NThreadFuncClass::Run() {
  if (mc_server->IsStopping()) return false;
  prvTakeArrivals();
  int waitMs = kServiceWaitMs;
  const DWORD lingerMs = static_cast<DWORD>(mc_server->LingerTimeout());
  try {
    mc_reading.Clear();
    mc_writing.Clear();
    mc_reading.Add(mc_stopWake);
    mc_reading.Add(mc_waker.Socket());
    const DWORD now = GetTickCount();
    for (const Client& client : mc_clients) {
      QvGConnection& connection = *client.connection;
      const SOCKET socket = connection.Socket();
      if (client.held) {
        waitMs = std::min(waitMs, kRetryMs);
        // What follows the message in hand is read meanwhile, so that an end behind it is seen.
        if (!connection.Ending() && connection.CanReadAhead()) mc_reading.Add(socket);
      } else if (client.lingering) {
        if (client.lingerReads > 0) mc_reading.Add(socket);
        const DWORD lingered = now - client.lingerSince;
        waitMs = std::min(waitMs, lingered < lingerMs ? static_cast<int>(lingerMs - lingered) : 0);
      } else if (!client.leaving) {
        mc_reading.Add(socket);
      }
      if (client.more) waitMs = 0;
      if (client.connection->WaitsForWritable()) mc_writing.Add(socket);
    }
  } catch (const std::bad_alloc&) {
    Sleep(kRetryMs);
    return true;
  }
  if (NOrgSelect(mc_reading, mc_writing, waitMs) == SOCKET_ERROR) {
    // Only a failure of the system gets here: nothing is ready, and the next pass tries again.
    Sleep(kRetryMs);
    return true;
  }
  mc_reading.Sort();
  mc_writing.Sort();
  // Posts while the thread serves wake nobody: everything they left is written below.
  mc_waker.Busy(mc_reading.Has(mc_waker.Socket()));
  const DWORD restMs = static_cast<DWORD>(mc_server->RecvRestTimeout());
  for (Client& client : mc_clients) {
    const bool ready = mc_reading.Has(client.connection->Socket());
    if (client.lingering) {
      if (ready) client.lingerReads -= client.connection->DiscardInput(client.lingerReads);
      if (client.connection->InputEnded() || GetTickCount() - client.lingerSince >= lingerMs) prvClose(client);
      continue;
    }
    if (client.leaving) continue;
    if (ready && client.held) prvReadAhead(client);
    if (ready && !client.held) client.readable = true;
    if (client.held || client.readable || client.more) {
      prvServe(client);
    } else if (client.connection->RestWaitMs() >= restMs) {
      // A message begun and never finished: its peer is not waited for any longer.
      client.ended = true;
    }
  }
  mc_waker.Idle();
  for (Client& client : mc_clients) {
    if (client.closed || client.lingering) continue;
    // Replies to what the peer sent before it ended still go out: a peer may end right after its requests.
    if (client.ended && !client.leaving) prvLeave(client, false);
    client.connection->Write(mc_writing.Has(client.connection->Socket()));
    if (client.leaving && client.connection->Drained(kLeavingStallMs)) prvEndSending(client);
  }
  mc_clients.erase(std::remove_if(mc_clients.begin(), mc_clients.end(), [](const Client& client) { return client.closed; }),
                   mc_clients.end());
  return true;
}

void NThreadFuncClass::prvServe(Client& client) {
  QvGConnection& connection = *client.connection;
  // Messages that are already here are served one after another, so that a stream of them costs one wait,
  // not one each; a connection that sends without pause holds up the others for no more than a few.
  client.more = false;
  for (int i = 0; i < kMessagesPerPass; ++i) {
    if (client.held) {
      connection.RewindRecvMessage();
    } else {
      const int received = connection.RecvReady(client.readable);
      if (received == 0) {
        client.ended = true;
        return;
      }
      if (received != 2) return;
    }
    QvGServed served = QvGServed::kDone;
    try {
      served = client.service->Serve(client.connection, client.peer);
    } catch (const std::bad_alloc&) {
      // A message that cannot be served for want of memory is dropped; the service goes on.
    }
    const bool wasHeld = client.held;
    client.held = served == QvGServed::kHeld;
    if (client.held) {
      // What has arrived after it is looked at once now; later reads look at what they add.
      if (!wasHeld && !connection.Ending()) prvReadAhead(client);
      return;
    }
    // The next message's wait for room starts afresh.
    connection.EndWait();
    if (served == QvGServed::kEnd) {
      client.ended = true;
      return;
    }
  }
  client.more = true;
}

void NThreadFuncClass::prvReadAhead(Client& client) {
  // A peer that has ended its service may never read the replies its held request waits for: once its end
  // is seen, they are given up where the send of one reply would give it up.
  QvGService* service = client.service;
  const auto ends = [service](const std::vector<uint8_t>& payload) { return service->EndsService(payload); };
  if (client.connection->ReadAhead(ends)) client.connection->SetEnding();
}

void NThreadFuncClass::prvLeave(Client& client, bool dropQueued) {
  // First, so that nothing more is posted to this connection.
  if (dropQueued) {
    client.connection->CloseOutbox();
  } else {
    client.connection->SealOutbox();
  }
  try {
    client.service->Leave(*client.connection);
  } catch (const std::bad_alloc&) {
    // The others are not told for want of memory.
  }
  client.leaving = true;
}

void NThreadFuncClass::prvEndSending(Client& client) {
  // A peer whose input has ended sends nothing more, one never sent anything loses nothing by a reset, and
  // one that has taken nothing for a while (something is still left) is owed nothing more: those close at
  // once. The others linger, so that everything sent reaches the peer whole.
  QvGConnection& connection = *client.connection;
  if (connection.InputEnded() || !connection.SentAny() || !connection.EndSending()) {
    prvClose(client);
    return;
  }
  if (mc_lingering == NOrgSocketS::kLingeringPerThread) {
    Client* longest = nullptr;
    for (Client& other : mc_clients) {
      if (other.lingering && (!longest || static_cast<int32_t>(other.lingerSince - longest->lingerSince) < 0)) {
        longest = &other;
      }
    }
    prvClose(*longest);
  }
  client.lingering = true;
  client.lingerSince = GetTickCount();
  client.lingerReads = kLingerReadBytes;
  ++mc_lingering;
}

void NThreadFuncClass::prvClose(Client& client) {
  if (!client.leaving) prvLeave(client, true);
  QvGConnection& connection = *client.connection;
  // At once when nothing is left to read, when a reset loses the peer nothing, or when the connection has
  // lingered already; otherwise what has arrived is read first, so that the close does not reset it.
  if (client.lingering || connection.InputEnded() || !connection.SentAny()) {
    connection.CloseAtOnce();
  } else {
    connection.Close();
  }
  if (client.lingering) --mc_lingering;
  client.lingering = false;
  client.closed = true;
  --mc_load;
}

void NThreadFuncClass::End() {
  {
    NCriticalSectionLock lock(&mc_arrivalsLock);
    mc_ended = true;
  }
  prvTakeArrivals();
  for (Client& client : mc_clients) prvClose(client);
  mc_clients.clear();
}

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

void NOrgSocketS::BeginStopping() {
  prvSetFlag(mc_pcsDestroyServer, mc_stopping, 1);
  NOrgWake(mc_wake);
}

bool NOrgSocketS::Create(uint16_t port, int type) {
  Release();
  NCriticalSection** sections[] = {&mc_pcsWaitAccept, &mc_pcsDestroyServer};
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
  mc_wake = NOrgOpenWakeSocket();
  const SOCKET listener = socket(AF_INET, type, 0);
  if (mc_wake == INVALID_SOCKET || listener == INVALID_SOCKET) {
    if (listener != INVALID_SOCKET) closesocket(listener);
    Release();
    return false;
  }
  SetWakeSocket(mc_wake);
  prtAttach(listener);
  setsockopt(mc_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&kClientSendBytes),
             sizeof(kClientSendBytes));
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  if (bind(mc_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == SOCKET_ERROR ||
      listen(mc_socket, kListenBacklog) == SOCKET_ERROR) {
    Release();
    return false;
  }
  prvSetFlag(mc_pcsDestroyServer, mc_stopping, 0);
  try {
    for (int i = 0; i < kServiceThreads; ++i) {
      mc_clientThreads.push_back(nullptr);
      mc_clientThreads.back() = new NThreadFuncCtrl(this);
      if (!mc_clientThreads.back()->Start(mc_wake)) throw std::bad_alloc();
    }
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  return true;
}

void NOrgSocketS::prvCountPass(int step) {
  NCriticalSectionLock lock(mc_pcsWaitAccept);
  mc_passes += step;
}

int NOrgSocketS::Accept(QvGService* service) {
  if (!mc_pcsWaitAccept) return kStopping;
  // Counted before the stop flag is read, so that Release, which sets the flag first, waits for every pass
  // that may still use the listening socket or the service threads.
  prvCountPass(1);
  const int result = IsStopping() ? kStopping : prvAcceptAll(service);
  prvCountPass(-1);
  return result;
}

int NOrgSocketS::prvAcceptAll(QvGService* service) {
  if (!service || mc_socket == INVALID_SOCKET) return kAcceptError;
  int ready = 1;
  for (int waited = 0; ready == 1 && waited < kAcceptWaitMs; waited += kAcceptSliceMs) {
    if (IsStopping()) return kStopping;
    ready = prtSelect(true, kAcceptSliceMs);
  }
  if (ready == 0) return kAcceptError;
  if (IsStopping()) return kStopping;
  if (ready == 1) return kNoConnection;
  // The listening socket does not block: accepting goes on while connections wait. Accepted when any was.
  int result = kNoConnection;
  for (int i = 0; i < kMaxAcceptsPerPass && !IsStopping(); ++i) {
    const int one = prvAcceptOne(service);
    if (one == kNoConnection) break;
    if (one == kAccepted || result == kNoConnection) result = one;
  }
  return result;
}

int NOrgSocketS::prvAcceptOne(QvGService* service) {
  sockaddr_in peer = {};
  int peerSize = sizeof(peer);
  const SOCKET client = accept(mc_socket, reinterpret_cast<sockaddr*>(&peer), &peerSize);
  if (client == INVALID_SOCKET) return WSAGetLastError() == WSAEWOULDBLOCK ? kNoConnection : kAcceptError;
  if (stNeedsNoService(client)) {
    // Closed at once, before it costs a service anything: under a flood of connections that come and go or
    // send garbage, that cost decides how soon a real client is answered.
    closesocket(client);
    return kAccepted;
  }
  QvGConnectionPtr connection;
  try {
    connection = std::make_shared<QvGConnection>(client);
  } catch (const std::bad_alloc&) {
    closesocket(client);
    return kAcceptError;
  }
  const auto lightest = std::min_element(mc_clientThreads.begin(), mc_clientThreads.end(),
                                         [](NThreadFuncCtrl* a, NThreadFuncCtrl* b) {
                                           return a->Function().Load() < b->Function().Load();
                                         });
  // A connection no thread takes closes with its last owner, here.
  return (*lightest)->Function().Take(connection, peer, service) ? kAccepted : kAcceptError;
}

void NOrgSocketS::Release() {
  if (mc_socket != INVALID_SOCKET) {
    BeginStopping();
    for (;;) {
      {
        NCriticalSectionLock lock(mc_pcsWaitAccept);
        if (mc_passes == 0) break;
      }
      Sleep(10);
    }
    NOrgSocket::Close();
  }
  // Every service thread has been woken to see the stop flag and is ending its connections already; each
  // release waits for one of them.
  for (NThreadFuncCtrl* ctrl : mc_clientThreads) delete ctrl;
  mc_clientThreads.clear();
  delete mc_pcsWaitAccept;
  delete mc_pcsDestroyServer;
  mc_pcsWaitAccept = mc_pcsDestroyServer = nullptr;
  mc_stopping = 1;
  NOrgSocket::Close();
  if (mc_wake != INVALID_SOCKET) closesocket(mc_wake);
  mc_wake = INVALID_SOCKET;
  SetWakeSocket(INVALID_SOCKET);
  if (mc_winsockStarted) {
    WSACleanup();
    mc_winsockStarted = 0;
  }
}
