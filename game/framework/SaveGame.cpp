#include "SaveGame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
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
// The largest stage chunk: the seven counts and every saved list at 255 items (a dance item is two bytes).
constexpr uint32_t kStageChunkMaxSize = 7 + 255 * (1 + 2 + 1 + 1 + 1 + 1);
// The largest chunk image: header, one row per chunk, the names, the three fixed chunks and the stages.
constexpr uint32_t kImageMaxSize = 12 + 16 * (3 + kStageRecordCount) + (9 + 11 + 17) + 12 * kStageRecordCount +
                                   (4 + 8 + 16) + kStageChunkMaxSize * kStageRecordCount;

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

SaveStepHook g_stepHook = nullptr;

bool prvStep(SaveStep step) { return !g_stepHook || g_stepHook(step); }

void prvReport(const std::string& text) {
#ifdef _WIN32
  OutputDebugStringA(text.c_str());
#else
  std::fputs(text.c_str(), stderr);
#endif
}

bool prvIsFolder(const std::string& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

bool prvRemoveEmptyFolder(const std::string& path) {
#ifdef _WIN32
  return RemoveDirectoryA(path.c_str()) != 0;
#else
  return rmdir(path.c_str()) == 0;
#endif
}

// A folder standing where the new file goes would block every save: an empty one is cleared; one that holds
// anything is kept and the save fails, naming it.
bool prvClearFolderAt(const std::string& path) {
  if (!prvIsFolder(path)) return true;
  if (prvStep(SaveStep::ClearFolder) && prvRemoveEmptyFolder(path)) return true;
  prvReport("セーブできません。フォルダ " + path + " がセーブの一時ファイルの場所をふさいでいます。\n");
  return false;
}

bool prvSyncToDisk(FILE* file) {
#ifdef _WIN32
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

bool prvWriteWhole(const std::string& path, const uint8_t* data, uint32_t size) {
  FILE* file = prvStep(SaveStep::Open) ? std::fopen(path.c_str(), "wb") : nullptr;
  if (!file) return false;
  bool ok = prvStep(SaveStep::Write) && std::fwrite(data, 1, size, file) == size;
  // On the disk before it replaces the old save, so that a power loss cannot leave an empty save.
  ok = ok && prvStep(SaveStep::Flush) && std::fflush(file) == 0 && prvSyncToDisk(file);
  // Asked while the file is still open, so that a test sees what the flush alone put into it.
  const bool closing = prvStep(SaveStep::Close);
  const bool closed = std::fclose(file) == 0;
  return closing && closed && ok;
}

bool prvReplaceFile(const std::string& from, const std::string& to) {
  if (!prvStep(SaveStep::Replace)) return false;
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

// The scrambled container holds a 20-byte header and two bytes per byte of the image.
const uint32_t kSaveFileMaxSize = 20 + 2 * kImageMaxSize;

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
  if (!prvClearFolderAt(fresh)) return false;
  if (prvWriteWhole(fresh, packed, packedSize) && prvReplaceFile(fresh, path)) return true;
  std::remove(fresh.c_str());
  return false;
}

void SetSaveStepHook(SaveStepHook hook) { g_stepHook = hook; }

bool LoadGame(CommParamType& record, const char* folder) {
  NEncryptCtrl packer;
  const uint8_t* image = nullptr;
  uint32_t imageSize = 0;
  return packer.LoadFile(folder, kSaveFileName, NEncryptCtrl::kPacked, kSaveFileMaxSize) &&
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
