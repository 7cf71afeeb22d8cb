/*
 * Builds a bank image by working out the total size first and then filling header, directory and
 * data.
 */
#include "Bank/NBNWriter.h"

#include <cstring>

#include "Bank/NBNFormat.h"

namespace {
void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
}  // namespace

bool EncodeBank(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& entries) {
  out.clear();
  uint64_t total = nbn::kHeaderSize + uint64_t(nbn::kDirRecordSize) * entries.size();
  for (const auto& e : entries) total += e.size();
  // Tested in 64 bits before anything is narrowed, so the casts below lose nothing.
  if (total > UINT32_MAX) return false;

  out.resize(size_t(total));
  std::memcpy(out.data(), nbn::kMagic, sizeof nbn::kMagic);
  PutU32(&out[8], uint32_t(total));
  PutU32(&out[12], uint32_t(entries.size()));
  // With two entries the data starts at 16 + 8 x 2 = 32; a first entry of 5 bytes puts the second
  // at 37.
  uint32_t offset = uint32_t(nbn::kHeaderSize + nbn::kDirRecordSize * entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    PutU32(&out[nbn::kHeaderSize + i * 8], offset);
    PutU32(&out[nbn::kHeaderSize + i * 8 + 4], uint32_t(entries[i].size()));
    if (!entries[i].empty()) std::memcpy(&out[offset], entries[i].data(), entries[i].size());
    offset += uint32_t(entries[i].size());
  }
  return true;
}
