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
  bank->cellCount = cellCount;
  bank->cells = new NAniEntryType[cellCount];
  for (int32_t i = 0; i < cellCount; ++i) {
    bank->cells[i].rect = RECT{32 * i, 0, 32 * i + 32, 32};
    bank->cells[i].imageIndex = i;
  }
  NAniHitDataType* attack = new NAniHitDataType();
  attack->rectCount = 1;
  attack->rects = new RECT[1]{{0, 0, 32, 8}};
  NAniHitDataType* damage = new NAniHitDataType();
  damage->rectCount = 2;
  damage->rects = new RECT[2]{{0, 8, 16, 32}, {16, 8, 32, 32}};
  bank->cells[0].hitGroups["ATCK"] = attack;
  bank->cells[0].hitGroups["DAMG"] = damage;
  bank->animationCount = static_cast<int32_t>(animations.size());
  bank->animations = new NAniBankType[animations.size()];
  for (size_t a = 0; a < animations.size(); ++a) {
    NAniBankType& out = bank->animations[a];
    out.frameCount = static_cast<int32_t>(animations[a].frames.size());
    out.frames = new NAniDataType[animations[a].frames.size()];
    for (size_t f = 0; f < animations[a].frames.size(); ++f) {
      out.frames[f].cellIndex = animations[a].frames[f].first;
      out.frames[f].ticks = animations[a].frames[f].second;
      out.totalTicks += out.frames[f].ticks;
    }
    out.loop = animations[a].loop ? 1 : 0;
  }
  return bank;
}
