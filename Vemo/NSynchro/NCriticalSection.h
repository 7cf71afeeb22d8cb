#pragma once
#include <windows.h>

// One critical section of the operating system. Entering or leaving one that was never initialised does
// nothing and answers false.
class NCriticalSection {
 public:
  NCriticalSection() = default;
  NCriticalSection(const NCriticalSection&) = delete;
  NCriticalSection& operator=(const NCriticalSection&) = delete;
  virtual ~NCriticalSection();

  bool Initialize();
  bool Enter();
  bool Leave();
  bool Release();

 private:
  CRITICAL_SECTION* mc_section = nullptr;
};

// Holds a section for the life of a scope, so that no early return leaves it held.
class NCriticalSectionLock {
 public:
  explicit NCriticalSectionLock(NCriticalSection* section) : mc_section(section) {
    if (mc_section) mc_section->Enter();
  }
  ~NCriticalSectionLock() {
    if (mc_section) mc_section->Leave();
  }
  NCriticalSectionLock(const NCriticalSectionLock&) = delete;
  NCriticalSectionLock& operator=(const NCriticalSectionLock&) = delete;

 private:
  NCriticalSection* mc_section;
};
