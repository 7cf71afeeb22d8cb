/*
 * Converts positions between tile, screen, world and sprite space, answers world-map and progress
 * questions, and sizes and colours gauges. The map answers come from small constant tables whose
 * lookups test the index first and fall back to a fixed result. The progress queries combine those
 * tables with the flags in the game-wide record and change nothing in it. The sprite conversions
 * all go through one routine that flips y, so a change there moves each of them.
 */
#include "GameCommon.h"

#include <cstdio>

#include "CommParam.h"

namespace {

const float kViewHeight = 480.0f;
const float kTileSize = 32.0f;
const float kBarSpriteWidth = 32.0f;  // gauges are 32-pixel bar sprites scaled along x

// Each row is one world: eight normal stages, then its boss. Position 8 gives stage 40 and
// position 9 gives stage 8, so a map position must not be used as a stage index.
const int8_t StageIndexOfMapPos[] = {
    0,  1,  2,  3,  4,  5,  6,  7,  40,  //
    8,  9,  10, 11, 12, 13, 14, 15, 41,  //
    16, 17, 18, 19, 20, 21, 22, 23, 42,  //
    24, 25, 26, 27, 28, 29, 30, 31, 43,  //
    32, 33, 34, 35, 36, 37, 38, 39, 44};

// The place in the table is the slot, so stage 11 answers slot 1.
const int8_t SpecialStages[] = {3, 11, 19, 27};

const int8_t FriendRescuePoints[] = {
    25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25,                              // 0-14
    12, 16, 15, 12, 16, 14, 10, 10, 10, 10, 10, 10, 12, 8, 10, 8, 10, 10, 8, 10, 10, 12, 16,  // 15-37
    12, 16,                                                                                  // 38-39
    25, 25, 25, 22, 25, 25, 22, 22, 22, 25};                                                 // 40-49

// The last gate asks for 50, the same as kFriendCount, so it opens only with every friend rescued.
const int8_t RequiredFriendCounts[] = {5, 10, 15, 20, 25, 30, 35, 40, 45, 48, 49, 50};

const float GaugeColorTable[][4] = {
    {32.0f / 255.0f, 0.8f, 32.0f / 255.0f, 1.0f},
    {1.0f, 1.0f, 32.0f / 255.0f, 1.0f},
    {128.0f / 255.0f, 0.0f, 0.0f, 1.0f}};

// sizeof counts bytes, which equals the number of entries only while the elements are one byte
// wide. The gauge table has wider rows and is divided by the row size instead.
static_assert(sizeof StageIndexOfMapPos == kMapPositionCount, "one stage per map position");
static_assert(sizeof SpecialStages == kSpecialStageCount, "a stage for each special slot");
static_assert(sizeof FriendRescuePoints == kFriendCount, "points for every friend");
static_assert(sizeof RequiredFriendCounts == kFriendGateCount, "a count for every gate");
static_assert(sizeof GaugeColorTable / sizeof GaugeColorTable[0] == kGaugeColorRows, "a colour for every row");

std::string DataDirName;

// Whether the second byte (the flag) of the first entry of a stage's list is set; an empty list has none.
bool FirstItemFlagged(const StageRecord& stage, int32_t list) {
  // The empty test must come first, because reading element 0 of an empty vector is undefined.
  return !stage.lists[list].empty() && stage.lists[list][0].flag != 0;
}

}  // namespace

void TileToWorld(float out[2], int32_t column, int32_t row) {
  // The added 16 moves from the tile's corner to its middle: column 2 gives 2 x 32 + 16 = 80.
  out[0] = float(column) * kTileSize + 16.0f;
  out[1] = float(row) * kTileSize + 16.0f;
}

void ScreenToSpritePos(float out[2], const float p[2]) {
  const float zero[2] = {0.0f, 0.0f};
  ScreenToSpritePosOffset(out, p, zero);
}

void WorldToSpritePos(float out[2], const float world[2], const float scroll[2]) {
  // The scroll comes off before the flip, while both values still count y downwards. World y 500
  // with scroll 100 is screen y 400, which becomes sprite y 480 - 400 - 16 = 64.
  const float screen[2] = {world[0] - scroll[0], world[1] - scroll[1]};
  ScreenToSpritePos(out, screen);
}

void ScreenToSpritePosOffset(float out[2], const float p[2], const float offset[2]) {
  const float x = p[0] + offset[0];
  // Flipping twice restores y, which is why the same formula also leads back to the world: sprite
  // y 64 with scroll 100 gives 480 - 64 - 16 + 100 = 500.
  out[1] = kViewHeight - p[1] - 16.0f + offset[1];
  out[0] = x;
}

