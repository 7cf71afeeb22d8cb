#include "NThread/NThreadCtrl.h"

#include <process.h>

#include <new>

#include "NSynchro/NCriticalSection.h"

NThreadCtrl::~NThreadCtrl() { Release(); }

bool NThreadCtrl::Initialize(NThreadFuncBase* function, bool suspended) {
  if (!function) return false;
  Release();
  mc_start = new (std::nothrow) StartType{this, function};
  mc_stopLock = new (std::nothrow) NCriticalSection;
  if (!mc_start || !mc_stopLock || !mc_stopLock->Initialize()) {
    Release();
    return false;
  }
  const uintptr_t handle =
      _beginthreadex(nullptr, 0, &NThreadCtrl::stprvBody, mc_start, suspended ? CREATE_SUSPENDED : 0, nullptr);
  if (handle == 0) {
    Release();
    return false;
  }
  mc_thread = reinterpret_cast<HANDLE>(handle);
  mc_suspended = suspended;
  return true;
}

unsigned __stdcall NThreadCtrl::stprvBody(void* start) {
  const StartType* record = static_cast<const StartType*>(start);
  unsigned code = 0;
  for (;;) {
    if (record->ctrl->IsStopRequested()) {
      code = 1;
      break;
    }
    if (!record->function->Run()) break;
  }
  record->function->End();
  return code;
}

void NThreadCtrl::RequestStop() {
  if (!mc_thread) return;
  NCriticalSectionLock lock(mc_stopLock);
  mc_stopRequested = 1;
}

bool NThreadCtrl::IsStopRequested() {
  // The body asks before its handle is stored, so the lock (made first) decides, not the handle.
  if (!mc_stopLock) return false;
  NCriticalSectionLock lock(mc_stopLock);
  return mc_stopRequested != 0;
}

bool NThreadCtrl::IsFinished() { return !mc_thread || WaitForSingleObject(mc_thread, 0) == WAIT_OBJECT_0; }

void NThreadCtrl::Release() {
  if (mc_thread) {
    RequestStop();
    // A thread made suspended must run to see the request; the others are not asked, as every call on a
    // thread costs a round trip to the system, and a server stops hundreds of them at once.
    if (mc_suspended) ResumeThread(mc_thread);
    WaitForSingleObject(mc_thread, INFINITE);
    CloseHandle(mc_thread);
    mc_thread = nullptr;
  }
  delete mc_stopLock;
  mc_stopLock = nullptr;
  delete mc_start;
  mc_start = nullptr;
  mc_stopRequested = 0;
  mc_suspended = false;
}

void RunAlongside(const std::function<void()>& job, const std::function<void()>& meanwhile) {
  NThreadJob work(job);
  NThreadCtrl thread;
  if (!thread.Initialize(&work, false)) work.Run();
  meanwhile();
  while (!thread.IsFinished()) Sleep(1);
  thread.Release();
}
