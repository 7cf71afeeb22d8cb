/*
 * Wraps a heap-allocated CRITICAL_SECTION whose pointer doubles as the mark of being initialised,
 * which each operation checks first.
 */
#include "NSynchro/NCriticalSection.h"

#include <new>

NCriticalSection::~NCriticalSection() { Release(); }

bool NCriticalSection::Initialize() {
  Release();
  mc_section = new (std::nothrow) CRITICAL_SECTION;
  if (!mc_section) return false;
  InitializeCriticalSection(mc_section);
  return true;
}

bool NCriticalSection::Enter() {
  if (!mc_section) return false;
  EnterCriticalSection(mc_section);
  return true;
}

bool NCriticalSection::Leave() {
  if (!mc_section) return false;
  LeaveCriticalSection(mc_section);
  return true;
}

bool NCriticalSection::Release() {
  if (!mc_section) return false;
  // No thread may still hold the section or wait for it here, as its memory goes next.
  DeleteCriticalSection(mc_section);
  delete mc_section;
  mc_section = nullptr;
  return true;
}
