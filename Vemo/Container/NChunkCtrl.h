#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Named byte blobs and their flat "NCHUNKDT" image:
//   0 magic "NCHUNKDT", 8 u32 count n, 12 n rows {nameOffset, nameLength, dataOffset, dataSize},
//   then the names and data the rows point at. Integers little-endian; offsets from the image's start.
// Names compare as raw unsigned bytes, case-sensitively; that order is the order of the rows.
class NChunkCtrl {
 public:
  NChunkCtrl() {}
  virtual ~NChunkCtrl() { Clear(); }
  NChunkCtrl(const NChunkCtrl&) = delete;
  NChunkCtrl& operator=(const NChunkCtrl&) = delete;

  // Stores a copy of size bytes under name. Without overwrite an existing name fails and keeps its bytes;
  // with it the old chunk is removed first.
  bool Add(const char* name, const void* data, uint32_t size, bool overwrite);
  bool Remove(const char* name);
  bool Contains(const char* name) const;
  // The chunk's own bytes, valid until it is removed or the container cleared; null and 0 on failure.
  bool Find(const uint8_t*& data, uint32_t& size, const char* name) const;
  void Clear();
  bool Reset();

  // Image length: 12 for an empty container. 0 when the image would not fit in 32 bits.
  uint32_t GetSerializedSize() const;
  // Writes the packed, sorted image into out (at least GetSerializedSize bytes); fails, writing nothing,
  // when the container is empty or the image would not fit in 32 bits.
  bool Serialize(void* out) const;
  // Replaces the contents by the chunks of an image of size bytes. Every row must point inside the image;
  // a bad image (wrong magic, a row outside it, a duplicate name) leaves the container empty and fails.
  bool Deserialize(const void* image, uint32_t size);

 private:
  std::map<std::string, std::vector<uint8_t>> mc_chunks;
};
