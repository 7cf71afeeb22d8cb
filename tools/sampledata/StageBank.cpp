// "stgif0.nbn": the 45 stage records (40 normal stages in five worlds of eight, then the five boss stages).
#include "Banks.h"
#include "StageInfo.h"

namespace {
// Lists whose items carry no value byte in the file (HP-up and SP-up blocks: lists 4 and 5).
bool HasValue(size_t list) { return list != 2 && list != 3; }

void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutPoint(std::vector<uint8_t>& b, const StagePoint& p, bool withValue) {
  if (withValue) b.push_back(p.value);
  PutU16(b, p.x);
  PutU16(b, p.y);
}

// Tile (column, row) of a 32-pixel grid to the position of its centre.
StagePoint Tile(int column, int row, uint8_t value = 0) {
  return {value, uint16_t(column * 32 + 16), uint16_t(row * 32 + 16)};
}

// Friend capsules granting special techniques 0-3 (values 40-43) sit in one stage of each of the first
// four worlds; the other friends have kinds 0-23, so every face of the stage select appears.
StageInfo MakeStage(int index) {
  StageInfo s{};
  const bool boss = index >= 40;
  const int world = boss ? index - 40 : index / 8;
  const int stage = boss ? 8 : index % 8;
  s.timeLimit = uint16_t(boss ? 180 : 240 + 20 * stage);
  s.blockBackImage = uint8_t(world);
  s.blockFrontImage = uint8_t(world);
  s.backgroundImage = uint8_t(world);
  s.exit = Tile(boss ? 17 : 57, 12);
  for (int k = 0; k < 6; ++k) s.dance[size_t(k)] = Tile(8 + 8 * k, 9 - (k % 2) * 2);
  if (boss) return s;

  auto& savePoints = s.lists[0];
  auto& friends = s.lists[1];
  auto& hpUps = s.lists[2];
  auto& spUps = s.lists[3];
  auto& hpCapsules = s.lists[4];
  auto& pictures = s.lists[5];
  savePoints.push_back(Tile(30, 12));
  const int friendCount = 1 + index % 3;
  for (int k = 0; k < friendCount; ++k) {
    friends.push_back(Tile(12 + 14 * k, 11, uint8_t((index * 3 + k) % 24)));
  }
  if (stage == 3 && world < 4) friends[0].value = uint8_t(40 + world);
  for (int k = 0; k < index % 3; ++k) hpUps.push_back(Tile(20 + 2 * k, 6));
  for (int k = 0; k < (index + 1) % 3; ++k) spUps.push_back(Tile(40 + 2 * k, 6));
  hpCapsules.push_back(Tile(45, 12, 1));
  if (index % 3 == 2 && index / 3 < 12) pictures.push_back(Tile(50, 8, uint8_t(index / 3)));
  return s;
}
}  // namespace

bool StageInfo::operator==(const StageInfo& o) const {
  return timeLimit == o.timeLimit && blockBackImage == o.blockBackImage && blockFrontImage == o.blockFrontImage &&
         backgroundImage == o.backgroundImage && exit == o.exit && dance == o.dance && lists == o.lists;
}

std::vector<uint8_t> EncodeStageInfo(const StageInfo& s) {
  std::vector<uint8_t> b;
  PutU16(b, s.timeLimit);
  b.push_back(s.blockBackImage);
  b.push_back(s.blockFrontImage);
  b.push_back(s.backgroundImage);
  PutPoint(b, s.exit, true);
  for (const StagePoint& p : s.dance) PutPoint(b, p, false);
  for (size_t list = 0; list < s.lists.size(); ++list) {
    b.push_back(uint8_t(s.lists[list].size()));
    for (const StagePoint& p : s.lists[list]) PutPoint(b, p, HasValue(list));
  }
  return b;
}

bool ParseStageInfo(StageInfo& s, const uint8_t* data, size_t size) {
  size_t at = 0;
  auto u8 = [&](uint8_t& v) {
    if (at + 1 > size) return false;
    v = data[at++];
    return true;
  };
  auto u16 = [&](uint16_t& v) {
    if (at + 2 > size) return false;
    v = uint16_t(data[at] | data[at + 1] << 8);
    at += 2;
    return true;
  };
  auto point = [&](StagePoint& p, bool withValue) {
    p.value = 0;
    return (!withValue || u8(p.value)) && u16(p.x) && u16(p.y);
  };
  s = StageInfo{};
  if (!u16(s.timeLimit) || !u8(s.blockBackImage) || !u8(s.blockFrontImage) || !u8(s.backgroundImage) ||
      !point(s.exit, true)) {
    return false;
  }
  for (StagePoint& p : s.dance) {
    if (!point(p, false)) return false;
  }
  for (size_t list = 0; list < s.lists.size(); ++list) {
    uint8_t count;
    if (!u8(count)) return false;
    s.lists[list].resize(count);
    for (StagePoint& p : s.lists[list]) {
      if (!point(p, HasValue(list))) return false;
    }
  }
  return at == size;
}

BuiltBank BuildStageInfoBank() {
  BuiltBank bank{"stgif0.nbn", size_t(kStageRecords), {}};
  for (int i = 0; i < kStageRecords; ++i) {
    BankEntry e{EntryKind::Record, "STAGE_" + std::to_string(i)};
    e.bytes = EncodeStageInfo(MakeStage(i));
    bank.entries.push_back(std::move(e));
  }
  return bank;
}
