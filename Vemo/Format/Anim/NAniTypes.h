#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Util/NGeometry.h"

// Cell and hit rectangles: texels of the image, y downward.
using NAniRect = NT_RectType<int32_t>;

// One named group of hit rectangles of a cell ("ATCK" hurts others, "DAMG" can be hurt), in texels of the
// image, y downward.
struct NAniHitDataType {
  std::vector<NAniRect> rects;
};

// One cell: where it lies in its image, which image of the sprite's image set, and its hit groups.
struct NAniEntryType {
  NAniRect rect;
  int32_t imageIndex = 0;
  std::map<std::string, NAniHitDataType> hitGroups;

  // The group of that name, or null.
  const NAniHitDataType* FindHitGroup(const char* name) const;
};

// One frame of an animation: a cell shown for a number of update steps.
struct NAniDataType {
  int32_t cellIndex = 0;
  int32_t ticks = 0;
};

// One animation. A loaded animation has at least one frame, every frame's cell index names a cell of its
// bank, and totalTicks is the sum of its frames' ticks.
struct NAniBankType {
  int32_t totalTicks = 0;
  std::vector<NAniDataType> frames;
  bool loop = false;
};

// One loaded animation bank.
struct NAniBankCtrlType {
  int32_t version = 0;
  int32_t group = -1;
  std::vector<NAniEntryType> cells;
  std::vector<NAniBankType> animations;

  int32_t CellCount() const { return static_cast<int32_t>(cells.size()); }
  int32_t AnimationCount() const { return static_cast<int32_t>(animations.size()); }
  // Frees cells and animations; version 0, group -1.
  void Release();
};
