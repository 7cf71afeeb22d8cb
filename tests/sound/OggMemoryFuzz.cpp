// Any byte string through the whole-image Ogg Vorbis decoder: it fails or gives a block of whole frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "NdxsOggDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NdxsPcmFormat format;
  uint32_t bytes = 0;
  void* pcm = NdxsDecodeOggMemory(data, size, &format, &bytes);
  if (pcm != nullptr && (format.blockAlign == 0 || bytes % format.blockAlign != 0)) std::abort();
  std::free(pcm);
  return 0;
}
