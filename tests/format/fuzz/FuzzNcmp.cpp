#include <cstddef>
#include <cstdint>

#include "Format/Ncmp/NcmpDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  void* buffer = nullptr;
  uint32_t decoded = 0;
  if (DecodeNcmp(&buffer, &decoded, data, static_cast<uint32_t>(size))) {
    // Every byte of a decoded buffer has been written.
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < decoded; ++i) sum = static_cast<uint8_t>(sum + static_cast<uint8_t*>(buffer)[i]);
  }
  FreeNcmp(&buffer);
  return 0;
}
