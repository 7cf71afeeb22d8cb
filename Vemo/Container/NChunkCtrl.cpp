/*
 * Keeps named blobs in a sorted map and converts the whole set to and from one flat image.
 * GetSerializedSize and Serialize share PackedSize, so the buffer a caller sizes with the first
 * fits what the second writes, as long as the chunks stay unchanged in between. Deserialize goes
 * through the table twice, first checking rows and sizes and then copying, so a bad table is
 * refused before any chunk is allocated.
 */
#include "Container/NChunkCtrl.h"

#include <cstring>
#include <new>

#include "Container/NLittleEndian.h"

namespace {
constexpr char kMagic[8] = {'N', 'C', 'H', 'U', 'N', 'K', 'D', 'T'};
constexpr uint64_t kHeaderSize = 12;
constexpr uint64_t kRowSize = 16;

bool InsideImage(uint32_t offset, uint32_t length, uint32_t imageSize) {
  // The sum is widened because offset 4294967290 plus length 10 would wrap to 4 in 32 bits.
  return static_cast<uint64_t>(offset) + length <= imageSize;
}

uint64_t PackedSize(const std::map<std::string, std::vector<uint8_t>>& chunks) {
  // One chunk with a 2-byte name and 5 bytes of data takes 12 + 16 + 2 + 5 = 35 bytes.
  uint64_t total = kHeaderSize + kRowSize * chunks.size();
  for (const auto& chunk : chunks) total += chunk.first.size() + chunk.second.size();
  return total;
}
}  // namespace

bool NChunkCtrl::Add(const char* name, const void* data, uint32_t size, bool overwrite) {
  if (!name || !data || size == 0) return false;
  try {
    // Copying first allows data to point into the very chunk that is about to be erased, and a
    // failed copy leaves the map as it was.
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    const auto found = mc_chunks.find(name);
    if (found != mc_chunks.end()) {
      if (!overwrite) return false;
      mc_chunks.erase(found);
    }
    mc_chunks.emplace(name, std::move(copy));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool NChunkCtrl::Remove(const char* name) {
  if (!name) return false;
  try {
    return mc_chunks.erase(name) == 1;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool NChunkCtrl::Contains(const char* name) const {
  const uint8_t* data;
  uint32_t size;
  return Find(data, size, name);
}

bool NChunkCtrl::Find(const uint8_t*& data, uint32_t& size, const char* name) const {
  data = nullptr;
  size = 0;
  if (!name) return false;
  try {
    const auto found = mc_chunks.find(name);
    if (found == mc_chunks.end()) return false;
    // Add refuses size 0, but a chunk from an image may be empty; then the pointer may be null
    // although the result is true.
    data = found->second.data();
    size = static_cast<uint32_t>(found->second.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void NChunkCtrl::Clear() { mc_chunks.clear(); }

bool NChunkCtrl::Reset() {
  Clear();
  return true;
}

uint32_t NChunkCtrl::GetSerializedSize() const {
  const uint64_t size = PackedSize(mc_chunks);
  // No real image has length 0, since the header alone takes 12 bytes, so 0 can stand for failure.
  return size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
}

bool NChunkCtrl::Serialize(void* out) const {
  if (!out || mc_chunks.empty() || PackedSize(mc_chunks) > UINT32_MAX) return false;
  uint8_t* image = static_cast<uint8_t*>(out);
  std::memcpy(image, kMagic, sizeof kMagic);
  NPutLE32(image + 8, static_cast<uint32_t>(mc_chunks.size()));
  uint8_t* row = image + kHeaderSize;
  // p is where the next name goes; with two chunks the first name starts at 12 + 32 = 44, and its
  // data follows directly.
  uint32_t p = static_cast<uint32_t>(kHeaderSize + kRowSize * mc_chunks.size());
  for (const auto& chunk : mc_chunks) {
    const uint32_t nameLength = static_cast<uint32_t>(chunk.first.size());
    const uint32_t dataSize = static_cast<uint32_t>(chunk.second.size());
    NPutLE32(row, p);
    NPutLE32(row + 4, nameLength);
    NPutLE32(row + 8, p + nameLength);
    NPutLE32(row + 12, dataSize);
    row += kRowSize;
    std::memcpy(image + p, chunk.first.data(), nameLength);
    // A chunk read from an image may be empty and then has no buffer at all.
    if (dataSize) std::memcpy(image + p + nameLength, chunk.second.data(), dataSize);
    p += nameLength + dataSize;
  }
  return true;
}

bool NChunkCtrl::Deserialize(const void* image, uint32_t size) {
  Clear();
  if (!image || size < kHeaderSize) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(image);
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
  const uint32_t count = NGetLE32(bytes + 8);
  // kRowSize is 64 bits wide, so a count of 268435456 gives 4 GiB of rows here instead of wrapping
  // to 0.
  const uint64_t tableEnd = kHeaderSize + kRowSize * count;
  if (tableEnd > size) return false;
  // The pieces may lie in any order and leave gaps, but together they cannot hold more than the bytes
  // behind the table: this keeps a hostile image from making every row copy the whole image again.
  uint64_t pieces = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* row = bytes + kHeaderSize + kRowSize * i;
    const uint32_t nameOffset = NGetLE32(row), nameLength = NGetLE32(row + 4);
    const uint32_t dataOffset = NGetLE32(row + 8), dataSize = NGetLE32(row + 12);
    if (!InsideImage(nameOffset, nameLength, size) || !InsideImage(dataOffset, dataSize, size)) return false;
    pieces += static_cast<uint64_t>(nameLength) + dataSize;
  }
  // tableEnd is at most size, so this cannot wrap. An image of 100 bytes with one row leaves 72
  // for its name and data.
  if (pieces > size - tableEnd) return false;
  try {
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* row = bytes + kHeaderSize + kRowSize * i;
      const uint8_t* name = bytes + NGetLE32(row);
      const uint8_t* data = bytes + NGetLE32(row + 8);
      // The length comes from the row, so names in the image need no terminator.
      std::string key(reinterpret_cast<const char*>(name), NGetLE32(row + 4));
      std::vector<uint8_t> copy(data, data + NGetLE32(row + 12));
      // emplace fails on a name already stored; the chunks copied so far are then dropped too.
      if (!mc_chunks.emplace(std::move(key), std::move(copy)).second) {
        Clear();
        return false;
      }
    }
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  return true;
}
