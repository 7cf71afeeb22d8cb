/*
 * Holds content in two forms, plain bytes and a scrambled image, and derives one as soon as the
 * other is supplied. SetData and LoadFile clear both slots, fill the chosen one and call
 * prvConvert for the other; a failure empties both, so GetData offers both forms or neither.
 * Writer and reader start an NRandom from the seed in the header and take the same draws for each
 * byte, which is how the reader can undo the writer.
 */
#include "Container/NEncryptCtrl.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Base/NCrtRand.h"
#include "Base/NRandom.h"
#include "Container/NLittleEndian.h"
#include "Util/NFileUtil.h"
#include "Util/NString.h"

namespace {
constexpr char kMagic[8] = {'N', 'E', 'N', 'C', 'R', 'Y', 'P', 'T'};
constexpr uint32_t kHeaderSize = 20;

// The three draws of one byte, in the order writer and reader both take them.
struct Draws {
  unsigned a, b, c;
};
Draws NextDraws(NRandom& random) {
  Draws d;
  // Each draw advances the generator, so reordering these lines would make existing images
  // unreadable.
  d.a = random.Next() % NEncryptCtrl::kShiftBoundA;
  d.b = random.Next() % NEncryptCtrl::kShiftBoundB;
  d.c = random.Next() & 0xFF;
  return d;
}

bool ValidSlot(int which) { return which == NEncryptCtrl::kPlain || which == NEncryptCtrl::kPacked; }

}  // namespace

bool NEncryptCtrl::SetData(const void* data, uint32_t size, int which) {
  // Runs before the copy, so data must not be a pointer obtained from this object's GetData.
  Clear();
  if (!data || size == 0 || !ValidSlot(which)) return false;
  try {
    mc_slots[which].assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  return prvConvert(which);
}

bool NEncryptCtrl::LoadFile(const char* folder, const char* name, int which, uint32_t maxSize) {
  Clear();
  // The slot number is checked before it indexes mc_slots.
  if (!name || !ValidSlot(which)) return false;
  bool read = false;
  try {
    std::string path;
    JoinPath(path, folder, name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) {
      read = ReadFileUpTo(file, mc_slots[which], maxSize);
      std::fclose(file);
    }
  } catch (const std::bad_alloc&) {
    read = false;
  }
  if (!read) {
    Clear();
    return false;
  }
  return prvConvert(which);
}

bool NEncryptCtrl::GetData(const uint8_t*& data, uint32_t& size, int which) const {
  if (!ValidSlot(which) || mc_slots[which].empty()) return false;
  data = mc_slots[which].data();
  size = static_cast<uint32_t>(mc_slots[which].size());
  return true;
}

void NEncryptCtrl::Clear() {
  // Swapping with empty vectors frees the memory, not just the contents.
  std::vector<uint8_t>().swap(mc_slots[kPlain]);
  std::vector<uint8_t>().swap(mc_slots[kPacked]);
}

bool NEncryptCtrl::prvConvert(int from) {
  bool ok = false;
  try {
    ok = from == kPlain ? prvScramble() : prvUnscramble();
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) Clear();
  return ok;
}

bool NEncryptCtrl::prvScramble() {
  const std::vector<uint8_t>& plain = mc_slots[kPlain];
  // The image must fit in a 32-bit size.
  if (plain.empty() || plain.size() > (UINT32_MAX - kHeaderSize) / 2) return false;
  const uint32_t length = static_cast<uint32_t>(plain.size());
  // A seed of 0 is stored as 0; the NRandom constructor turns it into 1 on both sides, so they
  // still agree.
  const uint32_t seed = static_cast<uint32_t>(NCrtRand());
  std::vector<uint8_t> image(kHeaderSize + 2 * static_cast<size_t>(length));
  NRandom random(seed);
  uint32_t checksum = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const Draws d = NextDraws(random);
    const uint32_t x = plain[i];
    // With draws 1, 1 and 10, byte 65 becomes 65 x 2 + 10 = 140 and is stored as 280.
    const uint16_t inner = static_cast<uint16_t>((x << d.a) + d.c);
    NPutLE16(&image[kHeaderSize + 2 * static_cast<size_t>(i)], static_cast<uint16_t>(inner << d.b));
    // Only bytes 0, 8, 16 and so on enter the checksum; the reader must pick the same ones.
    if (i % 8 == 0) checksum += x;
  }
  std::memcpy(image.data(), kMagic, sizeof kMagic);
  NPutLE32(&image[8], seed);
  NPutLE32(&image[12], checksum);
  NPutLE32(&image[16], length);
  // Swapped in only when complete, header included.
  mc_slots[kPacked].swap(image);
  return true;
}

bool NEncryptCtrl::prvUnscramble() {
  const std::vector<uint8_t>& image = mc_slots[kPacked];
  if (image.size() < kHeaderSize || std::memcmp(image.data(), kMagic, sizeof kMagic) != 0) return false;
  const uint32_t seed = NGetLE32(&image[8]);
  const uint32_t stored = NGetLE32(&image[12]);
  const uint32_t length = NGetLE32(&image[16]);
  // The words must all be there: the length field is never trusted beyond the bytes that hold them. No
  // writer produces an empty image, so one is as bad as a damaged one.
  if (length == 0 || static_cast<uint64_t>(length) * 2 > image.size() - kHeaderSize) return false;
  std::vector<uint8_t> plain(length);
  NRandom random(seed);
  uint32_t checksum = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const Draws d = NextDraws(random);
    const uint32_t w = NGetLE16(&image[kHeaderSize + 2 * static_cast<size_t>(i)]);
    // Undoes the writer's steps in reverse: 280 gives 140, then 130, then 65. The cast keeps the
    // subtraction within 16 bits.
    const uint8_t x = static_cast<uint8_t>(static_cast<uint16_t>((w >> d.b) - d.c) >> d.a);
    plain[i] = x;
    if (i % 8 == 0) checksum += x;
  }
  // Compared before the swap, so bytes that fail the checksum never reach the plain slot.
  if (checksum != stored) return false;
  mc_slots[kPlain].swap(plain);
  return true;
}
