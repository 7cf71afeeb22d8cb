// The asset-name tables: the shapes the loaders and the sample-data builder rely on, and the lookups
// that must never read past a table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AssetTables.h"

namespace {
// Taking the array by reference deduces N, so every row is counted without a separate length. The
// map has keys only for types that occur, so comparing it with an expected map also fails on a
// type that should not be there.
template <size_t N>
std::map<uint32_t, int> TypeCounts(const AssetNameEntry (&rows)[N]) {
  std::map<uint32_t, int> counts;
  for (const AssetNameEntry& r : rows) ++counts[r.type];
  return counts;
}

// Every name of a kind appears once (a second load of one name would fail), and a name held as animation
// and image is an animation row directly followed by the image row.
template <size_t N>
void ExpectBankOrder(const AssetNameEntry (&rows)[N]) {
  // The key is type plus name, so an animation and an image may share a name, while a second image
  // of that name makes insert report false.
  std::set<std::pair<uint32_t, std::string>> seen;
  for (size_t i = 0; i < N; ++i) {
    // Skipped rows take no part in the uniqueness check, so their names may repeat.
    if (rows[i].type == ASSET_SKIP) continue;
    EXPECT_TRUE(seen.insert({rows[i].type, rows[i].name}).second) << rows[i].name;
    if (rows[i].type == ASSET_ANIMATION) {
      // Guards the read of row i + 1: an animation in the last row has no image after it, and the
      // fatal check returns before reading past the array.
      ASSERT_LT(i + 1, N) << rows[i].name;
      EXPECT_EQ(rows[i + 1].type, static_cast<uint32_t>(ASSET_IMAGE)) << rows[i].name;
      EXPECT_STREQ(rows[i + 1].name, rows[i].name);
    }
  }
}
}  // namespace

// The expected counts also fix the table lengths: 39 + 15 = 54 rows make index 53 the last of
// kCommBankTable, and 65 sounds make index 64 the last of kSoundEffectTable. A row added or
// removed must be matched here and in the name checks below.
TEST(AssetTables, BankTablesKeepTheirShape) {
  EXPECT_EQ(TypeCounts(kCommBankTable), (std::map<uint32_t, int>{{ASSET_IMAGE, 39}, {ASSET_ANIMATION, 15}}));
  EXPECT_EQ(TypeCounts(kSoundEffectTable), (std::map<uint32_t, int>{{ASSET_SOUND, 65}}));
  EXPECT_EQ(TypeCounts(kStageTable0), (std::map<uint32_t, int>{{ASSET_IMAGE, 26}, {ASSET_ANIMATION, 2}}));
  EXPECT_EQ(TypeCounts(kStageTable1), (std::map<uint32_t, int>{{ASSET_IMAGE, 13}, {ASSET_ANIMATION, 8}}));
  EXPECT_EQ(TypeCounts(kStageSelectTable), (std::map<uint32_t, int>{{ASSET_IMAGE, 24}}));
  ExpectBankOrder(kCommBankTable);
  ExpectBankOrder(kSoundEffectTable);
  ExpectBankOrder(kStageTable0);
  ExpectBankOrder(kStageTable1);
  ExpectBankOrder(kBossImageTable);
  EXPECT_STREQ(kCommBankTable[0].name, "COMM_MC_PC_VS");
  EXPECT_STREQ(kCommBankTable[53].name, "COMM_SPCL_ICON_MIRETH");
  EXPECT_STREQ(kSoundEffectTable[12].name, "SE_PAUSE");
  EXPECT_STREQ(kSoundEffectTable[64].name, "SE_ACTION_1");
  EXPECT_STREQ(kFriendFaceEntry.name, "SS_FRD_FACE");
  EXPECT_EQ(kFriendFaceIndex, 150);
}

