// The banks in dist/<build>/plugins/Korvamo/GameData/, read the way the game's loaders read them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Bank/NBNCtrl.h"
#include "DistPath.h"
#include "Format/Anim/NAniCtrl.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "GraphicsBench.h"

namespace {
const std::string kGameData = DistPath("plugins/Korvamo/GameData/");

struct Unpacked {
  void* data = nullptr;
  uint32_t size = 0;
  ~Unpacked() { FreeNcmp(&data); }
};
}  // namespace

// Every entry of comm.nbn unpacks and registers: 15 names as an animation bank followed by the image set
// it animates, and 24 further image sets. Each animation's cells show frames its image set has.
TEST(GameData, CommonBankRegistersAnimationsAndImageSets) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  NAniCtrl animations;
  ASSERT_TRUE(animations.Initialize());
  NBNCtrl bank;
  ASSERT_TRUE(bank.Load(kGameData.c_str(), "comm.nbn", true));
  ASSERT_EQ(bank.GetCount(), 54);

  int paired = 0, images = 0;
  const NAniBankCtrlType* pending = nullptr;  // the animation bank waiting for its image set
  for (int32_t i = 0; i < bank.GetCount(); ++i) {
    NBNEntryData entry;
    ASSERT_TRUE(bank.GetEntry(&entry, i));
    Unpacked u;
    ASSERT_TRUE(DecodeNcmp(&u.data, &u.size, entry.data, entry.size)) << "entry " << i;
    const std::string name = "ENTRY_" + std::to_string(i);
    if (u.size >= 4 && std::memcmp(u.data, "NANI", 4) == 0) {
      ASSERT_EQ(pending, nullptr) << "two animation banks in a row at " << i;
      ASSERT_TRUE(animations.Load(1, name.c_str(), u.data, u.size)) << "entry " << i;
      pending = animations.Find(name.c_str());
      ASSERT_NE(pending, nullptr);
      EXPECT_GT(pending->AnimationCount(), 0) << "entry " << i;
      continue;
    }
    ASSERT_TRUE(bench.textures.LoadTexture(1, name.c_str(), static_cast<const uint8_t*>(u.data), u.size,
                                           D3DFMT_A8R8G8B8)) << "entry " << i;
    NdxgTexture* set = bench.textures.FindByName(name.c_str());
    ASSERT_NE(set, nullptr);
    if (pending != nullptr) {
      for (const NAniEntryType& cell : pending->cells) {
        EXPECT_LT(cell.imageIndex, set->GetFrameCount()) << "entry " << i;
      }
      ++paired;
      pending = nullptr;
    } else {
      ++images;
    }
  }
  EXPECT_EQ(pending, nullptr);
  EXPECT_EQ(paired, 15);
  EXPECT_EQ(images, 24);
}

// The other start-up banks hold the entry counts of their tables; every sound effect is one of the two
// kinds the sound-effect player tells apart, and every piece of music is Ogg Vorbis.
TEST(GameData, SoundAndStageBanksHoldTheirTables) {
  struct Expect {
    const char* file;
    int32_t count;
  };
  for (const Expect& e : {Expect{"se.nbn", 65}, Expect{"bgm.nbn", 14}, Expect{"stgif0.nbn", 45}}) {
    NBNCtrl bank;
    ASSERT_TRUE(bank.Load(kGameData.c_str(), e.file, true)) << e.file;
    EXPECT_EQ(bank.GetCount(), e.count) << e.file;
    for (int32_t i = 0; i < bank.GetCount() && std::strcmp(e.file, "stgif0.nbn") != 0; ++i) {
      NBNEntryData entry;
      ASSERT_TRUE(bank.GetEntry(&entry, i));
      ASSERT_GE(entry.size, 15u) << e.file << " entry " << i;
      const bool ogg = std::memcmp(entry.data, "OggS", 4) == 0;
      const bool wave = std::memcmp(entry.data + 8, "WAVEfmt", 7) == 0;
      EXPECT_TRUE(std::strcmp(e.file, "se.nbn") == 0 ? ogg || wave : ogg) << e.file << " entry " << i;
    }
  }
}

// The game-start and game-over scenes each show one full-screen picture.
TEST(GameData, SceneBackdropsAreFullScreenImageSets) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  for (const char* file : {"gs.nbn", "go.nbn"}) {
    NBNCtrl bank;
    ASSERT_TRUE(bank.Load(kGameData.c_str(), file, true)) << file;
    ASSERT_EQ(bank.GetCount(), 1) << file;
    NBNEntryData entry;
    ASSERT_TRUE(bank.GetEntry(&entry, 0));
    Unpacked u;
    ASSERT_TRUE(DecodeNcmp(&u.data, &u.size, entry.data, entry.size)) << file;
    ASSERT_TRUE(bench.textures.LoadTexture(1, file, static_cast<const uint8_t*>(u.data), u.size, D3DFMT_A8R8G8B8))
        << file;
    NdxgTexture* set = bench.textures.FindByName(file);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetFrameCount(), 1) << file;
    EXPECT_EQ(set->GetTData(0)->width, 640.0f) << file;
    EXPECT_EQ(set->GetTData(0)->height, 480.0f) << file;
  }
}
