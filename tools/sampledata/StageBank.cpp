// "stgif0.nbn": the 45 stage records (40 normal stages in five worlds of eight, then the five boss stages),
// their items at tile cells of the stages' maps.
#include "Banks.h"
#include "StageEncode.h"
#include "StageLayout.h"

namespace {
// Low byte first: 260 is stored as 4, 1. Bits above the sixteenth are dropped.
void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutItem(std::vector<uint8_t>& b, const StageItem& item, bool withValue) {
  if (withValue) b.push_back(item.value);
  PutU16(b, item.x);
  PutU16(b, item.y);
}
}  // namespace

// The exit and the dance capsules carry no count, so a reader must know how many there are; the
// later lists each start with a one-byte count, which an empty list still writes as 0. That count
// limits a list to 255 items.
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

// Entry i must be stage i, because the record itself does not hold its index.
BuiltBank BuildStageInfoBank() {
  BuiltBank bank{"stgif0.nbn", size_t(kStageRecordCount), {}};
  for (int i = 0; i < kStageRecordCount; ++i) {
    BankEntry e{EntryKind::Record, "STAGE_" + std::to_string(i)};
    e.bytes = EncodeStageRecord(MakeSampleStage(i));
    bank.entries.push_back(std::move(e));
  }
  return bank;
}
