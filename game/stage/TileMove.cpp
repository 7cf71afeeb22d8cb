#include "TileMove.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "StageMapGrid.h"

namespace {
// Truncation toward zero as a float, so that far-off coordinates stay defined.
float stprvTrunc(float v) { return std::trunc(v); }

// Remainder of a truncating division of trunc(v) by d, as C computes it.
float stprvRem(float v, int32_t d) { return std::fmod(stprvTrunc(v), static_cast<float>(d)); }

// The start coordinate followed by every chip boundary inside the span: each chip the span overlaps once.
std::vector<float> stprvProbeLine(float start, int32_t span, int32_t chip) {
  std::vector<float> line{start};
  for (float k = std::fmod(chip - stprvRem(start, chip), static_cast<float>(chip)); k < span; k += chip) {
    line.push_back(start + k);
  }
  return line;
}

bool stprvAnyWall(const StageMapGrid* map, const std::vector<float>& line, float at, bool horizontal,
                  const TileBody& body, bool anyNonZero) {
  for (float c : line) {
    const float pos[2] = {horizontal ? at : c, horizontal ? c : at};
    if (IsWallTile(map->GetCollisionAt(pos), body.playerSide, anyNonZero)) return true;
  }
  return false;
}

// One axis: the leading edge moves by vel through chips of size chip, probed across line. forward moves
// toward larger coordinates (right, down); edge is the leading edge (forward) or one chip before the
// trailing edge (backward), as the sweep measures them.
float stprvSweep(uint8_t* blocked, float vel, float edge, int32_t chip, const StageMapGrid* map,
                 const std::vector<float>& line, bool horizontal, const TileBody& body, bool anyNonZero) {
  if (vel > 0.0f) {
    const float gap = std::fmod(chip - stprvRem(edge, chip), static_cast<float>(chip));
    float step = std::min(vel, gap);
    float probe = edge + step;
    if (stprvAnyWall(map, line, probe, horizontal, body, anyNonZero)) {
      if (blocked) *blocked = 1;
      return std::min(vel, stprvTrunc(probe) - edge);
    }
    while (vel > step) {
      if (stprvAnyWall(map, line, probe, horizontal, body, anyNonZero)) {
        if (blocked) *blocked = 1;
        break;
      }
      const float next = std::min(step + chip, vel);
      if (next == step) break;  // a velocity beyond float precision would never be reached
      step = next;
      probe += chip;
    }
    return step;
  }
  float step = std::max(vel, -stprvRem(edge, chip));
  float probe = edge + step;
  while (vel < step) {
    if (stprvAnyWall(map, line, probe, horizontal, body, anyNonZero)) break;
    const float next = std::max(step - chip, vel);
    if (next == step) break;
    step = next;
    probe -= chip;
  }
  return step;
}
}  // namespace

bool IsWallTile(uint16_t value, bool playerSide, bool anyNonZero) {
  if (playerSide) return value == 1;
  return value == 2 || (anyNonZero && value != 0);
}

void MoveWithTileCollision(uint8_t blocked[2], float vel[2], const StageMapGrid* map, const float pos[2],
                           const TileBody& body, bool anyNonZero, bool upsideDown) {
  const float px = pos[0];
  const float py = upsideDown ? pos[1] + static_cast<float>(body.hitH) - 32.0f : pos[1];
  if (blocked) blocked[0] = blocked[1] = 0;
  if (!map) return;
  int32_t cw = 0, ch = 0;
  map->GetChipSize(&cw, &ch);
  if (cw <= 0 || ch <= 0) return;
  const int32_t hw = body.hitW >> 1;

  if (vel[0] != 0.0f) {
    const std::vector<float> rows = stprvProbeLine(stprvTrunc(py + 16.0f) - body.hitH, body.hitH, ch);
    const float edge = vel[0] > 0.0f ? px + hw : px - hw - cw;
    vel[0] = stprvSweep(blocked ? &blocked[0] : nullptr, vel[0], edge, cw, map, rows, true, body, anyNonZero);
  }
  if (vel[1] != 0.0f) {
    const std::vector<float> columns = stprvProbeLine(stprvTrunc(px + vel[0]) - hw, body.hitW, cw);
    const float edge = vel[1] > 0.0f ? py + 16.0f : py + 16.0f - body.hitH - ch;
    vel[1] = stprvSweep(blocked ? &blocked[1] : nullptr, vel[1], edge, ch, map, columns, false, body, anyNonZero);
  }
}

void ApplyMove(float pos[2], const float vel[2], const uint8_t snap[2]) {
  for (int axis = 0; axis < 2; ++axis) {
    const float sum = pos[axis] + vel[axis];
    pos[axis] = static_cast<float>(std::trunc(static_cast<double>(sum) * 1000.0) / 1000.0);
    if (snap && snap[axis]) pos[axis] = std::trunc(pos[axis]);
  }
}
