/*
 * Loads and removes a stage's friend, event, boss and chip images through DirectXPac, and supplies
 * the stage clock. Event and boss images share one path that picks a record table and reads a
 * bank, while friends are loaded entry by entry under names built from their ids. Removal works by
 * those same names or tables, so the ids in the play state must stay until ReleaseFriendImages has
 * run. A friend or texture load that fails midway does not undo its earlier steps.
 */
#include "StageImages.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <string>
#include <vector>

#include "AssetTables.h"
#include "Bank/NBNCtrl.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "Format/Anim/NAniCtrl.h"
#include "GameCommon.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

namespace {
AssetTable stprvImageTable(bool event, int32_t index) {
  return event ? GetEventImageTable(index) : GetBossImageTable(index);
}

bool stprvLoadImageTable(bool event, int32_t group, int32_t index) {
  // The device owner refuses an empty table; an index without records simply has nothing to load.
  const AssetTable table = stprvImageTable(event, index);
  if (table.count == 0) return true;
  // What an earlier attempt loaded for this index goes first, so a retry does not add it twice.
  RemoveStageImages(event, index);
  // A boss's entries follow those of the bosses before it: skip records stand for those.
  const size_t skipped = size_t(event ? 0 : GetBossImageFirstEntry(index));
  std::vector<AssetNameEntry> list(skipped, AssetNameEntry{ASSET_SKIP, ""});
  list.insert(list.end(), table.rows, table.rows + table.count);
  return DirectXPac && DirectXPac->LoadBank(group, GameDataDir.c_str(), event ? "evg.nbn" : "stgboss.nbn",
                                            list.data(), int32_t(list.size()), TextureFormat,
                                            event ? "イベントイメージ" : "ボスイメージ");
}
}  // namespace

bool LoadFriendImages(StagePlayState* state, const StageRecord& stage, int32_t group) {
  // Runs before the slots are overwritten, since the old images can be found only through the old
  // ids.
  ReleaseFriendImages(state);
  const std::vector<StageItem>& friends = stage.lists[kListFriends];
  if (friends.size() > kStageFriendSlots) return false;
  for (size_t k = 0; k < friends.size(); ++k) {
    const int32_t id = static_cast<int8_t>(friends[k].value);
    // The slot is filled before its images load, so after a failure halfway ReleaseFriendImages
    // still finds this friend.
    state->friends[k] = StageFriend{id, friends[k].flag};
    std::string body, face;
    MakeFriendImageName(&body, id, true);
    MakeFriendImageName(&face, id, false);
    const AssetNameEntry rows[3] = {
        {ASSET_ANIMATION, body.c_str()}, {ASSET_IMAGE, body.c_str()}, {ASSET_IMAGE, face.c_str()}};
    // Animation and body image lie side by side, the faces in a block of their own: id 5 reads
    // entries 10, 11 and 5 + kFriendBankFaceBase.
    const int32_t entries[3] = {id * 2, id * 2 + 1, id + kFriendBankFaceBase};
    const char* const labels[3] = {"友達：アニメーション", "友達：本体イメージ", "友達：顔イメージ"};
    for (int i = 0; i < 3; ++i) {
      if (!DirectXPac || !DirectXPac->AddBankEntry(group, GameDataDir.c_str(), "frd.nbn", &rows[i], entries[i],
                                                   TextureFormat, labels[i])) {
        return false;
      }
    }
  }
  return true;
}

void ReleaseFriendImages(StagePlayState* state) {
  NdxgTextureCtrl* textures = DirectXPac ? DirectXPac->GetTextureCtrl() : nullptr;
  NAniCtrl* animations = DirectXPac ? DirectXPac->GetAniCtrl() : nullptr;
  for (StageFriend& f : state->friends) {
    if (f.id >= 0) {
      std::string body, face;
      MakeFriendImageName(&body, f.id, true);
      MakeFriendImageName(&face, f.id, false);
      if (textures) {
        textures->Remove(body.c_str());
        textures->Remove(face.c_str());
      }
      if (animations) animations->Remove(body.c_str());
    }
    f = StageFriend();
  }
}

bool LoadEventImages(int32_t group, int32_t specialSlot) { return stprvLoadImageTable(true, group, specialSlot); }

bool LoadBossImages(int32_t group, int32_t bossIndex) { return stprvLoadImageTable(false, group, bossIndex); }

void RemoveStageImages(bool event, int32_t index) {
  const AssetTable table = stprvImageTable(event, index);
  if (DirectXPac && table.count > 0) DirectXPac->RemoveResources(table.rows, table.count);
}

bool LoadStageTextures(int32_t group, const StageRecord& stage) {
  if (!DirectXPac) return false;
  const uint32_t images[kStageTextureCount] = {stage.blockBackImage, stage.blockFrontImage, stage.backgroundImage};
  for (int k = 0; k < kStageTextureCount; ++k) {
    // The 64-bit sum keeps a large image number from wrapping round to a wrong entry; anything
    // beyond INT32_MAX is refused before the cast.
    const int64_t entry = int64_t(images[k]) + kStageTextureBaseEntries[k];
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (entry > INT32_MAX || !LoadBankEntry(&bytes, "stgi0.nbn", static_cast<int32_t>(entry), &size)) return false;
    const bool added = DirectXPac->AddResource(group, kStageTextureNames[k], ASSET_IMAGE, bytes, size, TextureFormat);
    // The buffer from LoadBankEntry is freed before the check, so that a refused image does not
    // leak it.
    delete[] bytes;
    if (!added) return false;
  }
  return true;
}

void RemoveStageTextures() {
  NdxgTextureCtrl* textures = DirectXPac ? DirectXPac->GetTextureCtrl() : nullptr;
  if (!textures) return;
  for (const char* name : kStageTextureNames) textures->Remove(name);
}

namespace {
StageClock stStageClock = nullptr;
}  // namespace

// timeGetTime wraps to 0 after about 49.7 days, which does not matter for a seed.
uint32_t StageTimeNow() { return stStageClock ? stStageClock() : timeGetTime(); }

void SetStageClock(StageClock clock) { stStageClock = clock; }
