// Feeds arbitrary bytes to the bank reader and touches every byte of every entry it hands out.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "Bank/NBNCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool withData : {false, true}) {
    NBNCtrl bank;
    if (!bank.LoadFromMemory(data, size, withData)) continue;
    volatile uint8_t sink = 0;
    for (int32_t i = -1; i <= bank.GetCount(); ++i) {
      NBNEntryRange range;
      if (bank.GetEntryRange(&range, i) && (uint64_t(range.offset) + range.size > size)) __builtin_trap();
      NBNEntryData entry;
      if (bank.GetEntry(&entry, i)) {
        for (uint32_t k = 0; k < entry.size; ++k) sink = sink ^ entry.data[k];
      }
    }
  }
  return 0;
}
