#pragma once

// Stand-in for the C library's srand/rand with a fixed formula, so that every build and platform draws the
// same numbers. One state per module, like a statically linked C runtime; used from one thread.
void NCrtSrand(unsigned int seed);
// A value in 0 .. 32767.
int NCrtRand();
