// "stgif0.nbn": the 45 stage records (40 normal stages in five worlds of eight, then the five boss stages).
#include "Banks.h"
#include "StageEncode.h"

namespace {
void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutItem(std::vector<uint8_t>& b, const StageItem& item, bool withValue) {
  if (withValue) b.push_back(item.value);
  PutU16(b, item.x);
  PutU16(b, item.y);
}

// Tile (column, row) of a 32-pixel grid to the position of its centre.
StageItem Tile(int column, int row, uint8_t value = 0) {
  return {value, 0, uint16_t(column * 32 + 16), uint16_t(row * 32 + 16)};
}

// Friend capsules granting special techniques 0-3 (values 40-43) sit in one stage of each of the first
// four worlds; the other friends have kinds 0-23, so every face of the stage select appears.
StageRecord MakeStage(int index) {
  StageRecord s;
  const bool boss = index >= 40;
  const int world = boss ? index - 40 : index / 8;
  const int stage = boss ? 8 : index % 8;
  s.timeLimit = uint32_t(boss ? 180 : 240 + 20 * stage);
  s.blockBackImage = uint32_t(world);
  s.blockFrontImage = uint32_t(world);
  s.backgroundImage = uint32_t(world);
  s.lists[kListExit].push_back(Tile(boss ? 17 : 57, 12));
  for (int k = 0; k < kDanceCapsules; ++k) s.lists[kListDance].push_back(Tile(8 + 8 * k, 9 - (k % 2) * 2));
  if (boss) return s;

  auto& friends = s.lists[kListFriends];
  s.lists[kListSavePoints].push_back(Tile(30, 12));
  const int friendCount = 1 + index % 3;
  for (int k = 0; k < friendCount; ++k) {
    friends.push_back(Tile(12 + 14 * k, 11, uint8_t((index * 3 + k) % 24)));
  }
  if (stage == 3 && world < 4) friends[0].value = uint8_t(40 + world);
  for (int k = 0; k < index % 3; ++k) s.lists[kListHpUp].push_back(Tile(20 + 2 * k, 6));
  for (int k = 0; k < (index + 1) % 3; ++k) s.lists[kListSpUp].push_back(Tile(40 + 2 * k, 6));
  s.lists[kListHpCapsules].push_back(Tile(45, 12, 1));
  if (index % 3 == 2 && index / 3 < kGalleryPictures) {
    s.lists[kListPictures].push_back(Tile(50, 8, uint8_t(index / 3)));
  }
  return s;
}
}  // namespace

std::vector<uint8_t> EncodeStageRecord(const StageRecord& stage) {
  std::vector<uint8_t> b;
  PutU16(b, stage.timeLimit);
  b.push_back(uint8_t(stage.blockBackImage));
  b.push_back(uint8_t(stage.blockFrontImage));
  b.push_back(uint8_t(stage.backgroundImage));
  for (const StageItem& exit : stage.lists[kListExit]) PutItem(b, exit, true);
  for (const StageItem& capsule : stage.lists[kListDance]) PutItem(b, capsule, false);
  for (int list = kListSavePoints; list < kStageItemLists; ++list) {
    b.push_back(uint8_t(stage.lists[list].size()));
    for (const StageItem& item : stage.lists[list]) PutItem(b, item, list != kListHpUp && list != kListSpUp);
  }
  return b;
}

BuiltBank BuildStageInfoBank() {
  BuiltBank bank{"stgif0.nbn", size_t(kStageRecordCount), {}};
  for (int i = 0; i < kStageRecordCount; ++i) {
    BankEntry e{EntryKind::Record, "STAGE_" + std::to_string(i)};
    e.bytes = EncodeStageRecord(MakeStage(i));
    bank.entries.push_back(std::move(e));
  }
  return bank;
}
