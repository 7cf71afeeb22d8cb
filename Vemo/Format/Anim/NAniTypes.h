#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Cell and hit rectangles: texels of the image, y downward. Four words and nothing more, as a bank holds
// many.
struct NAniRect {
  NAniRect() = default;
  NAniRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A run of records that their bank holds.
template <class T>
class NAniSpan {
 public:
  NAniSpan() = default;
  NAniSpan(const T* first, uint32_t count) : mc_first(first), mc_count(count) {}
  const T* begin() const { return mc_first; }
  const T* end() const { return mc_first + mc_count; }
  size_t size() const { return mc_count; }
  bool empty() const { return mc_count == 0; }
  const T& operator[](size_t i) const { return mc_first[i]; }

 private:
  const T* mc_first = nullptr;
  uint32_t mc_count = 0;
};

// One named group of hit rectangles of a cell ("ATCK" hurts others, "DAMG" can be hurt), in texels of the
// image, y downward.
struct NAniHitDataType {
  NAniSpan<NAniRect> rects;
  char name[4];  // ends early at a zero byte, zeros after it
};

// One cell: where it lies in its image, which image of the sprite's image set, and its hit groups, which
// the bank holds for all its cells, each cell's sorted by name.
struct NAniEntryType {
  NAniRect rect;
  int32_t imageIndex = 0;
  uint32_t hitGroupCount = 0;
  const NAniHitDataType* hitGroupData = nullptr;

  NAniSpan<NAniHitDataType> HitGroups() const { return {hitGroupData, hitGroupCount}; }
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

// One loaded animation bank. What it holds grows with what its file holds: a cell is a few words, and
// the hit groups and rectangles of all cells lie in two arrays that the cells point into.
struct NAniBankCtrlType {
  NAniBankCtrlType() = default;
  NAniBankCtrlType(const NAniBankCtrlType&) = delete;
  NAniBankCtrlType& operator=(const NAniBankCtrlType&) = delete;

  int32_t version = 0;
  int32_t group = -1;
  std::vector<NAniEntryType> cells;
  std::vector<NAniBankType> animations;
  std::vector<NAniHitDataType> hitGroups;
  std::vector<NAniRect> hitRects;

  int32_t CellCount() const { return static_cast<int32_t>(cells.size()); }
  int32_t AnimationCount() const { return static_cast<int32_t>(animations.size()); }
  // Frees cells and animations; version 0, group -1.
  void Release();
};
