/*
 * Collects output in one byte vector that the encoders fill from front to back. The multi-byte
 * writers split a value into single bytes, so the result does not depend on the host's byte order.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

// Appends numbers and bytes to a growing image, little-endian unless the name says otherwise.
class ByteWriter {
 public:
  // This is the live buffer, not a copy.
  std::vector<uint8_t>& Bytes() { return mc_out; }
  size_t Size() const { return mc_out.size(); }

  void Raw(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    mc_out.insert(mc_out.end(), p, p + n);
  }
  void Text(const char* s) { Raw(s, std::strlen(s)); }
  void U8(uint32_t v) { mc_out.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) { prvLE(v, 2); }
  void U32(uint32_t v) { prvLE(v, 4); }
  void U16BE(uint32_t v) { prvBE(v, 2); }
  void U32BE(uint32_t v) { prvBE(v, 4); }
  void Zeros(size_t n) { mc_out.insert(mc_out.end(), n, 0); }
  // Overwrites a u32 written earlier.
  void PatchU32(size_t at, uint32_t v) {
    // The four bytes must already exist, since patching never grows the buffer.
    for (int i = 0; i < 4; ++i) mc_out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }

 private:
  // 0x1234 with n = 2 becomes 34 12; prvBE gives 12 34.
  void prvLE(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) U8(v >> (8 * i));
  }
  void prvBE(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) U8(v >> (8 * i));
  }
  std::vector<uint8_t> mc_out;
};
