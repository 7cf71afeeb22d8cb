/*
 * Allocates, sets and reads a packed array of flags. Failures in Initialize and Set are thrown as
 * a heap NException and caught in the same method, so callers see only the returned bool.
 */
#include "Base/NBitFlagCtrl.h"

#include <cstring>
#include <new>

#include "Base/NException.h"

bool NBitFlagCtrl::Initialize(uint32_t bitCount) {
  bool result = true;
  try {
    Release();
    if (bitCount == 0) NThrow(false);
    // Rounds up without an overflowing sum: 8 flags take 1 byte, 9 take 2.
    const uint32_t byteCount = (bitCount - 1) / 8 + 1;
    uint8_t* bits = new (std::nothrow) uint8_t[byteCount];
    if (!bits) NThrow(false);
    std::memset(bits, 0, byteCount);
    mc_bits = bits;
    mc_byteCount = byteCount;
    mc_bitCount = bitCount;
  } catch (NException<bool>* e) {
    result = e->Value();
    delete e;
  }
  return result;
}

void NBitFlagCtrl::Release() {
  delete[] mc_bits;
  mc_bits = nullptr;
}

void NBitFlagCtrl::SetAll(bool value) {
  if (mc_bits) std::memset(mc_bits, value ? 0xFF : 0x00, mc_byteCount);
}

bool NBitFlagCtrl::Get(uint32_t index) const {
  // Release keeps the counts, so the pointer test is what stops access afterwards.
  if (!mc_bits || index >= mc_bitCount) return false;
  return (mc_bits[index / 8] >> (index % 8)) & 1;
}

bool NBitFlagCtrl::Set(uint32_t index, bool value) {
  bool result = true;
  try {
    if (!mc_bits || index >= mc_bitCount) NThrow(false);
    const unsigned shift = index % 8;
    uint8_t& byte = mc_bits[index / 8];
    // Clears the bit, then inserts the new value; index 10 is bit 2 of byte 1.
    byte = static_cast<uint8_t>((byte & ~(1u << shift)) | (static_cast<unsigned>(value) << shift));
  } catch (NException<bool>* e) {
    result = e->Value();
    delete e;
  }
  return result;
}
