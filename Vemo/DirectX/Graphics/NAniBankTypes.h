#pragma once
// In-memory form of an animation bank, as the players and the hit quads read it.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

struct NAniDataType {  // one frame of an animation
  virtual ~NAniDataType() = default;
  int32_t cellIndex = 0;
  int32_t ticks = 0;
};

struct NAniBankType {  // one animation
  virtual ~NAniBankType() { delete[] frames; }
  int32_t frameCount = 0;
  int32_t totalTicks = 0;
  NAniDataType* frames = nullptr;
  uint8_t loop = 0;
};

struct NAniHitDataType {  // one named group of hit rectangles
  virtual ~NAniHitDataType() { delete[] rects; }
  int32_t rectCount = 0;
  RECT* rects = nullptr;
};

struct NAniEntryType {  // one cell
  virtual ~NAniEntryType() {
    for (auto& g : hitGroups) delete g.second;
  }
  RECT rect = {0, 0, 0, 0};
  int32_t imageIndex = 0;
  std::map<std::string, NAniHitDataType*> hitGroups;
};

struct NAniBankCtrlType {  // one loaded bank
  virtual ~NAniBankCtrlType() {
    delete[] cells;
    delete[] animations;
  }
  int32_t version = 0;
  int32_t group = -1;
  int32_t cellCount = 0;
  NAniEntryType* cells = nullptr;
  int32_t animationCount = 0;
  NAniBankType* animations = nullptr;
};
