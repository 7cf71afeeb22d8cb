// The sample data's "se.nbn" and "bgm.nbn" through both players: effects loaded from bank entries in memory,
// music registered as byte ranges of the bank file.
#include <gtest/gtest.h>

#include <string>

#include "Bank/NBNCtrl.h"
#include "DistPath.h"
#include "NdxSoundMemory.h"
#include "NdxSoundStream.h"
#include "SoundTestWindow.h"

namespace {

const int32_t kMainMusic = 3;     // looping music with loop position 9450
const uint32_t kMainLoopStart = 9450;
const int32_t kGameStartJingle = 9;

TEST(SampleBanks, EveryEffectLoadsAndPlaysByNameAndAsAnInstance) {
  SoundTestWindow window;
  NdxSoundMemory effects(22050, 16);
  ASSERT_TRUE(effects.Initialize(window.Get()));
  NBNCtrl bank;
  ASSERT_TRUE(bank.Load(DistPath("plugins/Korvamo/GameData/").c_str(), "se.nbn", true));
  ASSERT_GT(bank.GetCount(), 0);
  for (int32_t i = 0; i < bank.GetCount(); ++i) {
    NBNEntryData entry;
    ASSERT_TRUE(bank.GetEntry(&entry, i));
    const std::string name = "SE_" + std::to_string(i);
    EXPECT_TRUE(effects.Load(name.c_str(), entry.data, entry.size)) << i;
  }
  EXPECT_TRUE(effects.Play("SE_5", true, false, 1.0f));
  NMEMSNDID id;
  effects.CreateInstance(&id, 9, "SE_14", 0.0f);
  ASSERT_GE(id, 0);
  const D3DXVECTOR3 at(40.0f, 0.0f, 0.0f);
  EXPECT_TRUE(effects.SetInstancePosition(id, &at));
  effects.FrameMove();
  EXPECT_TRUE(effects.PlayInstance(id, true, false, 1.0f));
  effects.ReleaseInstance(&id);
  effects.Release();
}

TEST(SampleBanks, MusicLoopsAndJingleEnds) {
  SoundTestWindow window;
  NdxSoundStream music(22050, 16, 2);
  ASSERT_TRUE(music.Initialize(window.Get()));
  const std::string folder = DistPath("plugins/Korvamo/GameData/");
  NBNCtrl bank;
  ASSERT_TRUE(bank.Load(folder.c_str(), "bgm.nbn", false));
  for (int32_t i : {kMainMusic, kGameStartJingle}) {
    NBNEntryRange range;
    ASSERT_TRUE(bank.GetEntryRange(&range, i));
    const bool jingle = i == kGameStartJingle;
    EXPECT_TRUE(music.Load(jingle ? "JIN" : "BGM", folder.c_str(), "bgm.nbn", jingle ? 1 : 0,
                           jingle ? 0 : kMainLoopStart, range.offset, range.size));
  }
  ASSERT_TRUE(music.Play("BGM", true, true, true, 0));
  ASSERT_TRUE(music.Play("JIN", true, false, true, 0));
  // The jingle ends by itself while the music plays on (the null device plays faster than real time).
  EXPECT_GE(RunFramesUntil(20000, [&] {
              music.FrameMove();
              return music.IsStopped("JIN", true);
            }),
            0);
  EXPECT_FALSE(music.IsStopped("BGM", false));
  music.FadeOut("BGM", 100);
  EXPECT_GE(RunFramesUntil(3000, [&] {
              music.FrameMove();
              return music.IsStopped("BGM", true);
            }),
            0);
  music.Release();
}

}  // namespace
