#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "NSocket/NOrgBuffers.h"

// One message as it goes on the wire, shared by every connection it is sent to.
using QvGWire = std::shared_ptr<const std::vector<uint8_t>>;

// The message that build(NOrgBuffers&) pokes, framed; null when it is empty or too long. Throws
// std::bad_alloc when memory runs out.
template <class Build>
QvGWire QvGMakeWire(Build build) {
  NOrgBuffers buffers;
  build(buffers);
  auto wire = std::make_shared<const std::vector<uint8_t>>(NOrgFrameMessage(buffers.SendBuffer()));
  return wire->empty() ? nullptr : wire;
}

// The messages waiting to go out on one connection, whole and in the order they were put. Each belongs to
// the connection whose request made it (its sender), and a sender may have only a share of the outbox: a
// sender that sends faster than this connection reads fills its own share and is the one held up, while
// every other sender's messages still get in.
class QvGOutbox {
 public:
  // Room for two of the largest messages per sender, and for sixteen senders' shares in all.
  static constexpr size_t kShareBytes = 2 * (2 + static_cast<size_t>(kNOrgMaxPayload));
  static constexpr size_t kTotalBytes = 16 * kShareBytes;

  // Queues wire for sender; false when the sender's share or the outbox is full. A sender with nothing
  // waiting always gets one message in, so a crowd of senders cannot shut anyone out. Throws
  // std::bad_alloc when memory runs out (nothing is queued then).
  bool Put(uint32_t sender, const QvGWire& wire);
  // The bytes of the first message still to go (count of them in count); null when nothing waits.
  const uint8_t* Head(size_t& count) const;
  // count bytes of the first message went out; a message that is out is removed.
  void Advance(size_t count);
  bool Empty() const { return mc_entries.empty(); }
  size_t Bytes() const { return mc_bytes; }
  size_t Share(uint32_t sender) const;
  void Clear();

 private:
  struct Entry {
    QvGWire wire;
    uint32_t sender;
  };
  std::deque<Entry> mc_entries;
  size_t mc_headSent = 0;  // bytes of the first message already out
  std::map<uint32_t, size_t> mc_shares;
  size_t mc_bytes = 0;
};
