#pragma once
// Diagnostic hook of the library classes: called on a failed step with where it failed and why.
// It does nothing in the shipped build; a debugging build may route it to a debugger.
inline void NDiagReport(const char* file, int line, const char* where, const char* step) {
  (void)file; (void)line; (void)where; (void)step;
}
#define NDIAG(where, step) NDiagReport(__FILE__, __LINE__, where, step)
