#pragma once
// Animation banks made in the tests: written with the bank encoder and loaded as the game loads them.
#include <utility>
#include <vector>

#include "Format/Anim/NAniCtrl.h"
#include "MapAnimEncode.h"

struct TestAnimation {
  std::vector<std::pair<uint32_t, uint32_t>> frames;  // {cell index, ticks}
  bool loop;
};

// cellCount cells, cell i with rectangle (32 i, 0, 32 i + 32, 32) and image index i; cell 0 carries an "ATCK"
// group {(0, 0, 32, 8)} and a "DAMG" group of two rectangles. Loaded under name into group 3.
inline bool LoadTestBank(NAniCtrl& banks, const char* name, int32_t cellCount,
                         const std::vector<TestAnimation>& animations) {
  NaniImage image;
  image.version = 1;
  for (int32_t i = 0; i < cellCount; ++i) {
    NaniCell cell;
    cell.imageIndex = static_cast<uint32_t>(i);
    cell.rect = NAniRect(32 * i, 0, 32 * i + 32, 32);
    if (i == 0) {
      cell.groups.push_back(NaniHitGroup{"ATCK", {NAniRect(0, 0, 32, 8)}});
      cell.groups.push_back(NaniHitGroup{"DAMG", {NAniRect(0, 8, 16, 32), NAniRect(16, 8, 32, 32)}});
    }
    image.cells.push_back(cell);
  }
  for (const TestAnimation& a : animations) {
    NaniAnimation out;
    out.loop = a.loop;
    for (const auto& f : a.frames) out.frames.push_back(NaniFrame{f.first, f.second});
    image.animations.push_back(out);
  }
  const std::vector<uint8_t> data = EncodeNani(image);
  return banks.Load(3, name, data.data(), static_cast<uint32_t>(data.size()));
}
