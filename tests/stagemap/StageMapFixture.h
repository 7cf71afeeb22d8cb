#pragma once
// Small stage maps for the tests: five layers of 32 x 32 chips, the collision layer drawn as text.
#include <cstdint>
#include <string>
#include <vector>

#include "MapAnimEncode.h"
#include "StageMapGrid.h"

// '.' 0, '#' 1, '2' 2 on the collision layer; every row the same length.
inline NmpcImage MakeStageMap(const std::vector<std::string>& collision, uint32_t sheetWidth = 256,
                              uint32_t sheetHeight = 256) {
  NmpcImage map;
  map.height = static_cast<uint32_t>(collision.size());
  map.width = map.height ? static_cast<uint32_t>(collision[0].size()) : 0;
  map.sheetWidth = sheetWidth;
  map.sheetHeight = sheetHeight;
  map.chipWidth = map.chipHeight = 32;
  map.layers.assign(kStageMapLayers, std::vector<uint16_t>(size_t(map.width) * map.height, 0));
  for (uint32_t r = 0; r < map.height; ++r) {
    for (uint32_t c = 0; c < map.width; ++c) {
      const char v = collision[r][c];
      map.layers[kStageLayerCollision][r * map.width + c] = v == '#' ? 1 : v == '2' ? 2 : 0;
    }
  }
  return map;
}

inline void SetCell(NmpcImage& map, int layer, uint32_t column, uint32_t row, uint16_t v) {
  map.layers[size_t(layer)][row * map.width + column] = v;
}

inline bool LoadGrid(StageMapGrid& grid, const NmpcImage& map, bool outsideIsSolid = false) {
  const std::vector<uint8_t> bytes = EncodeNmpc(map);
  return grid.LoadImage(bytes.data(), static_cast<uint32_t>(bytes.size()), outsideIsSolid);
}
