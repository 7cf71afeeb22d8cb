#pragma once
// A screenshot the game module wrote (a 24-bit bottom-up bitmap of 640 x 480), read pixel by pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "GameDataTestUtil.h"

struct ShotPixels {
  // Empty unless the file is such a bitmap.
  explicit ShotPixels(const std::string& path) : bmp(ReadBytes(path)) {
    if (bmp.size() != 54u + 640u * 480u * 3u) bmp.clear();
  }
  bool Valid() const { return !bmp.empty(); }
  // The pixel as 0xRRGGBB.
  uint32_t operator()(int x, int y) const {
    const size_t at = 54 + (size_t(479 - y) * 640 + size_t(x)) * 3;
    return uint32_t(bmp[at + 2]) << 16 | uint32_t(bmp[at + 1]) << 8 | bmp[at];
  }
  // Some pixel of the rectangle differs between the two shots.
  bool Differs(const ShotPixels& other, int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if ((*this)(x, y) != other(x, y)) return true;
    return false;
  }
  std::vector<uint8_t> bmp;
};
