#pragma once
#include <windows.h>
#include <winsock.h>

#include <functional>

#include "NSocket/NOrgBuffers.h"

// What a graceful close reads and drops at most before it closes: what the peer already sent is read, so
// that the close does not reset the connection, and a peer that keeps sending cannot hold the close up.
constexpr size_t kNOrgCloseReadBytes = 64 * 1024;

// One TCP stream connection (WinSock 1.1) with its message buffers and the framing of NOrgBuffers.h.
// Transfers answer 0 (error or closed), 1 (time-out) or 2 (done). Not locked: one thread at a time, except
// that one thread may Send while another receives.
class NOrgSocket : public NOrgBuffers {
 public:
  NOrgSocket() = default;
  // Takes over an already connected socket.
  explicit NOrgSocket(SOCKET socket);
  NOrgSocket(const NOrgSocket&) = delete;
  NOrgSocket& operator=(const NOrgSocket&) = delete;
  virtual ~NOrgSocket();
  virtual void Close();

  // Sends the poked payload as one message; the send buffer is empty afterwards whatever the result.
  // Nothing at all goes out unless the socket takes bytes within timeoutMs (then 1). Once the first byte is
  // out, the rest may take up to the rest time-out; a message cut short there leaves the peer's framing
  // broken, so the connection is shut down (0).
  int Send(int timeoutMs);
  // Receives the next message into the receive buffer. Bytes that arrive are kept until their message is
  // whole, so a message that is only partly here when the time-out ends (1) is completed by a later call.
  // An impossible length (0 or above kNOrgMaxPayload) breaks the stream for good: 0 from then on.
  int Recv(int timeoutMs);
  // Takes the next message from the bytes that have arrived, never waiting: 2 a message is in the receive
  // buffer, 1 none is whole yet, 0 the peer closed, sent what cannot be framed, or the connection failed.
  // readable says the socket may hold bytes (its select said so); it is cleared once a read found all there
  // was, and without it only bytes already read are looked at. A read takes whatever is there up to one
  // message's size, so that many small messages cost one call to the system.
  int RecvReady(bool& readable);
  // How long a message that has begun to arrive has waited for its next byte (ms); 0 when none has begun.
  DWORD RestWaitMs() const;
  // While the message just received waits to be served: reads what has arrived after it, without taking
  // it, up to one read's worth in all. Whether the messages read so far end the stream: one of them ends
  // it (ends), or after them the peer closed, the connection failed or a length cannot be framed.
  bool ReadAhead(const std::function<bool(const std::vector<uint8_t>&)>& ends);
  // Whether ReadAhead may read more: neither is its read's worth there nor has the input ended.
  bool CanReadAhead() const;
  // Whether the input has ended: a read found the peer closed or the connection failed.
  bool InputEnded() const { return mc_inputEnded; }
  // Stops sending: the peer reads the end of the stream after what was sent.
  void ShutdownSend();
  // Reads and drops what has arrived, up to limit bytes, never waiting: the count dropped. InputEnded says
  // whether the peer has closed.
  size_t DiscardInput(size_t limit);
  // Forgets the received message; input still to come stays, so the framing is never lost.
  void ClearRecvBuffer() { ClearRecvMessage(); }
  bool IsOpen() const { return mc_socket != INVALID_SOCKET; }
  SOCKET Socket() const { return mc_socket; }
  // How long the rest of a message may take once it has begun to go out (ms).
  void SetSendRestTimeout(int timeoutMs) { mc_sendRestMs = timeoutMs; }
  // A socket (not owned) that ends every wait to read as soon as it is readable itself, as a time-out does:
  // one datagram to it wakes every connection that shares it at once.
  void SetWakeSocket(SOCKET wake) { mc_wake = wake; }

 protected:
  // Waits until the socket is readable (or writable): 0 error, 1 time-out, 2 ready.
  int prtSelect(bool forReading, int timeoutMs);
  void prtAttach(SOCKET socket);
  // Close; without graceful, at once, neither telling the peer first nor reading what it still sent.
  void prtClose(bool graceful);

  uint16_t mc_winsockVersion = 0x0101;
  SOCKET mc_socket = INVALID_SOCKET;

 private:
  // Waits as prtSelect does, until deadline (a GetTickCount reading).
  int prvWait(bool forReading, DWORD deadline);
  // One read of up to size bytes into out: its count, 0 when nothing is there; the input ended (0 from the
  // peer, or a failure) is noted.
  size_t prvRead(uint8_t* out, size_t size);

  NOrgFramer mc_framer;
  // Bytes read beyond the message the framer took last, waiting for it to take the next.
  std::vector<uint8_t> mc_input;
  size_t mc_inputAt = 0;
  DWORD mc_lastByte = 0;  // when bytes last arrived
  bool mc_inputEnded = false;
  // What ReadAhead has looked at since the message in hand was taken: up to mc_aheadAt of mc_input.
  NOrgFramer mc_ahead;
  size_t mc_aheadAt = 0;
  bool mc_aheadBegun = false;
  bool mc_aheadEnds = false;  // a message looked at ends the stream, or cannot be framed
  int mc_sendRestMs = 60000;
  SOCKET mc_wake = INVALID_SOCKET;
};

// The client side: opens its own connection and starts the socket library for it.
class NOrgSocketC : public NOrgSocket {
 public:
  NOrgSocketC() = default;
  ~NOrgSocketC() override;
  void Close() override;
  // Host as a dotted IPv4 address or a host name; waits as long as the system's connect does.
  bool Connect(const char* host, uint16_t port);

 private:
  uint8_t mc_winsockStarted = 0;
};
