// The module-wide services, the sprite view test and the sound shortcuts on the real players (ALSA's null
// device under Wine).
#include <gtest/gtest.h>

#include "DirectX/Graphics/NdxgSprite.h"
#include "GameServices.h"
#include "GameSound.h"
#include "GameSprite.h"
#include "NdxSoundStream.h"
#include "SoundFixtures.h"
#include "SoundTestWindow.h"

namespace {

TEST(GameServices, EachGetterAnswersItsSlotOfTheBlock) {
  char objects[kGameServiceCount];
  const void* block[kGameServiceCount];
  for (int i = 0; i < kGameServiceCount; ++i) block[i] = &objects[i];
  SetGameServices(block);
  EXPECT_EQ(static_cast<void*>(GetWorldSpriteCtrl()), &objects[0]);
  EXPECT_EQ(static_cast<void*>(GetScreenSpriteCtrl()), &objects[1]);
  EXPECT_EQ(static_cast<void*>(GetTextureCtrl()), &objects[2]);
  EXPECT_EQ(static_cast<void*>(GetSoundMemory()), &objects[3]);
  EXPECT_EQ(static_cast<void*>(GetAniCtrl()), &objects[4]);
  EXPECT_EQ(static_cast<void*>(GetRandom()), &objects[5]);
  const void* none[kGameServiceCount] = {};
  SetGameServices(none);
  EXPECT_EQ(GetRandom(), nullptr);
}

// The rectangle (position - origin, source size) against the 640 x 416 play area widened by the margin.
TEST(GameSprite, InViewWhenItsRectangleMeetsThePlayArea) {
  const struct {
    float x, y, originX, originY;
    LONG width, height;
    float margin;
    bool inView;
  } cases[] = {
      {100, 100, 0, 0, 32, 32, 0, true},
      {-32, 100, 0, 0, 32, 32, 0, true},      // right edge touches x = 0
      {-32.5f, 100, 0, 0, 32, 32, 0, false},
      {640, 100, 0, 0, 32, 32, 0, true},      // left edge touches x = 640
      {640.5f, 100, 0, 0, 32, 32, 0, false},
      {100, 416, 0, 0, 32, 32, 0, true},      // bottom edge at the top of the play area
      {100, 417, 0, 0, 32, 32, 0, false},     // in the rows above the play area
      {100, -64, 0, 0, 32, 64, 0, true},
      {100, -64.5f, 0, 0, 32, 64, 0, false},
      {700, 100, 64, 0, 32, 32, 0, true},     // the origin moves the rectangle back into view
      {-200, 100, 0, 0, 32, 32, 128, false},
      {-160, 100, 0, 0, 32, 32, 128, true},
      {768, 544, 0, 0, 32, 32, 128, true},
      {768.5f, 100, 0, 0, 32, 32, 128, false},
      {300, 200, 0, 0, 0, 0, 0, true},        // an empty source rectangle is a point
  };
  for (const auto& c : cases) {
    NdxgS1Type sprite;
    sprite.x = c.x;
    sprite.y = c.y;
    sprite.originX = c.originX;
    sprite.originY = c.originY;
    sprite.sourceRect = RECT{10, 20, 10 + c.width, 20 + c.height};
    sprite.scaleX = sprite.scaleY = 4.0f;  // scale and angle play no part
    sprite.angle = 1.0f;
    EXPECT_EQ(IsSpriteInView(&sprite, c.margin), c.inView) << c.x << "," << c.y << " margin " << c.margin;
  }
}

// Without a player nothing plays, and the log still sees every request, as the scene tests without a sound
// device rely on.
TEST(GameSound, NullPlayersDoNothingButTheLogSeesEveryRequest) {
  std::vector<GameSoundRequest> log;
  SetGameSoundLog(&log);
  SetGameSoundLogFrame(7);
  PlayStream(nullptr, "BGM", true);
  FadeOutStream(nullptr, "BGM", -1);
  PlaySe(nullptr, "SE", 1.5f);
  PlaySeVoice(nullptr, 3, 1.5f);
  SetGameSoundLog(nullptr);
  PlaySe(nullptr, "SE", 1.0f);
  const struct {
    GameSoundRequest::Kind kind;
    const char* name;
    NMEMSNDID voice;
  } expected[] = {{GameSoundRequest::MUSIC, "BGM", -1},
                  {GameSoundRequest::MUSIC_FADE, "BGM", -1},
                  {GameSoundRequest::EFFECT, "SE", -1},
                  {GameSoundRequest::VOICE, "", 3}};
  ASSERT_EQ(log.size(), 4u);
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].kind, expected[i].kind) << i;
    EXPECT_EQ(log[i].name, expected[i].name) << i;
    EXPECT_EQ(log[i].voice, expected[i].voice) << i;
    EXPECT_EQ(log[i].frame, 7) << i;
  }
}

