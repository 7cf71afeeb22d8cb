#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

class NCriticalSection;

// The work of a thread: Run is called until it answers false or a stop is requested, then End once.
class NThreadFuncBase {
 public:
  virtual ~NThreadFuncBase() = default;
  virtual bool Run() = 0;
  virtual void End() {}
};

// One piece of work run once.
class NThreadJob : public NThreadFuncBase {
 public:
  explicit NThreadJob(std::function<void()> job) : mc_job(std::move(job)) {}
  bool Run() override {
    mc_job();
    return false;
  }

 private:
  std::function<void()> mc_job;
};

// Runs job on a thread of its own while meanwhile runs on the calling thread, and returns when both have
// ended; without a thread both run here, one after the other.
void RunAlongside(const std::function<void()>& job, const std::function<void()>& meanwhile);

// One thread running an NThreadFuncBase. A stop request is seen between two Run calls; Release requests
// it and waits for the thread to end.
class NThreadCtrl {
 public:
  NThreadCtrl() = default;
  NThreadCtrl(const NThreadCtrl&) = delete;
  NThreadCtrl& operator=(const NThreadCtrl&) = delete;
  virtual ~NThreadCtrl();

  bool Initialize(NThreadFuncBase* function, bool suspended);
  void RequestStop();
  bool IsStopRequested();
  bool IsFinished();
  void Release();

 private:
  struct StartType {
    NThreadCtrl* ctrl;
    NThreadFuncBase* function;
  };
  static unsigned __stdcall stprvBody(void* start);

  StartType* mc_start = nullptr;
  NCriticalSection* mc_stopLock = nullptr;
  HANDLE mc_thread = nullptr;
  uint8_t mc_stopRequested = 0;
  bool mc_suspended = false;
};