bool IsWithinReach(const float a[2], const float b[2], float r) {
  const float dx = a[0] - b[0], dy = a[1] - b[1];
  const float reach = r + kTileSize;
  // Comparing squares avoids a square root. With r = 8 the reach is 40, so a distance of 24 by 32
  // gives 576 + 1024 = 1600 and just counts.
  return dx * dx + dy * dy <= reach * reach;
}

float GetDrawMargin() { return 128.0f; }

int32_t HitQuadCount(const std::vector<HitQuad>& quads) { return int32_t(quads.size()); }

void HitQuadsCentreToSprite(float out[2], const std::vector<HitQuad>& quads, const float scroll[2]) {
  float sum[2] = {0.0f, 0.0f};
  for (const HitQuad& q : quads) {
    for (int axis = 0; axis < 2; ++axis) {
      sum[axis] += (q.pos[0][axis] + q.pos[1][axis] + q.pos[2][axis] + q.pos[3][axis]) / 4.0f;
    }
  }
  // Each rectangle weighs the same whatever its size. An empty list would make this 0 / 0 and the
  // result NaN.
  const float n = float(quads.size());
  const float centre[2] = {sum[0] / n, sum[1] / n};
  ScreenToSpritePosOffset(out, centre, scroll);
}

int32_t GetStageIndexOfMapPos(int32_t position) {
  if (position < 0 || position >= kMapPositionCount) return -1;
  return StageIndexOfMapPos[position];
}

int32_t GetSpecialStageSlot(int32_t stageIndex) {
  for (int32_t slot = 0; slot < kSpecialStageCount; ++slot) {
    if (SpecialStages[slot] == stageIndex) return slot;
  }
  return -1;
}

int32_t GetBossIndexOfMapPos(int32_t position) {
  // The remainder test picks the last position of each row of nine: 17 % 9 is 8, and 17 / 9 gives
  // boss 1.
  if (position < 0 || position >= kMapPositionCount || position % 9 != 8) return -1;
  return position / 9;
}

int32_t GetFriendRescuePoints(uint32_t friendId) {
  // The id is unsigned, so a negative number converted by a caller becomes huge and fails this
  // single test.
  return friendId < uint32_t(kFriendCount) ? FriendRescuePoints[friendId] : 0;
}

int32_t GetRequiredFriendCount(int32_t gate) {
  if (gate < 0 || gate >= kFriendGateCount) return 0;
  return RequiredFriendCounts[gate];
}

// Walks in map order, so a world's boss is checked before the next world's stages; stage-index
// order would leave the bosses to the end. A result of 44 can mean either that the last boss is
// uncleared or that nothing is.
int32_t FindFirstUnclearedMapPos(const CommParamType* comm) {
  for (int32_t position = 0; position < kMapPositionCount; ++position) {
    if (!FirstItemFlagged(comm->stages[GetStageIndexOfMapPos(position)], kListExit)) return position;
  }
  return kMapPositionCount - 1;
}

int32_t CountRescuedFriends(const CommParamType* comm) {
  int32_t count = 0;
  for (const StageRecord& stage : comm->stages) {
    for (const StageItem& item : stage.lists[kListFriends]) {
      // Counts flagged entries without comparing ids, so a friend listed and flagged in two stages
      // would count twice.
      if (item.flag != 0) ++count;
    }
  }
  return count;
}

float CalcGaugeScale(float* ratioOut, int32_t value, int32_t max, int32_t fullLength) {
  // Starting at 1 covers both a max of 0 or less and a value at or above max. For value 30, max
  // 120 and length 64, the ratio is 0.25 and the scale 0.25 x 64 / 32 = 0.5.
  float ratio = 1.0f;
  if (max > 0) {
    if (value <= 0) {
      ratio = 0.0f;
    } else if (value < max) {
      ratio = float(value) / float(max);
    }
  }
  if (ratioOut != nullptr) *ratioOut = ratio;
  return ratio * float(fullLength) / kBarSpriteWidth;
}

void GetGaugeColor(float out[4], int32_t row) {
  if (row < 0 || row >= kGaugeColorRows) return;
  for (int i = 0; i < 4; ++i) out[i] = GaugeColorTable[row][i];
}

std::string* MakeFriendImageName(std::string* out, int32_t friendId, bool body) {
  char name[48];
  // Friend 7 with body set gives "__FRIEND_IMAGE_ST_07__". Even the longest int fits the buffer.
  std::snprintf(name, sizeof name, "__FRIEND_IMAGE_%s_%02d__", body ? "ST" : "F", int(friendId));
  *out = name;
  return out;
}

// Null is stored as an empty string, since assigning a null pointer to a std::string is undefined.
void StoreDataDirName(const char* path) { DataDirName = path != nullptr ? path : ""; }
