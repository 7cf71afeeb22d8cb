// Volume, frequency, fade and the frame arithmetic of streams.
#include <gtest/gtest.h>

#include "NdxsSoundMath.h"

namespace {

TEST(SoundMath, VolumeFormula) {
  struct Case {
    float volume, group;
    int32_t expected;
  } cases[] = {{1.0f, 1.0f, 0},       {1.0f, 0.5f, -5000},    {0.25f, 1.0f, -7500},
               {1.0f, 0.333333f, -6667}, {0.0f, 1.0f, -10000}, {0.5f, 0.5f, -7500}};
  for (const Case& c : cases) EXPECT_EQ(NdxsVolumeToDirectSound(c.volume, c.group, 1.0f), c.expected) << c.volume << " " << c.group;
  // Above 1 the value is positive, which DirectSound refuses (the previous volume stays).
  EXPECT_GT(NdxsVolumeToDirectSound(1.5f, 1.0f, 1.0f), 0);
  EXPECT_GT(NdxsVolumeToDirectSound(1e30f, 1.0f, 1.0f), 0);
}

TEST(SoundMath, FrequencyRatio) {
  struct Case {
    float ratio;
    uint32_t base, expected;
  } cases[] = {
      {1.0f, 22050, 0},         {1.000005f, 22050, 0},   // the buffer's own rate
      {1.5f, 22050, 33075},     {0.5f, 44100, 22050},
      {20.0f, 22050, 100000},   // clamped to the device maximum
      {0.0001f, 22050, 100},    // and to its minimum
  };
  for (const Case& c : cases) EXPECT_EQ(NdxsFrequencyForRatio(c.ratio, c.base, 100, 100000), c.expected) << c.ratio;
}

TEST(SoundMath, FadeCurve) {
  struct Case {
    float t, level;
  } cases[] = {{0.0f, 1.0f}, {0.25f, 0.993f}, {0.5f, 0.896f}, {0.75f, 0.566f}, {1.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(NdxsFadeLevel(c.t, 1.0f), c.level, 0.002f) << c.t;
  EXPECT_NEAR(NdxsFadeLevel(0.5f, 0.5f), 0.448f, 0.002f);  // scales from the level the fade began at
}

TEST(SoundMath, WaveLoopPositionsAreWholeFrames) {
  auto format = [](uint16_t channels, uint32_t rate) {
    NdxsPcmFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = 16;
    f.blockAlign = uint16_t(channels * 2);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
  };
  struct Case {
    NdxsPcmFormat f;
    uint32_t loopStart, bytes;
  } cases[] = {
      {format(2, 44100), 1000, 8000},  // loop positions count frames at 22050 Hz
      {format(1, 22050), 9450, 18900},
      {format(2, 11025), 1000, 2000},
      {format(2, 11025), 1001, 2000},  // half a frame would swap the channels after the seam
      {format(1, 11025), 3, 2},
      {format(2, 32000), 1000, 0},     // other rates loop to the start
      {format(2, 44100), 0, 0},
      {format(2, 44100), 0x40000000u, 0},  // beyond any data: to the start rather than a wrapped offset
  };
  for (const Case& c : cases) {
    const uint32_t bytes = NdxsWaveLoopBytes(c.f, c.loopStart);
    EXPECT_EQ(bytes, c.bytes) << c.f.samplesPerSec << " " << c.loopStart;
    EXPECT_EQ(bytes % c.f.blockAlign, 0u);
  }
}

TEST(SoundMath, StreamHalvesAreWholeFrames) {
  struct Case {
    uint32_t rate;
    uint16_t align;
    uint32_t half;
  } cases[] = {{22050, 4, 44100}, {22050, 2, 22050}, {11025, 2, 11024}, {11025, 4, 22048}, {44100, 4, 88200},
               {8000, 1, 4000}, {11025, 1, 5512}};
  for (const Case& c : cases) {
    const uint32_t half = NdxsStreamHalfBytes(c.rate * c.align, c.align, 1);
    EXPECT_EQ(half, c.half) << c.rate << " " << c.align;
    EXPECT_EQ(half % c.align, 0u);
  }
}

}  // namespace
