/*
 * Turns a decoded tile map into collision answers, a camera scroll and textured quads. Both
 * loaders empty the grid, fill mc_map and go through prvAccept, which checks the header and caches
 * the layer pointers and texture steps that later calls read. The scroll is shared state:
 * UpdateCamera or SetScroll writes it and BuildChipLayer reads it. BuildChipLayer leaves depth and
 * colours alone, so a vertex buffer needs InitStageMapVertices first.
 */
#include "StageMapGrid.h"

#include <cmath>

#include "Bank/NBNCtrl.h"
#include "DirectX/Graphics/NdxgPixelCentre.h"

namespace {
// Truncation toward zero that stays defined for any float: NaN gives 0, huge values the int64 limits.
int64_t stprvTrunc(float v) {
  // NaN is the one value unequal to itself; it would slip past both range tests below and reach a
  // cast that is undefined for it.
  if (!(v == v)) return 0;
  if (v >= 9.0e18f) return INT64_C(9000000000000000000);
  if (v <= -9.0e18f) return -INT64_C(9000000000000000000);
  return static_cast<int64_t>(v);
}

// Rounds toward minus infinity, where C++ division rounds toward zero: -1 / 32 gives 0 with
// remainder -1, the signs differ, and the result becomes -1. BuildChipLayer needs this to keep its
// pixel offsets within 0 to 31 left of or above the map.
int64_t stprvFloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b) != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

// columns x 32 - span with the 32-bit difference read as unsigned, so a map smaller than the view has no
// upper limit.
float stprvScrollLimit(uint32_t cells, int32_t span) {
  // 40 columns against 640 give 1280 - 640 = 640; 10 columns give -320, which wraps to about
  // 4.29e9.
  return static_cast<float>(static_cast<uint32_t>(int64_t(cells) * kStageChipSize - span));
}
}  // namespace

bool IsUsableStageMap(const NMpcHeader& h) {
  return h.width > 0 && h.height > 0 && h.chipWidth == kStageChipSize && h.chipHeight == kStageChipSize &&
         h.layerCount >= kStageMapLayers && h.sheetWidth >= h.chipWidth && h.sheetHeight >= h.chipHeight;
}

StageMapGrid::StageMapGrid() { ClearGrid(); }

void StageMapGrid::ClearGrid() {
  mc_map.Clear();
  // These pointers come from mc_map, so they are dropped together with its contents; a null
  // mc_cells is also what IsLoaded goes by.
  mc_cells = mc_collision = nullptr;
  mc_perRow = 0;
  mc_uvW = mc_uvH = 0.0f;
  mc_scroll[0] = mc_scroll[1] = 0.0f;
  mc_outsideIsSolid = 0;
}

bool StageMapGrid::LoadImage(const uint8_t* data, uint32_t size, bool outsideIsSolid) {
  ClearGrid();
  return data && mc_map.Load(data, size) && prvAccept(outsideIsSolid);
}

bool StageMapGrid::LoadFromBank(const char* bankFile, int32_t entry, bool outsideIsSolid) {
  ClearGrid();
  return LoadTileMapFromBank(&mc_map, bankFile, entry) && prvAccept(outsideIsSolid);
}

bool StageMapGrid::prvAccept(bool outsideIsSolid) {
  const NMpcHeader& h = mc_map.GetHeader();
  if (!IsUsableStageMap(h)) {
    ClearGrid();
    return false;
  }
  mc_outsideIsSolid = outsideIsSolid ? 1 : 0;
  // At least 1, since the header check demands a sheet one chip wide; BuildChipLayer divides by
  // it.
  mc_perRow = static_cast<int32_t>(h.sheetWidth / h.chipWidth);
  mc_uvW = 32.0f / static_cast<float>(h.sheetWidth);
  mc_uvH = 32.0f / static_cast<float>(h.sheetHeight);
  mc_cells = mc_map.GetLayer(0);
  mc_collision = mc_map.GetLayer(kStageLayerCollision);
  return true;
}

void StageMapGrid::GetChipSize(int32_t* w, int32_t* h) const {
  if (w) *w = mc_map.GetHeader().chipWidth;
  if (h) *h = mc_map.GetHeader().chipHeight;
}

void StageMapGrid::GetGridSize(int32_t* columns, int32_t* rows) const {
  if (columns) *columns = static_cast<int32_t>(mc_map.GetHeader().width);
  if (rows) *rows = static_cast<int32_t>(mc_map.GetHeader().height);
}

const uint16_t* StageMapGrid::GetLayer(int32_t layer) const {
  if (!mc_cells || layer < 0 || layer >= mc_map.GetHeader().layerCount) return nullptr;
  const NMpcHeader& h = mc_map.GetHeader();
  // Layers lie back to back: layer 2 of a 20 x 15 map starts at cell 2 * 20 * 15 = 600.
  return mc_cells + int64_t(layer) * int64_t(h.width) * h.height;
}

uint16_t StageMapGrid::GetCollisionAt(const float pos[2]) const {
  if (!mc_collision) return 0;
  const NMpcHeader& h = mc_map.GetHeader();
  // Both steps round toward zero, so x from just above -32 to just below 32 lands in column 0, and
  // -32 is the first position outside on the left.
  const int64_t column = stprvTrunc(pos[0]) / h.chipWidth;
  const int64_t row = stprvTrunc(pos[1]) / h.chipHeight;
  const bool inColumns = column >= 0 && column < int64_t(h.width);
  // Rows above the grid are left out of this test: there, a column inside the grid falls through
  // to the 0 below even when the outside is solid.
  if (mc_outsideIsSolid && (!inColumns || row >= int64_t(h.height))) return 1;
  if (!inColumns || row < 0 || row >= int64_t(h.height)) return 0;
  return mc_collision[row * int64_t(h.width) + column];
}

