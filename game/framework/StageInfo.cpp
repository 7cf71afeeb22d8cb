/*
 * Fills the game-wide record for a new game from the stage bank. LoadStageInfo opens the bank and
 * wraps it in a callback, LoadStageInfoEntries resets the player's values and asks for each entry
 * in turn, and ParseStageEntry decodes the bytes. Both parsing levels work on temporary records
 * and hand them over only when everything was read.
 */
#include "StageInfo.h"

#include "Bank/NBNCtrl.h"
#include "Base/NCrtRand.h"
#include "Format/NByteReader.h"

namespace {
bool prvItem(NByteReader& in, StageItem& item, bool withValue) {
  // Starting from a fresh item clears the flag, and gives lists stored without a value the default
  // one.
  item = StageItem();
  return (!withValue || in.U8(item.value)) && in.U16(item.x) && in.U16(item.y);
}

bool prvList(NByteReader& in, std::vector<StageItem>& list, bool withValue) {
  uint8_t count = 0;
  if (!in.U8(count)) return false;
  // The count is one byte, so a damaged entry can ask for at most 255 items.
  list.resize(count);
  for (StageItem& item : list) {
    if (!prvItem(in, item, withValue)) return false;
  }
  return true;
}

// A dance capsule's mark: draws until at least 1000, so the four marks come up evenly.
uint8_t prvDanceMark() {
  int r;
  do r = NCrtRand();
  while (r < 1000);
  // A draw of 5432 gives 5, and 5 modulo 4 is mark 1.
  return static_cast<uint8_t>((r / 1000) % kDanceMarks);
}
}  // namespace

bool ParseStageEntry(StageRecord& stage, const uint8_t* data, uint32_t size) {
  NByteReader in(data, size);
  StageRecord read;
  uint16_t timeLimit = 0;
  uint8_t images[3] = {};
  StageItem exit;
  // This head takes 2 + 3 + 5 = 10 bytes and the six capsules 24 more; with one count byte for
  // each of the six lists, the shortest valid entry has 40 bytes. Bytes after the last list are
  // ignored.
  if (!in.U16(timeLimit) || !in.Bytes(images, sizeof(images)) || !prvItem(in, exit, true)) return false;
  read.timeLimit = timeLimit;
  read.blockBackImage = images[0];
  read.blockFrontImage = images[1];
  read.backgroundImage = images[2];
  read.lists[kListExit].push_back(exit);
  for (int k = 0; k < kDanceCapsules; ++k) {
    StageItem capsule;
    if (!prvItem(in, capsule, false)) return false;
    capsule.value = prvDanceMark();
    read.lists[kListDance].push_back(capsule);
  }
  for (int list = kListSavePoints; list < kStageItemLists; ++list) {
    if (!prvList(in, read.lists[list], list != kListHpUp && list != kListSpUp)) return false;
  }
  stage = std::move(read);
  return true;
}

bool LoadStageInfoEntries(CommParamType& record, int32_t entryCount, const StageEntrySource& entry) {
  // The reset comes before the count check, so even a failed load leaves new-game values here,
  // beside the old stages.
  record.lives = 3;
  record.coins = record.mapPosition = record.openedWorlds = 0;
  record.selectedSpecial = record.savedSecond = -1;
  record.progress = PlayerProgress();
  if (entryCount != kStageRecordCount) return false;

  // Read into a copy so that a bank that fails half-way leaves every stage as it was.
  std::vector<StageRecord> stages(kStageRecordCount);
  for (int32_t i = 0; i < kStageRecordCount; ++i) {
    // Parsing copies what it needs, so data has to stay valid only until the next entry is asked
    // for.
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!entry(i, &data, &size) || !ParseStageEntry(stages[static_cast<size_t>(i)], data, size)) return false;
  }
  for (int32_t i = 0; i < kStageRecordCount; ++i) record.stages[i] = std::move(stages[static_cast<size_t>(i)]);
  return true;
}

bool LoadStageInfo(CommParamType& record, const char* folder) {
  NBNCtrl bank;
  const bool opened = bank.Load(folder, "stgif0.nbn", true);
  // A bank that did not open passes -1, which never equals the stage count, so the load fails
  // after the reset.
  return LoadStageInfoEntries(record, opened ? bank.GetCount() : -1,
                              [&bank](int32_t index, const uint8_t** data, uint32_t* size) {
                                NBNEntryData entry;
                                if (!bank.GetEntry(&entry, index)) return false;
                                *data = entry.data;
                                *size = entry.size;
                                return true;
                              });
}
