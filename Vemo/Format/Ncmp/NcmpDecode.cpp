#include "Format/Ncmp/NcmpDecode.h"

#include <cstring>
#include <new>

#include "Format/NByteReader.h"

namespace {

template <class E>
E prvReadElement(const uint8_t* p) {
  E v = 0;
  for (size_t i = 0; i < sizeof(E); ++i) v = static_cast<E>(v | static_cast<E>(static_cast<E>(p[i]) << (8 * i)));
  return v;
}

template <class E>
void prvWriteElement(uint8_t* p, E v) {
  for (size_t i = 0; i < sizeof(E); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <class E>
bool prvDecodeRle(uint8_t* out, uint32_t outSize, const uint8_t* in, uint32_t n, E escape) {
  constexpr uint32_t w = sizeof(E);
  uint32_t p = 0;
  uint32_t q = 0;
  while (p < n) {
    if (n - p < w) return false;
    E x = prvReadElement<E>(in + p);
    p += w;
    uint32_t count = 1;
    if (x == escape) {
      if (n - p < w) return false;
      x = prvReadElement<E>(in + p);
      p += w;
      if (x != escape) {
        if (p >= n) return false;
        count = in[p++];
      }
    }
    if ((outSize - q) / w < count) return false;
    for (uint32_t i = 0; i < count; ++i, q += w) prvWriteElement(out + q, x);
  }
  return q == outSize;
}

template <class E>
bool prvDecodeLz(uint8_t* out, uint32_t outSize, const uint8_t* in, uint32_t n, uint32_t window) {
  constexpr uint32_t w = sizeof(E);
  const uint32_t prefix = window * w;
  if (prefix > n || prefix > outSize) return false;
  if (prefix) std::memcpy(out, in, prefix);
  uint32_t p = prefix;
  uint32_t q = prefix;
  while (p < n) {
    if (n - p < 2 + w) return false;
    const uint32_t offset = in[p];
    const uint32_t length = in[p + 1];
    const E literal = prvReadElement<E>(in + p + 2);
    p += 2 + w;
    // The copied run must lie wholly in output already written: it starts offset elements past
    // (write position - window) and so ends at or before the write position only when this holds.
    if (offset + length > window) return false;
    const uint32_t bytes = length * w;
    if (outSize - q < bytes + w) return false;
    std::memmove(out + q, out + (q - prefix + offset * w), bytes);
    q += bytes;
    prvWriteElement(out + q, literal);
    q += w;
  }
  return q == outSize;
}

// The most that n stream bytes of the coding can decode to, so that a header promising more is refused
// before anything is allocated. Run-length: the best item is a run (escape, element, u8 count: 2w + 1
// bytes for up to 255 elements); every other item gives back at most its own size. LZ: the literal
// prefix of window elements, then triples of 2 + w bytes for at most min(255, window) + 1 elements.
uint64_t prvLargestOutput(bool lz, uint16_t width, uint16_t parameter, uint32_t n) {
  const uint64_t w = width;
  if (!lz) return 255 * w * (n / (2 * w + 1)) + n % (2 * w + 1);
  const uint64_t prefix = uint64_t(parameter) * w;
  if (prefix > n) return 0;
  const uint64_t longest = (parameter < 255 ? parameter : 255) + 1;
  return prefix + (n - prefix) / (2 + w) * longest * w;
}

bool prvDecodeStream(uint8_t* out, uint32_t outSize, const uint8_t* in, uint32_t n, bool lz, uint16_t width,
                     uint16_t parameter) {
  switch (width) {
    case 1:
      return lz ? prvDecodeLz<uint8_t>(out, outSize, in, n, parameter)
                : prvDecodeRle<uint8_t>(out, outSize, in, n, static_cast<uint8_t>(parameter));
    case 2:
      return lz ? prvDecodeLz<uint16_t>(out, outSize, in, n, parameter)
                : prvDecodeRle<uint16_t>(out, outSize, in, n, parameter);
    case 4:
      return lz ? prvDecodeLz<uint32_t>(out, outSize, in, n, parameter)
                : prvDecodeRle<uint32_t>(out, outSize, in, n, parameter);
    default:
      return false;
  }
}

}  // namespace

bool DecodeNcmp(void** buffer, uint32_t* size, const void* container, uint32_t containerSize) {
  if (!buffer || !size || !container || containerSize < 4) return false;
  NByteReader r(container, containerSize);
  const uint8_t* magic = r.Here();
  const bool stored = std::memcmp(magic, "NCNC", 4) == 0;
  const bool lz = std::memcmp(magic, "NCLZ", 4) == 0;
  if (!stored && !lz && std::memcmp(magic, "NCRL", 4) != 0) return false;
  *buffer = nullptr;
  *size = 0;
  r.Skip(4);

  uint32_t version = 0, decodedSize = 0, encodedSize = 0;
  uint16_t width = 0, parameter = 0;
  if (stored) {
    if (!r.Skip(4) || !r.U32(decodedSize) || !r.Has(decodedSize)) return false;
  } else {
    if (!r.U32(version) || !r.U32(decodedSize) || !r.U32(encodedSize) || !r.U16(width) || !r.U16(parameter))
      return false;
    if (version != 1 || (width != 1 && width != 2 && width != 4) || !r.Has(encodedSize) ||
        decodedSize > prvLargestOutput(lz, width, parameter, encodedSize))
      return false;
  }
  uint8_t* out = new (std::nothrow) uint8_t[decodedSize];
  if (!out) return false;
  const bool ok = stored ? (std::memcpy(out, r.Here(), decodedSize), true)
                         : prvDecodeStream(out, decodedSize, r.Here(), encodedSize, lz, width, parameter);
  if (!ok) {
    delete[] out;
    return false;
  }
  *buffer = out;
  *size = decodedSize;
  return true;
}

void FreeNcmp(void** buffer) {
  if (!buffer) return;
  delete[] static_cast<uint8_t*>(*buffer);
  *buffer = nullptr;
}
