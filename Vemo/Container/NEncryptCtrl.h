#pragma once
#include <cstdint>
#include <vector>

// Converts bytes between their plain form (slot 0) and the scrambled "NENCRYPT" image (slot 1):
//   0 magic "NENCRYPT", 8 u32 seed, 12 u32 checksum (sum of the plain bytes at 0, 8, 16, ...),
//   16 u32 length, 20 one u16 word per plain byte. Integers little-endian.
// Each plain byte x becomes ((x << a) + c) << b, with a, b and c drawn from an NRandom seeded by the stored
// seed, so the stored seed alone unscrambles it; the checksum detects damage.
class NEncryptCtrl {
 public:
  enum { kPlain = 0, kPacked = 1 };
  // The scramble's two shift bounds: a = draw % kShiftBoundA (0..3), b = draw % kShiftBoundB (0..4), so the
  // largest word, ((255 << 3) + 255) << 4 = 36720, still fits in 16 bits and every step inverts exactly.
  static constexpr uint32_t kShiftBoundA = 4;
  static constexpr uint32_t kShiftBoundB = 5;

  NEncryptCtrl() {}
  virtual ~NEncryptCtrl() { Clear(); }
  NEncryptCtrl(const NEncryptCtrl&) = delete;
  NEncryptCtrl& operator=(const NEncryptCtrl&) = delete;

  // Empties both slots, copies size bytes into slot which and converts them into the other slot. On any
  // failure (null data, size 0, no memory, a bad image) both slots end empty. Scrambling takes its seed
  // from NCrtRand.
  bool SetData(const void* data, uint32_t size, int which);
  // As SetData, with the whole file folder + name (folder may be null); a file of more than maxSize bytes
  // is refused, having read no more than one byte past it. The file is read whole into memory, so even
  // without a bound of the caller's own a huge or endless file (a device) costs no more than
  // kDefaultMaxFileSize, several times the largest save.
  static constexpr uint32_t kDefaultMaxFileSize = 1u << 20;
  bool LoadFile(const char* folder, const char* name, int which, uint32_t maxSize = kDefaultMaxFileSize);
  // The slot's own bytes, valid until the next change; false when the slot is empty.
  bool GetData(const uint8_t*& data, uint32_t& size, int which) const;
  void Clear();

 private:
  bool prvConvert(int from);
  bool prvScramble();
  bool prvUnscramble();

  std::vector<uint8_t> mc_slots[2];
};