void StageMapGrid::UpdateCamera(const float focus[2]) {
  const float maxX = stprvScrollLimit(mc_map.GetHeader().width, 640);
  const float maxY = stprvScrollLimit(mc_map.GetHeader().height, 480);
  mc_scroll[0] = focus[0] - 320.0f;
  if (mc_scroll[0] < 0.0f) {
    mc_scroll[0] = 0.0f;
  } else if (mc_scroll[0] > maxX) {
    mc_scroll[0] = maxX;
  }
  mc_scroll[1] = focus[1] - 272.0f;
  // The view may rise 64 pixels above row 0, unlike the left side, which stops at 0.
  if (mc_scroll[1] < -64.0f) {
    mc_scroll[1] = -64.0f;
  } else if (mc_scroll[1] > maxY) {
    mc_scroll[1] = maxY;
  }
}

void StageMapGrid::SetScroll(float x, float y) {
  mc_scroll[0] = x;
  mc_scroll[1] = y;
}

int32_t StageMapGrid::BuildChipLayer(StageMapVertex* out, int32_t layer, bool drawEmpty) const {
  const uint16_t* cells = GetLayer(layer);
  if (!out || !cells) return 0;
  // With scroll x at 40, sx is 8, c0 is 0 and fx is 8, so column 0 is drawn at x = -40, just left
  // of the view.
  const int64_t sx = stprvTrunc(mc_scroll[0]) - 32;
  const int64_t sy = stprvTrunc(mc_scroll[1]) + 32;
  const int64_t c0 = stprvFloorDiv(sx, 32), r0 = stprvFloorDiv(sy, 32);
  const float fx = static_cast<float>(sx - 32 * c0), fy = static_cast<float>(sy - 32 * r0);
  // Columns and rows this far out lie outside any grid; clamped so the row copy's i32 arguments hold them.
  const int64_t limit = INT32_MAX / 2;
  const int32_t column = static_cast<int32_t>(c0 < -limit ? -limit : (c0 > limit ? limit : c0));
  uint16_t row[kStageViewColumns];
  int32_t quads = 0;
  for (int32_t j = 0; j < kStageViewRows; ++j) {
    const int64_t r = r0 + j;
    const int32_t mapRow = static_cast<int32_t>(r < -limit ? -limit : (r > limit ? limit : r));
    mc_map.CopyRow(row, cells, column, mapRow, kStageViewColumns, false);
    // The view's y grows upward while map rows count downward, hence the minus; with scroll y at 0
    // the first quad row is map row 1, spanning 416 to 448.
    const float y = 416.0f + fy - 32.0f * static_cast<float>(j);
    for (int32_t i = 0; i < kStageViewColumns; ++i) {
      const uint16_t v = row[i];
      if (v == 0 && !drawEmpty) continue;
      const float x = -32.0f - fx + 32.0f * static_cast<float>(i);
      const float tu = static_cast<float>(v % mc_perRow) * mc_uvW;
      const float tv = static_cast<float>(v / mc_perRow) * mc_uvH;
      StageMapVertex* q = out + quads * 4;
      // Lower corners take the larger v because the sheet's v runs downward. The 0.001 inset keeps
      // sampling off the neighbouring chips.
      const float corners[4][4] = {{x, y, tu + 0.001f, tv + mc_uvH - 0.001f},
                                   {x, y + 32.0f, tu + 0.001f, tv + 0.001f},
                                   {x + 32.0f, y, tu + mc_uvW - 0.001f, tv + mc_uvH - 0.001f},
                                   {x + 32.0f, y + 32.0f, tu + mc_uvW - 0.001f, tv + 0.001f}};
      for (int k = 0; k < 4; ++k) {
        q[k].x = corners[k][0];
        q[k].y = corners[k][1];
        q[k].u = corners[k][2];
        q[k].v = corners[k][3];
      }
      ++quads;
    }
  }
  return quads;
}

void InitStageMapVertices(StageMapVertex* vertices, int32_t count) {
  for (int32_t i = 0; i < count; ++i) vertices[i] = StageMapVertex{0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0u, 0.0f, 0.0f};
}

void BuildStageBackground(StageBackgroundVertex out[4], int32_t columns, int32_t rows, const float scroll[2]) {
  const int64_t mapW = int64_t(columns) * 32, mapH = int64_t(rows) * 32;
  // A map up to 1024 wide holds the picture still: 640 gives an offset of 192. A wider one spreads
  // the 384 spare pixels over the whole scroll range, and its divisor is above 384, so never zero.
  const float bx =
      mapW <= 1024 ? static_cast<float>((1024 - mapW) >> 1) : scroll[0] * 384.0f / static_cast<float>(mapW - 640);
  // At the lowest scroll, mapH - 480, the fraction is 1 and the offset 608 puts the picture's
  // bottom edge at 1088 - 608 = 480.
  const float by = mapH <= 1024 ? 608.0f : (scroll[1] + 64.0f) * 608.0f / static_cast<float>(mapH - 416);
  const float corners[4][4] = {{-bx, 1088.0f - by, 0.0f, 1.0f},
                               {-bx, 64.0f - by, 0.0f, 0.0f},
                               {1024.0f - bx, 1088.0f - by, 1.0f, 1.0f},
                               {1024.0f - bx, 64.0f - by, 1.0f, 0.0f}};
  for (int k = 0; k < 4; ++k) {
    out[k] = StageBackgroundVertex{NdxgScreenCorner(corners[k][0]), NdxgScreenCorner(corners[k][1]), 0.0f, 1.0f,
                                   0xFFFFFFFFu, 0u, corners[k][2], corners[k][3]};
  }
}
