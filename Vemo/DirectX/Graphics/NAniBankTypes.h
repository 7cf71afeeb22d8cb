/*
 * Cells and animations sit in separate lists: each frame of an animation names a cell by index and
 * lasts a number of ticks, so several frames can show the same cell.
 */
#pragma once
// In-memory form of an animation bank, as the players and the hit quads read it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Util/NGeometry.h"

using NAniRect = NT_RectType<int32_t>;

struct NAniHitDataType {
  std::vector<NAniRect> rects;
};

struct NAniEntryType {
  NAniRect rect;
  int32_t imageIndex = 0;
  std::map<std::string, NAniHitDataType> hitGroups;
  const NAniHitDataType* FindHitGroup(const char* name) const {
    auto it = name ? hitGroups.find(name) : hitGroups.end();
    return it == hitGroups.end() ? nullptr : &it->second;
  }
};

struct NAniDataType {
  int32_t cellIndex = 0;
  int32_t ticks = 0;
};

// The player takes totalTicks as the length; with frames of 3 and 2 ticks, a total of 5 puts each
// tick in a frame.
struct NAniBankType {
  int32_t totalTicks = 0;
  std::vector<NAniDataType> frames;
  bool loop = false;
};

struct NAniBankCtrlType {
  int32_t version = 0;
  int32_t group = -1;
  std::vector<NAniEntryType> cells;
  std::vector<NAniBankType> animations;
  int32_t CellCount() const { return static_cast<int32_t>(cells.size()); }
  int32_t AnimationCount() const { return static_cast<int32_t>(animations.size()); }
};
