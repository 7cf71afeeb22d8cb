#pragma once
// The threads of this test program, for checks that whatever started them also ended them.
#include <windows.h>
#include <tlhelp32.h>

inline int CountOwnThreads() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    count += entry.th32OwnerProcessID == GetCurrentProcessId();
  CloseHandle(snapshot);
  return count;
}

// Threads that were told to end may take a moment to do so.
inline bool ThreadsBackTo(int count) {
  for (int wait = 0; wait < 100; ++wait) {
    if (CountOwnThreads() <= count) return true;
    Sleep(20);
  }
  return false;
}