bool IsPlaying(NdxsBufferBase* buffer) {
  return buffer != nullptr && (buffer->GetStatus() & DSBSTATUS_PLAYING) != 0;
}

TEST(GameSound, EffectsRestartAtTheirOwnSpeedThenTakeThePitch) {
  SoundTestWindow window;
  NdxSoundMemory player(22050, 16);
  ASSERT_TRUE(player.Initialize(window.Get()));
  const Bytes wave = PcmWave(1, 22050, 16, IndexRamp(22050));
  ASSERT_TRUE(player.Load("SE_A", wave.data(), uint32_t(wave.size())));
  NdxsBufferMemoryBase* sound = player.Find("SE_A");

  PlaySe(&player, "SE_A", 1.5f);
  EXPECT_TRUE(IsPlaying(sound));
  EXPECT_FLOAT_EQ(sound->GetFrequencyRatio(), 1.5f);
  PlaySe(&player, "SE_A", 1.0f);
  EXPECT_FLOAT_EQ(sound->GetFrequencyRatio(), 1.0f);
  PlaySe(&player, "SE_NONE", 0.5f);  // not loaded: nothing

  NMEMSNDID voice = -1;
  player.CreateInstance(&voice, 3, "SE_A", 350.0f);
  ASSERT_GE(voice, 0);
  NdxsBufferMemoryBase* copy = player.GetInstanceBuffer(voice);
  PlaySeVoice(&player, voice, 0.75f);
  EXPECT_TRUE(IsPlaying(copy));
  EXPECT_FLOAT_EQ(copy->GetFrequencyRatio(), 0.75f);
  PlaySeVoice(&player, voice, 1.0f);
  EXPECT_FLOAT_EQ(copy->GetFrequencyRatio(), 1.0f);
  PlaySeVoice(&player, -1, 0.5f);  // no voice: nothing
  player.Release();
}

TEST(GameSound, StreamsStartAndFadeOverThirtyMillisecondsForANegativeLength) {
  SoundTestWindow window;
  NdxSoundStream player(22050, 16, 2);
  ASSERT_TRUE(player.Initialize(window.Get()));
  const std::string path = WriteTempFile("stage_bgm.bin", PcmWave(1, 22050, 16, IndexRamp(33075)));
  ASSERT_TRUE(player.Load("BGM_A", nullptr, path.c_str(), 0, 0, 0, 0));

  PlayStream(&player, "BGM_A", true);
  NdxsBufferStreamBase* stream = player.Find("BGM_A");
  EXPECT_EQ(stream->GetState(), NDXS_PLAYING);
  IDirectSoundBuffer* buffer = stream->GetBuffer();
  PlayStream(&player, "BGM_A", true);  // already playing: goes on
  EXPECT_EQ(stream->GetBuffer(), buffer);

  const DWORD start = timeGetTime();
  FadeOutStream(&player, "BGM_A", -1);
  EXPECT_EQ(stream->GetState(), NDXS_FADING);
  DWORD fadedAt = 0;
  EXPECT_GE(RunFramesUntil(2000, [&] {
              player.FrameMove();
              if (fadedAt == 0 && player.IsStopped("BGM_A", false)) fadedAt = timeGetTime();
              return fadedAt != 0;
            }),
            0);
  EXPECT_GE(fadedAt - start, 30u);
  player.Release();
}

}  // namespace
