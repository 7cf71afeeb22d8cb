#pragma once
// The module start, timed as the benchmark programs share it.
#include "BenchClock.h"

// The shipped module's start in a fresh copy of dist's module folder: milliseconds from DLL_Init's start-up
// dialog being answered (at once; its time is left out) to the end of the first frame (FrameMove, then
// Render); -1 on failure.
double ModuleStartMs();
