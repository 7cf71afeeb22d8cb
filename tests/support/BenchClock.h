#pragma once
// The clocks of the benchmark programs.

// Milliseconds from a fixed point, by the performance counter.
double BenchNowMs();

// This thread's CPU time in milliseconds, from a fixed point. Under Wine it is read from the kernel's own
// thread clock, which counts in nanoseconds: Wine's thread times step in 10 ms (Windows' in 15.6), far
// coarser than one frame's drawing.
double BenchThreadCpuMs();
