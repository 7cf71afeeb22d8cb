/*
 * Feeds the input to NdxgLoadZdw through FuzzImage, which also writes out the accepted images.
 */
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzImage(NdxgLoadZdw, data, size); }
