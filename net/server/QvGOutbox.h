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
// every other sender's messages still get in. Every message is charged what it really costs to keep (its
// bytes and its entry), so that a peer that reads nothing holds the same memory whatever the sizes.
class QvGOutbox {
 public:
  // What one queued message costs beyond its bytes: its entry, the wire's vector and its shared count, and
  // the allocator's headers of both.
  static constexpr size_t kEntryCost = 96;
  // Room for two of the largest messages per sender, and for sixteen senders' shares in all; a sender with
  // nothing waiting may still go up to twice that total, so that a crowd of senders cannot shut anyone out.
  static constexpr size_t kShareBytes = 2 * (2 + static_cast<size_t>(kNOrgMaxPayload) + kEntryCost);
  static constexpr size_t kTotalBytes = 16 * kShareBytes;
  static constexpr size_t kCrowdBytes = 2 * kTotalBytes;

  static size_t Cost(const QvGWire& wire) { return wire->size() + kEntryCost; }
  // Whether wire of sender fits within the limits.
  bool Fits(uint32_t sender, const QvGWire& wire) const;
  // Whether sender still has room for something: its share is not full.
  bool HasRoom(uint32_t sender) const { return Share(sender) < kShareBytes; }
  // Queues wire for sender, whatever the limits (the caller has seen it fit, or must not lose it). Throws
  // std::bad_alloc when memory runs out (nothing is queued then).
  void Put(uint32_t sender, const QvGWire& wire);
  // The bytes of the first message still to go (count of them in count); null when nothing waits.
  const uint8_t* Head(size_t& count) const;
  // Copies up to size bytes of the messages still to go, in order, into out; the count copied.
  size_t Gather(uint8_t* out, size_t size) const;
  // count bytes went out; every message that is wholly out is removed.
  void Advance(size_t count);
  bool Empty() const { return mc_entries.empty(); }
  // The cost of everything queued.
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