TEST(AssetTables, MusicTableHasOneLoopAndJinglesLast) {
  for (int i = 0; i < 14; ++i) {
    const std::string name = kMusicTable[i].name;
    // The kind follows from the name: a "JIN_" prefix requires 1, everything else 0. A name
    // shorter than four characters simply compares unequal.
    EXPECT_EQ(kMusicTable[i].kind, name.compare(0, 4, "JIN_") == 0 ? 1u : 0u) << name;
    // BGM_MAIN_1 alone has a loop start, 9450; the other rows must hold 0.
    EXPECT_EQ(kMusicTable[i].loopStart, name == "BGM_MAIN_1" ? 9450u : 0u) << name;
  }
  EXPECT_STREQ(kMusicTable[8].name, "JIN_NULL");
}

TEST(AssetTables, WipePatternsComeFromTheCommonDataLibrary) {
  EXPECT_STREQ(kCommDataTable[0].name, "COMM_WHITE");
  // In this table the type field holds a resource index rather than an asset kind. White takes
  // index 0, so pattern p sits in row 1 + p with index 1 + p; pattern 5, for example, is
  // COMM_FADE_05 at index 6.
  EXPECT_EQ(kCommDataTable[0].type, 0u);
  for (int p = 0; p < kFadePatternCount; ++p) {
    const std::string expected = "COMM_FADE_0" + std::to_string(p);
    // Comparing with a std::string compares the characters, not the pointers.
    EXPECT_EQ(GetFadePatternName(p), expected);
    EXPECT_EQ(kCommDataTable[1 + p].type, static_cast<uint32_t>(1 + p));  // resources FA000..FA005
  }
  // Probes both edges of the valid range: one below the first pattern and the count itself, which
  // is one past the last.
  EXPECT_EQ(GetFadePatternName(-1), nullptr);
  EXPECT_EQ(GetFadePatternName(kFadePatternCount), nullptr);
}

// Only the first special slot has event image records; the others load nothing.
TEST(AssetTables, EventImagesStayInsideTheirTable) {
  const AssetTable first = GetEventImageTable(0);
  EXPECT_EQ(first.count, 3);
  // Compares addresses: the result is a view of kEventImageTable itself, not a copy.
  EXPECT_EQ(first.rows, kEventImageTable);
  for (int32_t index : {-1, 1, 2, 3, 1000}) {
    const AssetTable other = GetEventImageTable(index);
    // A count of 0 beside the null rows means a loop over the result runs zero times and never
    // touches the pointer.
    EXPECT_EQ(other.count, 0) << index;
    EXPECT_EQ(other.rows, nullptr) << index;
  }
  EXPECT_STREQ(GetEventImageTable(0).rows[2].name, "GM_EV_SKILL_MIRETH_02");
}

