/*
 * Holds the cells of a tile map and copies stretches of its rows for callers that may ask beyond
 * its edges. Load checks the whole image before it replaces the empty state left by Clear, and
 * GetLayer finds a layer inside the one cell array. CopyRow then either repeats the map or fills
 * with zeros around it.
 */
#include "Format/Map/NMpcCtrl.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Format/NByteReader.h"

NMpcCtrl::NMpcCtrl() { Clear(); }

NMpcCtrl::~NMpcCtrl() = default;

void NMpcCtrl::Clear() {
  std::memset(&mc_header, 0, sizeof(mc_header));
  mc_cells.reset();
}

bool NMpcCtrl::Load(const uint8_t* data, uint32_t size) {
  Clear();
  NByteReader r(data, size);
  // Read into a local header, so that mc_header changes only when the cells are in place too.
  NMpcHeader h;
  if (!r.Bytes(h.magic, 4) || std::memcmp(h.magic, "NMPC", 4) != 0 || !r.U32(h.width) || !r.U32(h.height) ||
      !r.U32(h.sheetWidth) || !r.U32(h.sheetHeight) || !r.U8(h.chipWidth) || !r.U8(h.chipHeight) ||
      !r.U8(h.reserved) || !r.U8(h.layerCount))
    return false;
  // Every size is bounded by the data, so width and height also fit the i32 columns and rows of CopyRow.
  const uint64_t layerCells = uint64_t(h.width) * h.height;
  const uint64_t cells = layerCells * h.layerCount;
  // The layerCells test comes before cells is used, as the product with layerCount could wrap for
  // absurd sides. A 20 x 15 map of 2 layers needs 1200 bytes after the header.
  if (h.width > INT32_MAX || h.height > INT32_MAX || layerCells > r.Remaining() || !r.Has(cells * 2)) return false;
  std::unique_ptr<uint16_t[]> owned(new (std::nothrow) uint16_t[static_cast<size_t>(cells)]);
  if (!owned) return false;
  for (uint64_t i = 0; i < cells; ++i) r.U16(owned[static_cast<size_t>(i)]);
  mc_header = h;
  mc_cells = std::move(owned);
  return true;
}

uint16_t* NMpcCtrl::GetLayer(uint8_t layer) {
  if (!mc_cells || layer >= mc_header.layerCount) return nullptr;
  // The pointer refers to the map's own array and dangles after the next Clear or Load.
  return mc_cells.get() + size_t(layer) * mc_header.width * mc_header.height;
}

bool NMpcCtrl::CopyRow(uint16_t* destination, const uint16_t* layerCells, int32_t column, int32_t row,
                       int32_t count, bool wrap) const {
  if (!destination || !layerCells) return false;
  if (count <= 0) return true;
  const int64_t width = mc_header.width;
  const int64_t height = mc_header.height;
  // 64-bit values keep col + left and -col from overflowing at the ends of the int32_t range.
  int64_t col = column;
  int64_t left = count;
  uint16_t* d = destination;
  // Also keeps the remainders below from dividing by zero.
  if (width == 0 || height == 0) {
    std::fill(d, d + left, uint16_t(0));
    return true;
  }
  if (wrap) {
    // The % operator keeps the sign of col, hence the second step: column -1 in width 10 becomes
    // 9.
    col = ((col % width) + width) % width;
    const int64_t y = ((row % height) + height) % height;
    const uint16_t* cells = layerCells + y * width;
    while (left > 0) {
      // Each piece ends at the row's right edge: from column 9 of width 10, 12 cells come as 1, 10
      // and 1.
      const int64_t n = std::min(left, width - col);
      std::copy(cells + col, cells + col + n, d);
      d += n;
      left -= n;
      col = 0;
    }
    return true;
  }
  if (row < 0 || row >= height || col + left < 0 || col >= width) {
    std::fill(d, d + left, uint16_t(0));
    return true;
  }
  if (col < 0) {
    // Width 10, column -2 and count 15 give 2 zeros here, then 10 cells and 3 zeros at the end.
    const int64_t skip = std::min(-col, left);
    std::fill(d, d + skip, uint16_t(0));
    d += skip;
    left -= skip;
    col = 0;
  }
  const int64_t n = std::min(left, width - col);
  const uint16_t* cells = layerCells + row * width;
  std::copy(cells + col, cells + col + n, d);
  std::fill(d + n, d + left, uint16_t(0));
  return true;
}

bool NMpcCtrl::CopyLayerRow(uint16_t* destination, uint8_t layer, int32_t column, int32_t row, int32_t count,
                            bool wrap) {
  // A layer that does not exist arrives as null, which CopyRow turns into false.
  return CopyRow(destination, GetLayer(layer), column, row, count, wrap);
}
