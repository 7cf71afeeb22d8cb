#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The static part of one stage as "stgif0.nbn" stores it (entry i = stage record i).
struct StagePoint {
  uint8_t value;
  uint16_t x, y;
  bool operator==(const StagePoint& o) const { return value == o.value && x == o.x && y == o.y; }
};

struct StageInfo {
  uint16_t timeLimit;
  uint8_t blockBackImage, blockFrontImage, backgroundImage;
  StagePoint exit;
  std::array<StagePoint, 6> dance;  // values are dealt at load; stored without
  // Lists 2 to 7: save points, friend capsules, HP-up blocks, SP-up blocks (no value stored),
  // HP capsules, picture capsules.
  std::array<std::vector<StagePoint>, 6> lists;
  bool operator==(const StageInfo& o) const;
};

constexpr int kStageRecords = 45;

std::vector<uint8_t> EncodeStageInfo(const StageInfo& s);
// Reads one record; false unless the bytes hold exactly one well-formed record.
bool ParseStageInfo(StageInfo& s, const uint8_t* data, size_t size);
