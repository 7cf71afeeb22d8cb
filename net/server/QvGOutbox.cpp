/*
 * Keeps one connection's queue of shared messages, with running costs per sender and in total that
 * rise in Put and fall in Advance. A writer takes bytes from Head or Gather, sends them, then
 * tells Advance how many went, since the first two remove nothing. QvGConnection makes these calls
 * under its send lock.
 */
#include "QvGOutbox.h"

#include <algorithm>
#include <cstring>

bool QvGOutbox::Fits(uint32_t sender, const QvGWire& wire) const {
  const size_t cost = Cost(wire);
  const size_t share = Share(sender);
  if (share == 0) return mc_bytes + cost <= kCrowdBytes;
  return share + cost <= kShareBytes && mc_bytes + cost <= kTotalBytes;
}

void QvGOutbox::Put(uint32_t sender, const QvGWire& wire) {
  const auto found = mc_shares.find(sender);
  // The slot is made before the push, so nothing can throw once the entry is queued.
  size_t& slot = found == mc_shares.end() ? mc_shares[sender] : found->second;
  try {
    mc_entries.push_back(Entry{wire, sender});
  } catch (...) {
    // A zero slot was made just now: a share with anything queued holds at least kEntryCost.
    if (slot == 0) mc_shares.erase(sender);
    throw;
  }
  slot += Cost(wire);
  mc_bytes += Cost(wire);
}

const uint8_t* QvGOutbox::Head(size_t& count) const {
  if (mc_entries.empty()) {
    count = 0;
    return nullptr;
  }
  const std::vector<uint8_t>& wire = *mc_entries.front().wire;
  count = wire.size() - mc_headSent;
  return wire.data() + mc_headSent;
}

size_t QvGOutbox::Gather(uint8_t* out, size_t size) const {
  size_t copied = 0;
  size_t skip = mc_headSent;
  for (auto entry = mc_entries.begin(); entry != mc_entries.end() && copied < size; ++entry) {
    const std::vector<uint8_t>& wire = *entry->wire;
    const size_t part = std::min(wire.size() - skip, size - copied);
    std::memcpy(out + copied, wire.data() + skip, part);
    copied += part;
    skip = 0;
  }
  return copied;
}

void QvGOutbox::Advance(size_t count) {
  while (count > 0 && !mc_entries.empty()) {
    const Entry& head = mc_entries.front();
    const size_t part = std::min(count, head.wire->size() - mc_headSent);
    mc_headSent += part;
    count -= part;
    // A message partly out keeps its whole charge: with 10 and 5 bytes queued, a count of 12
    // removes the first and leaves mc_headSent at 2.
    if (mc_headSent < head.wire->size()) return;
    const size_t cost = Cost(head.wire);
    const auto share = mc_shares.find(head.sender);
    share->second -= cost;
    if (share->second == 0) mc_shares.erase(share);
    mc_bytes -= cost;
    mc_headSent = 0;
    mc_entries.pop_front();
  }
}

size_t QvGOutbox::Share(uint32_t sender) const {
  const auto found = mc_shares.find(sender);
  return found == mc_shares.end() ? 0 : found->second;
}

void QvGOutbox::Clear() {
  mc_entries.clear();
  mc_shares.clear();
  mc_bytes = 0;
  mc_headSent = 0;
}
