#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Format/Anim/NAniTypes.h"

// An "NMPC" tile map: every layer holds width x height cells, row by row.
struct NmpcImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t sheetWidth = 0;
  uint32_t sheetHeight = 0;
  uint8_t chipWidth = 0;
  uint8_t chipHeight = 0;
  std::vector<std::vector<uint16_t>> layers;
};
std::vector<uint8_t> EncodeNmpc(const NmpcImage& map);

// A "NANI" animation bank. Version 1 stores each cell's image index and rectangle; version 2 stores the
// one size of all cells (width, height) and gives cell i image i, so the cells' own values are not written.
struct NaniHitGroup {
  std::string name;  // up to 4 characters, such as "ATCK" or "DAMG"
  std::vector<NAniRect> rects;
};
struct NaniCell {
  uint32_t imageIndex = 0;
  NAniRect rect;
  std::vector<NaniHitGroup> groups;
};
struct NaniFrame {
  uint32_t cell = 0;
  uint32_t ticks = 0;
};
struct NaniAnimation {
  bool loop = false;
  std::vector<NaniFrame> frames;
};
struct NaniImage {
  uint32_t version = 1;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<NaniCell> cells;
  std::vector<NaniAnimation> animations;
};
std::vector<uint8_t> EncodeNani(const NaniImage& bank);
