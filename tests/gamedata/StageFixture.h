#pragma once
// Stage entries laid out as "stgif0.nbn" holds them, for the tests of the stage loader and the save.
#include <cstdint>
#include <vector>

#include "GameDataTestUtil.h"
#include "StageInfo.h"

struct StageFixtureItem {
  uint8_t value;
  uint16_t x, y;
};

// Entry i: time limit 100 + i, images i, i + 1, i + 2; lists 2-7 hold (i + k) % 3 items each, with
// values 10 * k + item; stage 5 has a friend of value 41 and stage 7 one of value 43.
inline std::vector<uint8_t> StageEntry(int i) {
  std::vector<uint8_t> b;
  PutU16(b, static_cast<uint16_t>(100 + i));
  b.insert(b.end(), {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)});
  b.push_back(7);  // exit value
  PutU16(b, 1000);
  PutU16(b, 20);
  for (int k = 0; k < 6; ++k) {
    PutU16(b, static_cast<uint16_t>(100 * k));
    PutU16(b, 50);
  }
  for (int list = 2; list < 8; ++list) {
    const int count = (i + list) % 3 + (list == 3 && (i == 5 || i == 7) ? 1 : 0);
    b.push_back(static_cast<uint8_t>(count));
    for (int n = 0; n < count; ++n) {
      uint8_t value = static_cast<uint8_t>(10 * list + n);
      if (list == 3 && n == count - 1 && (i == 5 || i == 7)) value = i == 5 ? 41 : 43;
      if (list != 4 && list != 5) b.push_back(value);
      PutU16(b, static_cast<uint16_t>(32 * n + list));
      PutU16(b, static_cast<uint16_t>(i));
    }
  }
  return b;
}

inline std::vector<std::vector<uint8_t>> StageBank(int count = 45) {
  std::vector<std::vector<uint8_t>> bank;
  for (int i = 0; i < count; ++i) bank.push_back(StageEntry(i));
  return bank;
}

inline bool LoadStages(CommParamType& record, const std::vector<std::vector<uint8_t>>& bank) {
  return LoadStageInfoEntries(record, static_cast<int32_t>(bank.size()),
                              [&bank](int32_t index, const uint8_t** data, uint32_t* size) {
                                if (index < 0 || size_t(index) >= bank.size()) return false;
                                *data = bank[size_t(index)].data();
                                *size = static_cast<uint32_t>(bank[size_t(index)].size());
                                return true;
                              });
}
