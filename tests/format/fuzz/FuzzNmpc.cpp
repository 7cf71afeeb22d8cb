#include <cstddef>
#include <cstdint>
#include <vector>

#include "Format/Map/NMpcCtrl.h"

// The first 8 bytes choose a row copy; the rest is the map.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  NMpcCtrl map;
  if (!map.Load(data + 8, static_cast<uint32_t>(size - 8))) return 0;
  const int32_t column = static_cast<int8_t>(data[0]) * 37;
  const int32_t row = static_cast<int8_t>(data[1]) * 11;
  const int32_t count = data[2];
  std::vector<uint16_t> out(count);
  map.CopyLayerRow(out.data(), data[3], column, row, count, data[4] & 1);
  return 0;
}
