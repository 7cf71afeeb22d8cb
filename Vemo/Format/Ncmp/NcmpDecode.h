#pragma once
#include <cstdint>

// Decodes an "NCNC", "NCRL" or "NCLZ" container of containerSize bytes into a new buffer of the decoded
// size. Unknown magic: false with the outputs untouched. Any other failure (bad version or element width,
// a stream that is truncated, overruns or does not fill the decoded size, a look-back copy reaching past
// the output written so far): false with *buffer null and *size 0.
bool DecodeNcmp(void** buffer, uint32_t* size, const void* container, uint32_t containerSize);
// Frees a buffer made by DecodeNcmp (null is allowed) and nulls the pointer.
void FreeNcmp(void** buffer);
