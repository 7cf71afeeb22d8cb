// Feeds arbitrary bytes to the unscrambler; what it accepts must scramble and unscramble to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Container/NEncryptCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The length is passed on as 32 bits, so a larger input would be cut short by the cast.
  if (size > UINT32_MAX) return 0;
  NEncryptCtrl ctrl;
  if (!ctrl.SetData(data, static_cast<uint32_t>(size), NEncryptCtrl::kPacked)) return 0;
  const uint8_t* plain;
  uint32_t plainSize;
  if (!ctrl.GetData(plain, plainSize, NEncryptCtrl::kPlain)) std::abort();
  const std::vector<uint8_t> original(plain, plain + plainSize);

  // Scrambling draws a new seed, so the new image may differ from the input; only the plain bytes
  // can be compared.
  NEncryptCtrl again;
  const uint8_t* image;
  uint32_t imageSize;
  if (!again.SetData(original.data(), plainSize, NEncryptCtrl::kPlain) ||
      !again.GetData(image, imageSize, NEncryptCtrl::kPacked)) {
    std::abort();
  }
  // Copied out first, because the image belongs to the same object whose slots the next SetData
  // replaces.
  const std::vector<uint8_t> packed(image, image + imageSize);
  if (!again.SetData(packed.data(), imageSize, NEncryptCtrl::kPacked) ||
      !again.GetData(plain, plainSize, NEncryptCtrl::kPlain) ||
      std::vector<uint8_t>(plain, plain + plainSize) != original) {
    std::abort();
  }
  return 0;
}
