#include "NThreadFuncClass.h"

#include <algorithm>
#include <new>

#include "NOrgSocketS.h"

namespace {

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
// lingers for the server's linger time at most, reads as much as a graceful close does at most (then it only
// waits), and a thread keeps only a few lingering (NOrgSocketS::kLingeringPerThread).
constexpr size_t kLingerReadBytes = kNOrgCloseReadBytes;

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
    mc_arrivals.push_back(Client{connection, peer, service});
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
  if (!prvWait()) {
    // Only a failure of the system gets here: nothing is ready, and the next pass tries again.
    Sleep(kRetryMs);
    return true;
  }
  // Posts while the thread serves wake nobody: everything they left is written below.
  mc_waker.Busy(mc_reading.Has(mc_waker.Socket()));
  for (Client& client : mc_clients) prvReadServeOrClose(client, mc_reading.Has(client.connection->Socket()));
  mc_waker.Idle();
  for (Client& client : mc_clients) {
    if (client.stage == Stage::kClosed || client.stage == Stage::kLingering) continue;
    // Replies to what the peer sent before it ended still go out: a peer may end right after its requests.
    client.connection->Write(mc_writing.Has(client.connection->Socket()));
    if (client.stage == Stage::kLeaving && client.connection->Drained(kLeavingStallMs)) prvEndSending(client);
  }
  mc_clients.erase(std::remove_if(mc_clients.begin(), mc_clients.end(),
                                  [](const Client& client) { return client.stage == Stage::kClosed; }),
                   mc_clients.end());
  return true;
}

bool NThreadFuncClass::prvWait() {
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
      // A socket is waited on for reading only while what arrives will be read: otherwise its bytes would
      // end every wait at once.
      switch (client.stage) {
        case Stage::kServing:
          mc_reading.Add(socket);
          break;
        case Stage::kHeld:
          waitMs = std::min(waitMs, kRetryMs);
          // What follows the message in hand is read meanwhile, so that an end behind it is seen.
          if (!connection.Ending() && connection.CanReadAhead()) mc_reading.Add(socket);
          break;
        case Stage::kLingering: {
          if (client.lingerReads > 0) mc_reading.Add(socket);
          const DWORD lingered = now - client.lingerSince;
          waitMs = std::min(waitMs, lingered < lingerMs ? static_cast<int>(lingerMs - lingered) : 0);
          break;
        }
        case Stage::kLeaving:
        case Stage::kClosed:
          break;
      }
      if (client.more) waitMs = 0;
      if (connection.WaitsForWritable()) mc_writing.Add(socket);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (NOrgSelect(mc_reading, mc_writing, waitMs) == SOCKET_ERROR) return false;
  mc_reading.Sort();
  mc_writing.Sort();
  return true;
}

void NThreadFuncClass::prvReadServeOrClose(Client& client, bool ready) {
  QvGConnection& connection = *client.connection;
  switch (client.stage) {
    case Stage::kServing:
      if (ready) client.readable = true;
      if (client.readable || client.more) {
        prvServe(client);
      } else if (connection.RestWaitMs() >= static_cast<DWORD>(mc_server->RecvRestTimeout())) {
        // A message begun and never finished: its peer is not waited for any longer.
        prvLeave(client, false);
      }
      break;
    case Stage::kHeld:
      if (ready) prvReadAhead(client);
      prvServe(client);
      break;
    case Stage::kLingering:
      if (ready) client.lingerReads -= connection.DiscardInput(client.lingerReads);
      if (connection.InputEnded() ||
          GetTickCount() - client.lingerSince >= static_cast<DWORD>(mc_server->LingerTimeout())) {
        prvClose(client);
      }
      break;
    case Stage::kLeaving:
    case Stage::kClosed:
      break;
  }
}

void NThreadFuncClass::prvServe(Client& client) {
  QvGConnection& connection = *client.connection;
  // Messages that are already here are served one after another, so that a stream of them costs one wait,
  // not one each; a connection that sends without pause holds up the others for no more than a few.
  client.more = false;
  for (int i = 0; i < kMessagesPerPass; ++i) {
    const bool wasHeld = client.stage == Stage::kHeld;
    if (wasHeld) {
      connection.RewindRecvMessage();
    } else {
      const int received = connection.RecvReady(client.readable);
      if (received == 0) {
        prvLeave(client, false);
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
    if (served == QvGServed::kHeld) {
      client.stage = Stage::kHeld;
      // What has arrived after it is looked at once now; later reads look at what they add.
      if (!wasHeld && !connection.Ending()) prvReadAhead(client);
      return;
    }
    client.stage = Stage::kServing;
    // The next message's wait for room starts afresh.
    connection.EndWait();
    if (served == QvGServed::kEnd) {
      prvLeave(client, false);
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
  client.stage = Stage::kLeaving;
}

void NThreadFuncClass::prvEndSending(Client& client) {
  // A connection that has nothing left to read, or was never sent anything, closes now (prvClosesAtOnce), and
  // so does one whose peer has taken nothing for a while with something still left: it is owed nothing more.
  // Every other lingers, so that everything sent reaches the peer whole.
  if (prvClosesAtOnce(client) || !client.connection->EndSending()) {
    prvClose(client);
    return;
  }
  if (mc_lingering == NOrgSocketS::kLingeringPerThread) {
    Client* longest = nullptr;
    for (Client& other : mc_clients) {
      if (other.stage == Stage::kLingering &&
          (!longest || static_cast<int32_t>(other.lingerSince - longest->lingerSince) < 0)) {
        longest = &other;
      }
    }
    prvClose(*longest);
  }
  client.stage = Stage::kLingering;
  client.lingerSince = GetTickCount();
  client.lingerReads = kLingerReadBytes;
  ++mc_lingering;
}

bool NThreadFuncClass::prvClosesAtOnce(Client& client) {
  // When nothing is left to read, when a reset loses the peer nothing as it was never sent anything, or
  // when the connection has lingered already. Otherwise what has arrived is read first, so that the close
  // does not reset it, or the connection lingers for what is still on its way.
  QvGConnection& connection = *client.connection;
  return client.stage == Stage::kLingering || connection.InputEnded() || !connection.SentAny();
}

void NThreadFuncClass::prvClose(Client& client) {
  if (client.stage != Stage::kLeaving && client.stage != Stage::kLingering) prvLeave(client, true);
  QvGConnection& connection = *client.connection;
  if (prvClosesAtOnce(client)) {
    connection.CloseAtOnce();
  } else {
    connection.Close();
  }
  if (client.stage == Stage::kLingering) --mc_lingering;
  client.stage = Stage::kClosed;
  --mc_load;
}

void NThreadFuncClass::End() {
  {
    NCriticalSectionLock lock(&mc_arrivalsLock);
    mc_ended = true;
  }
  prvTakeArrivals();
  for (Client& client : mc_clients) {
    if (client.stage != Stage::kClosed) prvClose(client);
  }
  mc_clients.clear();
}
