#pragma once
#include <windows.h>
#include <winsock.h>

#include <atomic>
#include <cstddef>
#include <vector>

// A set of sockets for select of any size: the system's fd_set holds a fixed 64, while select reads as
// many as the set's count says.
class NOrgSocketSet {
 public:
  NOrgSocketSet() { Clear(); }
  void Clear();
  void Add(SOCKET socket);
  size_t Count() const;
  // The set as select takes it; after select it holds the ready sockets alone.
  fd_set* Get() { return reinterpret_cast<fd_set*>(mc_words.data()); }
  // Whether socket is in the set; Sort first once after select.
  void Sort();
  bool Has(SOCKET socket) const;

 private:
  // The count where fd_set has it, then the sockets: fd_set's layout, whatever its length.
  std::vector<SOCKET> mc_words;
};

// Waits until a socket of reading is readable or one of writing is writable, for at most timeoutMs: the
// count of ready sockets, 0 at the time-out, SOCKET_ERROR on failure. Either set may be empty.
int NOrgSelect(NOrgSocketSet& reading, NOrgSocketSet& writing, int timeoutMs);

// A datagram socket on the loopback address, connected to itself so that it takes datagrams from nobody
// else, and not blocking: a datagram sent to it makes it readable, which wakes a select that includes it.
// INVALID_SOCKET when it cannot be made.
SOCKET NOrgOpenWakeSocket();
// Sends the one-byte datagram that wakes the selects of wake.
void NOrgWake(SOCKET wake);
// Reads every datagram that waits on wake.
void NOrgDrainWake(SOCKET wake);

// A wake socket of one waiting thread, which others wake: while a wake is on its way or the thread is busy
// anyway, a further wake costs no datagram.
class NOrgWaker {
 public:
  NOrgWaker() = default;
  NOrgWaker(const NOrgWaker&) = delete;
  NOrgWaker& operator=(const NOrgWaker&) = delete;
  ~NOrgWaker();
  bool Open();
  SOCKET Socket() const { return mc_socket; }
  // From any thread: the waiting thread's select returns, or the thread looks again before it waits.
  void Wake();
  // The thread is busy: wakes are spared until Idle. woken: its select found datagrams, which are read.
  void Busy(bool woken);
  // The thread is about to look at everything it was woken for and then wait: wakes from now on are sent.
  void Idle() { mc_busy = false; }

 private:
  SOCKET mc_socket = INVALID_SOCKET;
  std::atomic<bool> mc_busy{false};
};
