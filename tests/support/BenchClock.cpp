#include "BenchClock.h"

#include <windows.h>

#include <cstdint>

double BenchNowMs() {
  LARGE_INTEGER now, freq;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&freq);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

namespace {
double FileTimeMs(const FILETIME& t) {
  return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
}

// Under Wine a program is a process of the host kernel: on x86-64 Linux, clock_gettime (system call 228)
// of CLOCK_THREAD_CPUTIME_ID (3). False when that does not answer.
bool KernelThreadCpuMs(double* ms) {
#if defined(__x86_64__)
  static const bool underWine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  if (!underWine) return false;
  struct {
    int64_t seconds, nanoseconds;
  } time = {0, 0};
  long result = 0;
  asm volatile("syscall" : "=a"(result) : "a"(228L), "D"(3L), "S"(&time) : "rcx", "r11", "memory");
  if (result != 0) return false;
  *ms = static_cast<double>(time.seconds) * 1000.0 + static_cast<double>(time.nanoseconds) / 1e6;
  return true;
#else
  (void)ms;
  return false;
#endif
}
}  // namespace

double BenchThreadCpuMs() {
  double ms = 0;
  if (KernelThreadCpuMs(&ms)) return ms;
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  return FileTimeMs(kernel) + FileTimeMs(user);
}
