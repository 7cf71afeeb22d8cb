#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Format/Image/NdxgConvertRow.h"
#include "Format/Image/NdxgImageLoaders.h"

// A copy of bytes in a heap block of exactly their length, so that the sanitizers see any read past it.
class ExactBuffer {
 public:
  explicit ExactBuffer(const std::vector<uint8_t>& bytes, size_t length)
      : mc_data(new uint8_t[length ? length : 1]), mc_size(length) {
    if (length) std::memcpy(mc_data.get(), bytes.data(), length);
  }
  explicit ExactBuffer(const std::vector<uint8_t>& bytes) : ExactBuffer(bytes, bytes.size()) {}
  const uint8_t* Data() const { return mc_data.get(); }
  uint32_t Size() const { return static_cast<uint32_t>(mc_size); }

 private:
  std::unique_ptr<uint8_t[]> mc_data;
  size_t mc_size;
};

// Every frame of an image, decoded through the loaders and written as A8R8G8B8, back as top-down
// 0xAARRGGBB pixels. Empty when loading or writing fails.
inline std::vector<std::vector<uint32_t>> DecodeFrames(const std::vector<uint8_t>& image) {
  ExactBuffer data(image);
  NdxgTLoadImgStateList states;
  const uint8_t* base = nullptr;
  if (!NdxgLoadImage(states, base, data.Data(), data.Size(), false)) return {};
  std::vector<std::vector<uint32_t>> frames;
  for (const auto& s : states) {
    std::vector<uint8_t> level(size_t(s->width) * 4 * s->height);
    if (!NdxgWriteTextureRows(*s, base, NdxgFmt::A8R8G8B8, level.data(), uint32_t(s->width) * 4, uint32_t(s->height)))
      return {};
    std::vector<uint32_t> argb(level.size() / 4);
    for (size_t i = 0; i < argb.size(); ++i)
      argb[i] = uint32_t(level[4 * i]) | uint32_t(level[4 * i + 1]) << 8 | uint32_t(level[4 * i + 2]) << 16 |
                uint32_t(level[4 * i + 3]) << 24;
    frames.push_back(argb);
  }
  return frames;
}
