#include "QvGOutbox.h"

bool QvGOutbox::Put(uint32_t sender, const QvGWire& wire) {
  const size_t size = wire->size();
  const auto found = mc_shares.find(sender);
  const size_t share = found == mc_shares.end() ? 0 : found->second;
  if (share != 0 && (share + size > kShareBytes || mc_bytes + size > kTotalBytes)) return false;
  size_t& slot = found == mc_shares.end() ? mc_shares[sender] : found->second;
  try {
    mc_entries.push_back(Entry{wire, sender});
  } catch (...) {
    if (slot == 0) mc_shares.erase(sender);
    throw;
  }
  slot += size;
  mc_bytes += size;
  return true;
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

void QvGOutbox::Advance(size_t count) {
  if (mc_entries.empty()) return;
  const Entry& head = mc_entries.front();
  mc_headSent += count;
  if (mc_headSent < head.wire->size()) return;
  const size_t size = head.wire->size();
  const auto share = mc_shares.find(head.sender);
  share->second -= size;
  if (share->second == 0) mc_shares.erase(share);
  mc_bytes -= size;
  mc_headSent = 0;
  mc_entries.pop_front();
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
