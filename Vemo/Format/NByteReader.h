#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// A cursor over bytes of known length. Every read checks the remaining length first and fails, leaving the
// cursor where it was, when the bytes are not there; readers of outside data use nothing else to get at it.
class NByteReader {
 public:
  NByteReader(const void* data, size_t size) : mc_data(static_cast<const uint8_t*>(data)), mc_size(data ? size : 0) {}

  size_t Position() const { return mc_pos; }
  size_t Remaining() const { return mc_size - mc_pos; }
  bool Has(uint64_t n) const { return n <= Remaining(); }
  const uint8_t* Here() const { return mc_data + mc_pos; }

  bool Seek(uint64_t offset) {
    if (offset > mc_size) return false;
    mc_pos = static_cast<size_t>(offset);
    return true;
  }
  bool Skip(uint64_t n) {
    if (!Has(n)) return false;
    mc_pos += static_cast<size_t>(n);
    return true;
  }
  bool Bytes(void* out, size_t n) {
    if (!Has(n)) return false;
    if (n) std::memcpy(out, Here(), n);
    mc_pos += n;
    return true;
  }
  bool U8(uint8_t& v) { return Bytes(&v, 1); }
  bool U16(uint16_t& v) { return prvLE(v); }
  bool U32(uint32_t& v) { return prvLE(v); }
  bool I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool U16BE(uint16_t& v) { return prvBE(v); }
  bool U32BE(uint32_t& v) { return prvBE(v); }

 private:
  template <class T>
  bool prvLE(T& v) {
    if (!Has(sizeof(T))) return false;
    T r = 0;
    for (size_t i = 0; i < sizeof(T); ++i) r |= static_cast<T>(static_cast<T>(mc_data[mc_pos + i]) << (8 * i));
    v = r;
    mc_pos += sizeof(T);
    return true;
  }
  template <class T>
  bool prvBE(T& v) {
    if (!Has(sizeof(T))) return false;
    T r = 0;
    for (size_t i = 0; i < sizeof(T); ++i) r = static_cast<T>((r << 8) | mc_data[mc_pos + i]);
    v = r;
    mc_pos += sizeof(T);
    return true;
  }

  const uint8_t* mc_data;
  size_t mc_size;
  size_t mc_pos = 0;
};
