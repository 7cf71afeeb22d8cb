// "stgd0.nbn", the 45 stage maps, and "stgi0.nbn", the chip sheets and backgrounds of the five worlds.
#include "AssetTables.h"
#include "Banks.h"
#include "NcmpEncode.h"
#include "Pictures.h"
#include "StageLayout.h"

namespace {
const int kWorlds = 5;

uint32_t Shade(uint32_t argb, int percent) {
  auto part = [&](int shift) { return ((argb >> shift & 0xFF) * uint32_t(percent) / 100) << shift; };
  return (argb & 0xFF000000u) | part(16) | part(8) | part(0);
}

// A chip sheet: every chip a solid colour of its own with a darker edge and its number in a corner; the
// back sheet's chip 0 is transparent.
SpriteArt ChipSheet(const std::string& name, bool back) {
  return Image(name, kChipSheetSize, kChipSheetSize, 1, [back](Canvas& c, const std::string& n, uint32_t) {
    for (uint32_t v = 0; v < 64; ++v) {
      if (back && v == kBackSky) continue;
      const int x = int(v % 8) * 32, y = int(v / 8) * 32;
      const uint32_t colour = TintFor(n + "#" + std::to_string(v));
      c.FillRect(x, y, 32, 32, Shade(colour, 60));
      c.FillRect(x + 1, y + 1, 30, 30, colour);
      c.DrawText(x + 2, y + 2, std::to_string(v), 0xFFFFFFFF);
    }
  });
}

// A background of 1024 x 1024 in bands of 128 pixels, darker toward the bottom, with its name at the top.
SpriteArt Background(const std::string& name) {
  return Image(name, 1024, 1024, 1, [](Canvas& c, const std::string& n, uint32_t) {
    const uint32_t tint = TintFor(n);
    for (int band = 0; band < 8; ++band) c.FillRect(0, band * 128, 1024, 128, Shade(tint, 100 - band * 8));
    c.DrawText(8, 8, n, 0xFFFFFFFF, 2);
  });
}
}  // namespace

BuiltBank BuildStageMapBank() {
  BuiltBank bank{"stgd0.nbn", size_t(kStageRecordCount), {}};
  for (int i = 0; i < kStageRecordCount; ++i) {
    const NmpcImage map = MakeSampleMap(i);
    CheckStageFitsMap(i, MakeSampleStage(i), map);
    CheckCapsulesReachable(i, MakeSampleStage(i), map);
    CheckStageEnemiesHaveImages(i, map);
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
  BuiltBank bank{"stgi0.nbn", size_t(kStageTextureBaseEntries[2] + kWorlds), {}};
  for (int k = 0; k < kStageTextureCount; ++k) {
    if (kStageTextureBaseEntries[k] != int32_t(bank.entries.size())) Fail("stgi0.nbn: base entries out of step");
    for (int w = 0; w < kWorlds; ++w) {
      const std::string name = std::string(kStageTextureNames[k]) + "_W" + std::to_string(w);
      bank.entries.push_back(MakeImageEntry(k == 2 ? Background(name) : ChipSheet(name, k == 0)));
    }
  }
  return bank;
}
