#pragma once
#include <cstdint>

// A fixed number of one-bit flags packed into bytes: flag i is bit (i mod 8) of byte (i div 8).
class NBitFlagCtrl {
 public:
  NBitFlagCtrl() {}
  virtual ~NBitFlagCtrl() { Release(); }
  NBitFlagCtrl(const NBitFlagCtrl&) = delete;
  NBitFlagCtrl& operator=(const NBitFlagCtrl&) = delete;

  // Drops any earlier array and allocates bitCount cleared flags; false for 0 flags or without memory.
  bool Initialize(uint32_t bitCount);
  // Frees the array; the counts keep their values.
  void Release();
  // Every byte becomes 255 or 0, the spare bits of the last byte included; nothing without an array.
  void SetAll(bool value);
  bool Get(uint32_t index) const;
  bool Set(uint32_t index, bool value);

  const uint8_t* GetBits() const { return mc_bits; }
  uint32_t GetByteCount() const { return mc_byteCount; }
  uint32_t GetBitCount() const { return mc_bitCount; }

 private:
  uint8_t* mc_bits = nullptr;
  uint32_t mc_byteCount = 0;
  uint32_t mc_bitCount = 0;
};
