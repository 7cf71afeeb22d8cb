#include "SaveGame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "Container/NChunkCtrl.h"
#include "Container/NEncryptCtrl.h"
#include "Format/NByteReader.h"
#include "Util/NFileUtil.h"

const char kSaveFileName[] = "save_jy.dat";

namespace {
const char kChunkComm[] = "JYCK_COMM";
const char kChunkComm2[] = "JYCK_COMM_2";
const char kChunkPlayer[] = "JYCK_PLAYER_STATE";
// The lists a stage chunk holds, in order; list 6 (HP capsules) is never saved.
const int kSavedLists[] = {kListExit, kListDance, kListSavePoints, kListFriends, kListHpUp, kListSpUp, kListPictures};

std::string prvStageChunkName(int stage) {
  char name[32];
  std::snprintf(name, sizeof(name), "JYCK_STAGE%02d", stage);
  return name;
}

void prvPutI32(std::vector<uint8_t>& out, int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

bool prvAdd(NChunkCtrl& chunks, const char* name, const std::vector<uint8_t>& bytes) {
  return chunks.Add(name, bytes.data(), static_cast<uint32_t>(bytes.size()), true);
}

bool prvBuildImage(std::vector<uint8_t>& image, const CommParamType& record) {
  NChunkCtrl chunks;
  if (!chunks.Reset()) return false;
  const std::vector<uint8_t> comm = {static_cast<uint8_t>(record.lives), static_cast<uint8_t>(record.coins),
                                     static_cast<uint8_t>(record.mapPosition),
                                     static_cast<uint8_t>(record.openedWorlds)};
  std::vector<uint8_t> comm2, player;
  prvPutI32(comm2, record.selectedSpecial);
  prvPutI32(comm2, record.savedSecond);
  const PlayerProgress& p = record.progress;
  for (uint32_t word : {p.level, p.levelPoints, p.hpLevel, p.spLevel}) prvPutI32(player, static_cast<int32_t>(word));
  if (!prvAdd(chunks, kChunkComm, comm) || !prvAdd(chunks, kChunkComm2, comm2) ||
      !prvAdd(chunks, kChunkPlayer, player)) {
    return false;
  }
  for (int s = 0; s < kStageRecordCount; ++s) {
    std::vector<uint8_t> stage;
    for (int list : kSavedLists) {
      const std::vector<StageItem>& items = record.stages[s].lists[list];
      // A list of more than 255 items cannot be counted in its byte; no stage data holds one.
      if (items.size() > 255) return false;
      stage.push_back(static_cast<uint8_t>(items.size()));
      if (list == kListPictures) continue;
      for (const StageItem& item : items) {
        if (list == kListDance) stage.push_back(item.value);
        stage.push_back(item.flag);
      }
    }
    if (!prvAdd(chunks, prvStageChunkName(s).c_str(), stage)) return false;
  }
  const uint32_t size = chunks.GetSerializedSize();
  if (size == 0) return false;
  image.resize(size);
  return chunks.Serialize(image.data());
}

bool prvWriteWhole(const std::string& path, const uint8_t* data, uint32_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(data, 1, size, file) == size;
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

bool prvReplaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// Applies the stored counts, marks and flags of one stage chunk. A list whose stored count differs
// from the list loaded now, or whose bytes are cut short, keeps its fresh state; reading stops at the
// first list that runs past the chunk.
void prvOverlayStage(StageRecord& stage, const uint8_t* data, uint32_t size) {
  NByteReader in(data, size);
  for (int list : kSavedLists) {
    std::vector<StageItem>& items = stage.lists[list];
    uint8_t count = 0;
    if (!in.U8(count)) return;
    if (list == kListPictures) {
      if (count == items.size()) {
        for (StageItem& item : items) item.flag = 0;
      }
      continue;
    }
    const uint32_t width = list == kListDance ? 2 : 1;
    if (!in.Has(uint64_t(count) * width)) return;
    const uint8_t* stored = in.Here();
    in.Skip(uint64_t(count) * width);
    if (count != items.size()) continue;
    if (list == kListDance) {
      bool marksValid = true;
      for (uint32_t k = 0; k < count; ++k) marksValid = marksValid && stored[2 * k] < kDanceMarks;
      if (!marksValid) continue;
    }
    for (uint32_t k = 0; k < count; ++k) {
      if (list == kListDance) items[k].value = stored[2 * k];
      items[k].flag = stored[width * k + width - 1] != 0;
    }
  }
}

// The stage sizes its stat rows by the level and the player's maxima by the HP and SP levels, so a saved
// value is kept within what play can reach: levels 0-9, the points short of the next level (none at the
// top), and one HP or SP level per HP-up or SP-up block of the stage set, no more than the HUD's four
// digits show ((hpLevel + 10) x 100 and (spLevel + 10) x 50 up to 9999).
void prvClampProgress(CommParamType& record) {
  const uint32_t kMaxLevel = 9, kLevelUpPoints = 100, kMaxHpLevel = 89, kMaxSpLevel = 189;
  uint32_t hpBlocks = 0, spBlocks = 0;
  for (const StageRecord& stage : record.stages) {
    hpBlocks += static_cast<uint32_t>(stage.lists[kListHpUp].size());
    spBlocks += static_cast<uint32_t>(stage.lists[kListSpUp].size());
  }
  PlayerProgress& p = record.progress;
  p.level = std::min(p.level, kMaxLevel);
  p.levelPoints = p.level < kMaxLevel ? std::min(p.levelPoints, kLevelUpPoints - 1) : 0;
  p.hpLevel = std::min({p.hpLevel, hpBlocks, kMaxHpLevel});
  p.spLevel = std::min({p.spLevel, spBlocks, kMaxSpLevel});
}
}  // namespace

bool SaveGame(const CommParamType& record, const char* folder) {
  std::vector<uint8_t> image;
  if (!prvBuildImage(image, record)) return false;
  NEncryptCtrl packer;
  const uint8_t* packed = nullptr;
  uint32_t packedSize = 0;
  if (!packer.SetData(image.data(), static_cast<uint32_t>(image.size()), NEncryptCtrl::kPlain) ||
      !packer.GetData(packed, packedSize, NEncryptCtrl::kPacked)) {
    return false;
  }
  const std::string path = std::string(folder ? folder : "") + kSaveFileName;
  const std::string fresh = path + ".new";
  if (prvWriteWhole(fresh, packed, packedSize) && prvReplaceFile(fresh, path)) return true;
  std::remove(fresh.c_str());
  return false;
}

bool LoadGame(CommParamType& record, const char* folder) {
  NEncryptCtrl packer;
  const uint8_t* image = nullptr;
  uint32_t imageSize = 0;
  return packer.LoadFile(folder, kSaveFileName, NEncryptCtrl::kPacked) &&
         packer.GetData(image, imageSize, NEncryptCtrl::kPlain) && LoadGameImage(record, image, imageSize);
}

bool LoadGameImage(CommParamType& record, const uint8_t* image, uint32_t imageSize) {
  NChunkCtrl chunks;
  if (!chunks.Deserialize(image, imageSize)) return false;

  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (chunks.Find(data, size, kChunkComm) && size >= 4) {
    record.lives = std::min<uint32_t>(data[0], kMaxLivesOrCoins);
    record.coins = std::min<uint32_t>(data[1], kMaxLivesOrCoins);
    if (data[2] <= kMaxMapPosition) record.mapPosition = data[2];
    record.openedWorlds = std::min<uint32_t>(data[3], kMaxOpenedWorlds);
  }
  int32_t savedSelection = -1;
  if (chunks.Find(data, size, kChunkComm2) && size >= 8) {
    NByteReader in(data, size);
    in.I32(savedSelection);
    in.I32(record.savedSecond);
  }
  for (int s = 0; s < kStageRecordCount; ++s) {
    if (chunks.Find(data, size, prvStageChunkName(s).c_str())) prvOverlayStage(record.stages[s], data, size);
  }
  if (chunks.Find(data, size, kChunkPlayer) && size >= 16) {
    NByteReader in(data, size);
    PlayerProgress& p = record.progress;
    for (uint32_t* word : {&p.level, &p.levelPoints, &p.hpLevel, &p.spLevel}) in.U32(*word);
    prvClampProgress(record);
  }

  for (const StageRecord& stage : record.stages) {
    for (const StageItem& item : stage.lists[kListFriends]) {
      if (item.value >= 40 && item.value < 40 + kSpecialCount) record.progress.ownedSpecial[item.value - 40] = item.flag;
    }
  }
  record.EnsureSpecialSelected();
  // Only a special the save itself shows as owned can be the selection.
  const bool selectionOwned =
      savedSelection >= 0 && savedSelection < kSpecialCount && record.progress.ownedSpecial[savedSelection];
  if (record.selectedSpecial >= 0 && selectionOwned) record.selectedSpecial = savedSelection;
  for (uint32_t k = 0; k < kAbilityCount; ++k) record.progress.ability[k] = record.openedWorlds >= k + 1;
  return true;
}

bool SaveFileExists(const char* folder) { return FileExists(folder, kSaveFileName); }
