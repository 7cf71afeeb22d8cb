// Any byte string through the WAVE chunk walk, both orders accepted and not; the layout must lie inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "NdxsSoundFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool dataFirst : {false, true}) {
    NdxsWaveLayout layout;
    if (NdxsParseWaveMemory(data, size, dataFirst, &layout)) {
      if (layout.dataOffset + layout.dataBytes > size || layout.format.blockAlign == 0 ||
          layout.dataBytes % layout.format.blockAlign != 0) {
        std::abort();
      }
    }
  }
  DetectSoundFormat(data, size);
  return 0;
}
