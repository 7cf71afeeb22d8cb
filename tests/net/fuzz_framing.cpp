// Feeds arbitrary bytes, cut into arbitrary pieces, through the framer and reads every message it gives as
// a request of the room protocol.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "QvGProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the size of the pieces the stream arrives in.
  const size_t piece = 1 + data[0] % 64;
  NOrgFramer framer;
  for (size_t at = 1; at < size && framer.GetState() != NOrgFramer::kBroken;) {
    const size_t taken = framer.Feed(data + at, std::min(piece, size - at));
    std::vector<uint8_t> payload;
    if (framer.TakeMessage(payload)) {
      if (payload.empty() || payload.size() > static_cast<size_t>(kNOrgMaxPayload)) __builtin_trap();
      NOrgBuffers message;
      message.SetRecvMessage(payload);
      const QvGRequest request = QvGReadRequest(message);
      if (request.data.size() > payload.size() || request.key.size() + request.name.size() > payload.size())
        __builtin_trap();
    } else if (taken == 0) {
      break;
    }
    at += taken;
  }
  return 0;
}
