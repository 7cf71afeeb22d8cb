#pragma once
// Animation banks made in the tests: cells with rectangles and hit groups, animations of given frames.
#include <memory>
#include <utility>
#include <vector>

#include "DirectX/Graphics/NAniBankTypes.h"

struct TestAnimation {
  std::vector<std::pair<int32_t, int32_t>> frames;  // {cell index, ticks}
  bool loop;
};

// cellCount cells, cell i with rectangle (32 i, 0, 32 i + 32, 32) and image index i; cell 0 carries an "ATCK"
// group {(0, 0, 32, 8)} and a "DAMG" group of two rectangles.
inline std::unique_ptr<NAniBankCtrlType> MakeBank(int32_t cellCount, const std::vector<TestAnimation>& animations) {
  std::unique_ptr<NAniBankCtrlType> bank(new NAniBankCtrlType());
  bank->version = 1;
  bank->cells.resize(static_cast<size_t>(cellCount));
  for (int32_t i = 0; i < cellCount; ++i) {
    bank->cells[static_cast<size_t>(i)].rect = NAniRect(32 * i, 0, 32 * i + 32, 32);
    bank->cells[static_cast<size_t>(i)].imageIndex = i;
  }
  if (cellCount > 0) {
    bank->cells[0].hitGroups["ATCK"].rects = {NAniRect(0, 0, 32, 8)};
    bank->cells[0].hitGroups["DAMG"].rects = {NAniRect(0, 8, 16, 32), NAniRect(16, 8, 32, 32)};
  }
  for (const TestAnimation& a : animations) {
    NAniBankType out;
    for (const auto& f : a.frames) {
      out.frames.push_back(NAniDataType{f.first, f.second});
      out.totalTicks += f.second;
    }
    out.loop = a.loop;
    bank->animations.push_back(out);
  }
  return bank;
}
