#pragma once
// A thread that a test starts, joined on every way out of the test. A std::thread still joinable when it is
// destroyed ends the whole program, so that a failed assertion between a thread's start and its join would
// lose the results of every test after it; this one reports the failure and the program goes on.
#include <functional>
#include <thread>
#include <utility>

class TestThread {
 public:
  // body runs on the thread. unblock, when given, makes a body that may wait for good return soon (it
  // shuts a socket down, sets a stop flag, stops a server): a test that leaves early calls it before the join.
  template <class Body>
  explicit TestThread(Body body, std::function<void()> unblock = nullptr)
      : mc_unblock(std::move(unblock)), mc_thread(std::move(body)) {}
  TestThread(TestThread&&) = default;
  TestThread(const TestThread&) = delete;
  TestThread& operator=(const TestThread&) = delete;
  ~TestThread() {
    if (!mc_thread.joinable()) return;
    if (mc_unblock) mc_unblock();
    mc_thread.join();
  }

  // Waits for the body to return by itself.
  void Join() {
    if (mc_thread.joinable()) mc_thread.join();
  }

 private:
  std::function<void()> mc_unblock;
  std::thread mc_thread;
};
