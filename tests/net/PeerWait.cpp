#include <winsock2.h>

#include "PeerWait.h"

// The wait is an overlapped receive of no bytes: it completes once bytes are there to read, at the end of the
// stream or on a reset, takes nothing, and leaves the socket's mode alone, so that another thread may send
// on it meanwhile; cancelled at the time-out, it has taken nothing either. Not select: under Wine a select
// that has found a socket readable leaves the system watching that socket until its thread has taken the
// answer, and while the thread waits for a core the system spins on the socket, which on a loaded machine
// slows every socket call of the program.
bool PeerReadableWithin(uintptr_t socket, uint32_t timeoutMs) {
  const SOCKET s = static_cast<SOCKET>(socket);
  WSAOVERLAPPED wait = {};
  wait.hEvent = WSACreateEvent();
  WSABUF none = {0, nullptr};
  DWORD got = 0;
  DWORD flags = 0;
  bool readable = true;  // a receive that fails at once, on a reset, leaves its error to the next read
  if (WSARecv(s, &none, 1, &got, &flags, &wait, nullptr) == SOCKET_ERROR && WSAGetLastError() == WSA_IO_PENDING) {
    if (WSAWaitForMultipleEvents(1, &wait.hEvent, FALSE, timeoutMs, FALSE) != WSA_WAIT_EVENT_0)
      CancelIoEx(reinterpret_cast<HANDLE>(s), &wait);
    // Completed before its cancel, it counts as come.
    readable = WSAGetOverlappedResult(s, &wait, &got, TRUE, &flags) || WSAGetLastError() != WSA_OPERATION_ABORTED;
  }
  WSACloseEvent(wait.hEvent);
  return readable;
}
