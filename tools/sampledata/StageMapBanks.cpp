// "stgd0.nbn", the 45 stage maps, and "stgi0.nbn", the chip sheets and backgrounds of the five worlds.
#include "AssetTables.h"
#include "Banks.h"
#include "NcmpEncode.h"
#include "Pictures.h"
#include "Scenery.h"
#include "StageLayout.h"

namespace {
// Wraps a finished canvas as one-frame art of the same size. The lambda holds its own copy of the
// canvas, since the parameter is gone once this returns.
SpriteArt Picture(const std::string& name, const Canvas& picture) {
  return Image(name, picture.Width(), picture.Height(), 1,
               [picture](Canvas& c, const std::string&, uint32_t) { c.Over(picture, 0, 0); });
}
}  // namespace

BuiltBank BuildStageMapBank() {
  BuiltBank bank{"stgd0.nbn", size_t(kStageRecordCount), {}};
  for (int i = 0; i < kStageRecordCount; ++i) {
    // One map serves all the checks, but the record is made anew for each, so the same index must
    // give the same record every time.
    const NmpcImage map = MakeSampleMap(i);
    CheckStageFitsMap(i, MakeSampleStage(i), map);
    CheckCapsulesReachable(i, MakeSampleStage(i), map);
    CheckCapsulesClear(i, MakeSampleStage(i), map);
    CheckBlocksStruck(i, MakeSampleStage(i), map);
    CheckPensClearOfSwitches(i, MakeSampleStage(i), map);
    CheckFliersClear(i, map);
    CheckStageEnemiesHaveImages(i, map);
    CheckDanceKeysPenned(i, MakeSampleStage(i), map);
    CheckEnemiesClearOfLowLedges(i, map);
    CheckPensApart(i, map);
    // Entries go in by stage number, so entry 7 is MAP_7.
    BankEntry e(EntryKind::Map, "MAP_" + std::to_string(i));
    e.bytes = EncodeNcmp(EncodeNmpc(map), NcmpKind::RunLength, 2);
    e.width = map.width;
    e.height = map.height;
    bank.entries.push_back(std::move(e));
  }
  return bank;
}

BuiltBank BuildStageImageBank() {
  // Back sheets, front sheets and backgrounds, each run starting at its base entry.
  BuiltBank bank{"stgi0.nbn", size_t(kStageTextureBaseEntries[2] + kSceneryWorlds), {}};
  for (int k = 0; k < kStageTextureCount; ++k) {
    // The list's size is the next entry's index. With five worlds the runs must start at 0, 5 and
    // 10.
    if (kStageTextureBaseEntries[k] != int32_t(bank.entries.size())) Fail("stgi0.nbn: base entries out of step");
    for (int w = 0; w < kSceneryWorlds; ++w) {
      const std::string name = std::string(kStageTextureNames[k]) + "_W" + std::to_string(w);
      // Kind 0 draws the back sheet, 2 the background and any other the front sheet, so a new kind
      // needs its own case here.
      bank.entries.push_back(
          MakeImageEntry(Picture(name, k == 2 ? BackgroundPicture(w) : ChipSheetPicture(w, k == 0))));
    }
  }
  return bank;
}
