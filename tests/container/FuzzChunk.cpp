// Feeds arbitrary bytes to the chunk-image reader; an image it accepts must survive a write and a reread.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Container/NChunkCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  NChunkCtrl chunks;
  if (!chunks.Deserialize(data, static_cast<uint32_t>(size))) return 0;
  const uint32_t length = chunks.GetSerializedSize();
  if (length <= 12) return 0;  // no chunks: nothing to write
  std::vector<uint8_t> image(length);
  if (!chunks.Serialize(image.data())) std::abort();
  NChunkCtrl again;
  if (!again.Deserialize(image.data(), length) || again.GetSerializedSize() != length) std::abort();
  std::vector<uint8_t> second(length);
  if (!again.Serialize(second.data()) || second != image) std::abort();
  return 0;
}