// Every boss's rows, one boss after another through the bank: its body (animation, then image), the
// images its moves launch, its speech bubble last but for Lurra's skipped padding.
TEST(AssetTables, EachBossHasItsBodyAndBubbleInBankOrder) {
  // Each first is the sum of the counts before it: 0, 3, 3 + 9 = 12, 12 + 8 = 20, 20 + 5 = 25.
  // Changing one boss's count therefore shifts the first of every boss after it.
  const struct {
    const char* body;
    const char* bubble;
    int32_t first, count;
  } bosses[kBossCount] = {{"GM_BOSS_TOVEL", "GM_BOSS_TALK_TOVEL_1", 0, 3},
                          {"GM_BOSS_PEMSAWING", "GM_BOSS_TALK_PEMSAWING_1", 3, 9},
                          {"GM_BOSS_LURRA_00", "GM_BOSS_TALK_LURRA_1", 12, 8},
                          {"GM_BOSS_ZELKO", "GM_BOSS_TALK_ZELKO_1", 20, 5},
                          {"GM_BOSS_ARDUN", "GM_BOSS_TALK_ARDUN_1", 25, 3}};
  for (int32_t b = 0; b < kBossCount; ++b) {
    const AssetTable t = GetBossImageTable(b);
    // Fatal, because the checks below index rows using this count.
    ASSERT_EQ(t.count, bosses[b].count) << b;
    EXPECT_EQ(GetBossImageFirstEntry(b), bosses[b].first) << b;
    EXPECT_EQ(t.rows, kBossImageTable + bosses[b].first) << b;
    EXPECT_EQ(t.rows[0].type, uint32_t(ASSET_ANIMATION)) << b;
    EXPECT_STREQ(t.rows[0].name, bosses[b].body);
    // Gathers every speech bubble name in the boss's rows, so the comparison with a one-element
    // list fails on a missing bubble as well as on an extra one.
    std::vector<std::string> bubbles;
    for (int32_t i = 0; i < t.count; ++i)
      if (std::string(t.rows[i].name).find("_TALK_") != std::string::npos) bubbles.push_back(t.rows[i].name);
    EXPECT_EQ(bubbles, std::vector<std::string>{bosses[b].bubble}) << b;
  }
  // The last boss must end exactly at the table's end: 25 + 3 = 28 rows, which is also 14 images +
  // 9 animations + 5 skips.
  EXPECT_EQ(GetBossImageFirstEntry(kBossCount - 1) + kBossImageCounts[kBossCount - 1], kBossImageRows);
  EXPECT_EQ(TypeCounts(kBossImageTable),
            (std::map<uint32_t, int>{{ASSET_IMAGE, 14}, {ASSET_ANIMATION, 9}, {ASSET_SKIP, 5}}));
  // Works in both directions: a skip row outside 15 to 19 fails, and so does a loadable row
  // inside. Lurra's eight rows are 12 to 19, so three load and five are padding.
  for (int32_t i = 0; i < kBossImageRows; ++i)
    EXPECT_EQ(kBossImageTable[i].type == ASSET_SKIP, i >= 15 && i < 20) << i << ": only Lurra's padding skips";
  // kBossCount is the first index past the last boss; like -1 and 1000 it must give an empty
  // table.
  for (int32_t index : {-1, kBossCount, 1000}) {
    EXPECT_EQ(GetBossImageTable(index).count, 0) << index;
    EXPECT_EQ(GetBossImageTable(index).rows, nullptr) << index;
  }
}

TEST(AssetTables, DerivedConstants) {
  EXPECT_EQ(kStageSelectMapPoint[0], 3846);
  EXPECT_EQ(kStageSelectMapPoint[1], 4368);
  EXPECT_FLOAT_EQ(kStageSelectMapOffset, -3744.0f);
  const float points[3][2] = {{-16, -54}, {-16, -32}, {32, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(kCapsulePoints[i][0], points[i][0]);
    EXPECT_FLOAT_EQ(kCapsulePoints[i][1], points[i][1]);
  }
  EXPECT_STREQ(GetHitGroupName(0), "ATCK");
  EXPECT_STREQ(GetHitGroupName(1), "DAMG");
  // Two groups have names, so index 2 is the first past them and gives null.
  EXPECT_EQ(GetHitGroupName(2), nullptr);
}

// Colour bytes become floats by dividing by 255: 0xC0 is 192, and 192 / 255 is about 0.753. The
// row keeps the raw byte as well, so colorBytes[0] and a must describe the same value.
TEST(AssetTables, NumberFontRowsConvertTheirColour) {
  const NumFontDesc& dim = kNumFontTable[8];
  EXPECT_EQ(dim.name, "COMM_NUM_00");
  EXPECT_FLOAT_EQ(dim.a, 0xC0 / 255.0f);
  EXPECT_FLOAT_EQ(dim.r, 1.0f);
  EXPECT_EQ(dim.colorBytes[0], 0xC0);
  EXPECT_EQ(dim.digitCount, 4);
  EXPECT_FLOAT_EQ(kNumFontTable[10].scaleX, 0.6f);
  EXPECT_EQ(kNumFontTable[4].glyphWidth, 8);
}
