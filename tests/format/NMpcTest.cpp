/*
 * Checks loading tile maps, plain or from a compressed container, and copying runs of cells out of
 * a row with or without wrapping at the map's edges. Grid() gives nearly every cell a value that
 * tells its layer, row and column, so a wrong index shows in the number read. LoadMap passes the
 * encoded bytes in a block of exactly their length. The map keeps its header and layers until
 * Clear or the next Load, and a Load that fails leaves it empty.
 */
#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "Format/Map/NMpcCtrl.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "MapAnimEncode.h"
#include "NcmpEncode.h"

namespace {

using Cells = std::vector<uint16_t>;

// 10 x 3 cells in 2 layers; cell = layer x 1000 + row x 100 + column.
NmpcImage Grid() {
  NmpcImage m;
  m.width = 10, m.height = 3, m.sheetWidth = 256, m.sheetHeight = 128, m.chipWidth = 16, m.chipHeight = 32;
  for (uint16_t layer = 0; layer < 2; ++layer) {
    Cells cells;
    for (uint16_t row = 0; row < 3; ++row)
      for (uint16_t col = 0; col < 10; ++col) cells.push_back(uint16_t(layer * 1000 + row * 100 + col));
    m.layers.push_back(cells);
  }
  return m;
}

// The block is freed on return, so the layers read afterwards must be the map's own copy.
bool LoadMap(NMpcCtrl& map, const std::vector<uint8_t>& image) {
  ExactBuffer data(image);
  return map.Load(data.Data(), data.Size());
}

TEST(NMpc, HeaderAndLayers) {
  NMpcCtrl map;
  EXPECT_EQ(map.GetLayer(0), nullptr);
  ASSERT_TRUE(LoadMap(map, EncodeNmpc(Grid())));
  const NMpcHeader& h = map.GetHeader();
  EXPECT_EQ(h.width, 10u);
  EXPECT_EQ(h.height, 3u);
  EXPECT_EQ(h.sheetWidth, 256u);
  EXPECT_EQ(h.sheetHeight, 128u);
  EXPECT_EQ(h.chipWidth, 16);
  EXPECT_EQ(h.chipHeight, 32);
  EXPECT_EQ(h.layerCount, 2);
  ASSERT_NE(map.GetLayer(1), nullptr);
  // Cells lie row by row: index 12 is row 1 x 10 + column 2, in layer 1, hence 1000 + 100 + 2.
  EXPECT_EQ(map.GetLayer(1)[12], 1102);
  EXPECT_EQ(map.GetLayer(2), nullptr);
  map.Clear();
  EXPECT_EQ(map.GetLayer(0), nullptr);
  EXPECT_EQ(map.GetHeader().width, 0u);
}

TEST(NMpc, CopyRow) {
  NMpcCtrl map;
  ASSERT_TRUE(LoadMap(map, EncodeNmpc(Grid())));
  struct Case {
    int32_t column, row, count;
    bool wrap;
    Cells expected;
  };
  Cells repeated;
  // Column -3 wraps to 7, so the 25 cells start at 107, pass the right edge three times and end at
  // 101.
  for (int i = 0; i < 25; ++i) repeated.push_back(uint16_t(100 + (i + 7) % 10));
  // Without wrapping, cells outside the map read as 0. With it, both axes wrap: column -23 becomes
  // 7 and row 7 becomes 1, giving 107 and 108. A plain C++ remainder would leave -23 % 10 at -3,
  // so negative positions need their own step.
  const Case cases[] = {
      {-3, 0, 5, false, {0, 0, 0, 0, 1}},
      {8, 0, 5, false, {8, 9, 0, 0, 0}},
      {2, 1, 3, false, {102, 103, 104}},
      {-2, 2, 14, false, {0, 0, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 0, 0}},
      {-15, 0, 5, false, {0, 0, 0, 0, 0}},
      {-3, 0, 3, false, {0, 0, 0}},
      {10, 0, 2, false, {0, 0}},
      {0, -1, 3, false, {0, 0, 0}},
      {0, 3, 2, false, {0, 0}},
      {-3, 0, 5, true, {7, 8, 9, 0, 1}},
      {-3, 1, 25, true, repeated},
      {0, -1, 3, true, {200, 201, 202}},
      {-23, 7, 2, true, {107, 108}},
      {4, 0, 0, true, {}},
  };
  for (const Case& c : cases) {
    // The extra last cell is a guard against writing past count, and the fill also exposes cells
    // inside the range that were never written.
    Cells out(c.expected.size() + 1, 0xEEEE);
    ASSERT_TRUE(map.CopyLayerRow(out.data(), 0, c.column, c.row, c.count, c.wrap));
    EXPECT_EQ(out.back(), 0xEEEE) << "wrote past count at column " << c.column;
    out.pop_back();
    EXPECT_EQ(out, c.expected) << "column " << c.column << " row " << c.row << " wrap " << c.wrap;
  }
  Cells out(4);
  // A position off the map still succeeds with zeros; a missing layer or a null pointer is a
  // failure.
  EXPECT_FALSE(map.CopyLayerRow(out.data(), 2, 0, 0, 4, false));
  EXPECT_FALSE(map.CopyRow(nullptr, map.GetLayer(0), 0, 0, 4, false));
  EXPECT_FALSE(map.CopyRow(out.data(), nullptr, 0, 0, 4, true));
}

TEST(NMpc, MapWithoutCellsGivesZerosAndReturns) {
  // Tries 0 x 4 and then 5 x 0 cells, as wrapping has no valid position on a side of length 0.
  for (uint32_t width : {0u, 5u}) {
    NmpcImage m;
    m.width = width, m.height = width ? 0 : 4;
    m.layers.push_back({});
    NMpcCtrl map;
    ASSERT_TRUE(LoadMap(map, EncodeNmpc(m)));
    // An empty vector may return null from data(), yet a layer without cells must stay distinct
    // from a layer that does not exist.
    ASSERT_NE(map.GetLayer(0), nullptr);
    Cells out(6, 0xEEEE);
    EXPECT_TRUE(map.CopyLayerRow(out.data(), 0, -3, 2, 6, true));
    EXPECT_EQ(out, Cells(6, 0));
  }
}

TEST(NMpc, RefusesBadImagesAndStaysEmpty) {
  std::vector<uint8_t> image = EncodeNmpc(Grid());
  std::vector<uint8_t> badMagic = image;
  badMagic[3] = 'D';
  std::vector<uint8_t> moreRows = image;
  moreRows[8] = 4;  // a fourth row that is not there
  std::vector<uint8_t> hugeWidth = image;
  // The width becomes 0x7FFFFFFF; times 3 rows and 2 bytes a cell, the layer size no longer fits
  // in 32 bits.
  hugeWidth[4] = 0xFF, hugeWidth[5] = 0xFF, hugeWidth[6] = 0xFF, hugeWidth[7] = 0x7F;
  for (const auto& bad : {badMagic, moreRows, hugeWidth}) {
    NMpcCtrl map;
    // A good map is loaded first, so the checks show that a refused image also drops the earlier
    // contents.
    ASSERT_TRUE(LoadMap(map, image));
    EXPECT_FALSE(LoadMap(map, bad));
    EXPECT_EQ(map.GetLayer(0), nullptr);
    EXPECT_EQ(map.GetHeader().layerCount, 0);
  }
  NMpcCtrl map;
  EXPECT_FALSE(map.Load(nullptr, 100));
}

TEST(NMpc, CompressedMapRoundTrips) {
  const NmpcImage grid = Grid();
  for (NcmpKind kind : {NcmpKind::Stored, NcmpKind::RunLength, NcmpKind::Lz}) {
    const std::vector<uint8_t> container = EncodeNcmp(EncodeNmpc(grid), kind, 2);
    void* decoded = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(DecodeNcmp(&decoded, &size, container.data(), uint32_t(container.size())));
    NMpcCtrl map;
    ASSERT_TRUE(map.Load(static_cast<const uint8_t*>(decoded), size));
    // The decoded bytes are released before the layers are compared, so the map may not point into
    // them.
    FreeNcmp(&decoded);
    for (uint8_t layer = 0; layer < 2; ++layer)
      EXPECT_EQ(Cells(map.GetLayer(layer), map.GetLayer(layer) + 30), grid.layers[layer]);
  }
}

}  // namespace
