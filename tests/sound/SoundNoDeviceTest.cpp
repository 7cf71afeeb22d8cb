// Without any sound device (the test runs with no ALSA configuration) the players fail to initialise
// cleanly, and every wait on a sound ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "NdxSoundMemory.h"
#include "NdxSoundStream.h"
#include "SoundFixtures.h"
#include "SoundTestWindow.h"

namespace {

TEST(NoSoundDevice, PlayersFailCleanlyAndWaitsEnd) {
  ASSERT_EQ(std::getenv("ALSA_CONFIG_PATH"), nullptr) << "run through tests/sound/run-without-sound-device";
  SoundTestWindow window;
  NdxSoundMemory effects(22050, 16);
  EXPECT_FALSE(effects.Initialize(window.Get()));
  const Bytes wave = PcmWave(1, 22050, 16, IndexRamp(2000));
  EXPECT_FALSE(effects.Load("SE_JUMP", wave.data(), uint32_t(wave.size())));
  EXPECT_FALSE(effects.Play("SE_JUMP", true, false, 1.0f));
  NMEMSNDID id = 0;
  EXPECT_EQ(*effects.CreateInstance(&id, 1, "SE_JUMP", 0.0f), -1);
  effects.FrameMove();

  NdxSoundStream music(22050, 16, 2);
  EXPECT_FALSE(music.Initialize(window.Get()));
  const std::string path = WriteTempFile("nodevice.wav", PcmWave(1, 22050, 16, IndexRamp(30000)));
  EXPECT_FALSE(music.Load("BGM_TITLE", nullptr, path.c_str(), 0, 0, 0, 0));
  EXPECT_FALSE(music.Play("BGM_TITLE", true, true, true, 0));
  // What a scene does to wait for the end of a jingle: the wait must end.
  EXPECT_GE(RunFramesUntil(1000, [&] {
              music.FrameMove();
              return music.IsStopped("BGM_TITLE", true);
            }),
            0);
  music.Release();
}

}  // namespace
