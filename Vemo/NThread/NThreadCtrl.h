#pragma once
#include <windows.h>

#include <cstdint>

class NCriticalSection;

// The work of a thread: Run is called until it answers false or a stop is requested, then End once.
class NThreadFuncBase {
 public:
  virtual ~NThreadFuncBase() = default;
  virtual bool Run() = 0;
  virtual void End() {}
};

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
};
