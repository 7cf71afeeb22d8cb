// The sound-effect player on DirectSound (ALSA's null device under Wine).
#include <gtest/gtest.h>

#include <cmath>

#include "NdxSoundMemory.h"
#include "SoundFixtures.h"
#include "SoundTestWindow.h"

namespace {

// `seconds` of a mono 16-bit tone at 22050 Hz.
Bytes ToneWave(double seconds, uint16_t channels = 1) {
  Bytes pcm;
  // The fraction is cut off: 0.1 s gives 2205 frames, which is 4410 bytes of mono PCM.
  const uint32_t frames = uint32_t(seconds * 22050);
  for (uint32_t i = 0; i < frames; ++i) {
    // A step of 0.1 radian per frame is about 351 Hz at 22050 Hz. The peak of 8000 stays well
    // inside 16 bits, so the cast cannot overflow.
    const int16_t s = int16_t(8000 * std::sin(i * 0.1));
    for (uint16_t c = 0; c < channels; ++c) {
      pcm.push_back(uint8_t(s));
      // Low byte first, as WAVE stores it. Going through uint16_t makes the shift work on the bit
      // pattern of a negative sample.
      pcm.push_back(uint8_t(uint16_t(s) >> 8));
    }
  }
  return PcmWave(channels, 22050, 16, pcm);
}

// A null buffer counts as not playing, so an EXPECT_FALSE on this also passes when the sound does
// not exist.
bool IsPlaying(NdxsBufferBase* buffer) { return buffer != nullptr && (buffer->GetStatus() & DSBSTATUS_PLAYING) != 0; }

LONG VolumeOf(NdxsBufferBase* buffer) {
  // DirectSound volumes run from -10000 to 0, so a 1 that comes back means GetVolume wrote
  // nothing.
  LONG v = 1;
  buffer->GetBuffer()->GetVolume(&v);
  return v;
}

class SoundMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_player.Initialize(m_window.Get()));
    m_long = ToneWave(2.0);
    ASSERT_TRUE(m_player.Load("SE_LONG", m_long.data(), uint32_t(m_long.size())));
  }
  void TearDown() override { m_player.Release(); }

  // Makes a voice in group 7, the group that the release test relies on, with minimum distance 0.
  // The position is deferred until the next FrameMove, so tests that depend on it call that first.
  NMEMSNDID Instance(const char* name, float x) {
    NMEMSNDID id;
    m_player.CreateInstance(&id, 7, name, 0.0f);
    const D3DXVECTOR3 at(x, 0.0f, 0.0f);
    m_player.SetInstancePosition(id, &at);
    return id;
  }

  // Declared before the player so that it is destroyed after it: the window handle given to
  // Initialize outlives its user.
  SoundTestWindow m_window;
  NdxSoundMemory m_player{22050, 16};
  Bytes m_long;
};

TEST(SoundMemoryInit, NullWindowFailsAndLeavesThePlayerReleased) {
  NdxSoundMemory player(22050, 16);
  EXPECT_FALSE(player.Initialize(nullptr));
  const Bytes wave = ToneWave(0.1);
  EXPECT_FALSE(player.Load("SE", wave.data(), uint32_t(wave.size())));
  // Starts at a value other than -1, so the failure result cannot be a leftover. CreateInstance
  // has to return a usable pointer even when it fails, because the result is dereferenced at once.
  NMEMSNDID id = 5;
  EXPECT_EQ(*player.CreateInstance(&id, 1, "SE", 0.0f), -1);
}

TEST_F(SoundMemory, LoadsWaveAndOggAndPlaysByName) {
  const Bytes ogg = EncodeOggTone(1, 22050, 0.5);
  ASSERT_TRUE(m_player.Load("SE_OGG", ogg.data(), uint32_t(ogg.size())));
  EXPECT_TRUE(m_player.Play("SE_OGG", true, false, 1.0f));
  EXPECT_TRUE(IsPlaying(m_player.Find("SE_OGG")));

  // A second load under a taken name fails and the first sound stays.
  const Bytes other = ToneWave(0.1);
  EXPECT_FALSE(m_player.Load("SE_LONG", other.data(), uint32_t(other.size())));
  EXPECT_TRUE(m_player.Play("SE_LONG", true, false, 1.0f));
  EXPECT_TRUE(IsPlaying(m_player.Find("SE_LONG")));

  EXPECT_FALSE(m_player.Play("SE_NONE", true, false, 1.0f));
  EXPECT_FALSE(m_player.Play(nullptr, true, false, 1.0f));
  EXPECT_TRUE(m_player.StopAll());
  EXPECT_FALSE(IsPlaying(m_player.Find("SE_LONG")));
  // Remove reports success for an unknown name too, so its result alone proves nothing; the Find
  // after the next call does.
  EXPECT_TRUE(m_player.Remove("SE_NEVER_LOADED"));
  EXPECT_TRUE(m_player.Remove("SE_OGG"));
  EXPECT_EQ(m_player.Find("SE_OGG"), nullptr);
}

TEST_F(SoundMemory, RejectedImagesLeaveNothingRegistered) {
  // Stereo WAVE passes the chunk parser, so this refusal comes from Load: the effects must be
  // mono, as DirectSound requires of 3D buffers.
  const Bytes stereoWave = ToneWave(0.1, 2);
  const Bytes stereoOgg = EncodeOggTone(2, 22050, 0.3);
  Bytes truncated = ToneWave(0.1);
  // 4454 bytes become 2227: the 44-byte header survives, but "data" still claims 4410 bytes and
  // runs past the end.
  truncated.resize(truncated.size() / 2);
  // Long enough for format detection to look at, but it matches neither "OggS" nor "RIFF".
  const Bytes junk(64, 0x41);
  for (const Bytes* image : std::vector<const Bytes*>{&stereoWave, &stereoOgg, &truncated, &junk}) {
    EXPECT_FALSE(m_player.Load("SE_BAD", image->data(), uint32_t(image->size())));
    EXPECT_EQ(m_player.Find("SE_BAD"), nullptr);
  }
}

TEST_F(SoundMemory, VolumeAndFrequency) {
  NMEMSNDID id = Instance("SE_LONG", 0.0f);
  ASSERT_GE(id, 0);
  // The listener on the voice, so that the buffer volume read back holds no distance attenuation.
  const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
  m_player.SetListenerPosition(&origin);
  m_player.FrameMove();
  m_player.Play("SE_LONG", true, false, 1.0f);
  m_player.PlayInstance(id, true, false, 1.0f);
  // Changes voices that already play, without another Play: (1.0 x 0.5 - 1) x 10000 = -5000.
  m_player.SetVolume(0.5f);
  EXPECT_EQ(VolumeOf(m_player.Find("SE_LONG")), -5000);
  EXPECT_EQ(VolumeOf(m_player.GetInstanceBuffer(id)), -5000);

  // Stop silences the buffer; the next Play is at full buffer volume again (x the group level).
  m_player.StopAll();
  m_player.Play("SE_LONG", true, false, 1.0f);
  EXPECT_EQ(VolumeOf(m_player.Find("SE_LONG")), -5000);
  m_player.SetVolume(1.0f);
  EXPECT_EQ(VolumeOf(m_player.Find("SE_LONG")), 0);

  DWORD rate = 0;
  EXPECT_TRUE(m_player.SetFrequencyRatio("SE_LONG", 1.5f));
  m_player.Find("SE_LONG")->GetBuffer()->GetFrequency(&rate);
  EXPECT_EQ(rate, 33075u);
  // A ratio this close to 1 maps to frequency 0, which DirectSound takes as the buffer's original
  // rate.
  EXPECT_TRUE(m_player.SetInstanceFrequencyRatio(id, 1.000005f));
  m_player.GetInstanceBuffer(id)->GetBuffer()->GetFrequency(&rate);
  EXPECT_EQ(rate, 22050u);
  EXPECT_FALSE(m_player.SetFrequencyRatio("SE_NONE", 1.5f));
}

TEST_F(SoundMemory, InstancesAre3DCopiesWithDeferredSettings) {
  NMEMSNDID id = Instance("SE_LONG", 0.0f);
  ASSERT_GE(id, 0);
  IDirectSound3DBuffer* b3d = m_player.GetInstanceBuffer(id)->GetBuffer3D();
  ASSERT_NE(b3d, nullptr);
  const D3DXVECTOR3 at(12.0f, 34.0f, 56.0f);
  EXPECT_TRUE(m_player.SetInstancePosition(id, &at));
  m_player.FrameMove();  // commits
  D3DVECTOR p = {};
  b3d->GetPosition(&p);
  EXPECT_EQ(p.x, 12.0f);
  EXPECT_EQ(p.z, 56.0f);
  D3DVALUE minD = 0, maxD = 0;
  b3d->GetMinDistance(&minD);
  b3d->GetMaxDistance(&maxD);
  EXPECT_EQ(minD, 1.0f);  // minDistance 0 still makes a 3D voice
  EXPECT_EQ(maxD, 1000000000.0f);

  NMEMSNDID none = 0;
  EXPECT_EQ(*m_player.CreateInstance(&none, 1, "SE_NONE", 1.0f), -1);
  EXPECT_TRUE(m_player.SetListenerPosition(&at));
  // Rolloff 50 and distance factor -1 both lie outside DirectSound's ranges (0 to 10, and above
  // 0), yet the player still returns true.
  EXPECT_TRUE(m_player.SetRolloffFactor(50.0f));
  EXPECT_TRUE(m_player.SetDistanceFactor(-1.0f));
}

TEST_F(SoundMemory, SameNameRuleStopsTheOlderNearbyVoice) {
  struct Case {
    float a, b;
    bool aPlays;
  } cases[] = {{0.0f, 99.0f, false}, {0.0f, 100.0f, true}};
  for (const Case& c : cases) {
    NMEMSNDID a = Instance("SE_LONG", c.a), b = Instance("SE_LONG", c.b);
    m_player.FrameMove();
    EXPECT_TRUE(m_player.PlayInstance(a, true, true, 1.0f));
    EXPECT_TRUE(m_player.PlayInstance(b, true, true, 1.0f));
    EXPECT_EQ(IsPlaying(m_player.GetInstanceBuffer(a)), c.aPlays) << c.b;
    EXPECT_TRUE(IsPlaying(m_player.GetInstanceBuffer(b)));
    m_player.ReleaseAllInstances();
  }
  // A and B 150 apart both play; C between them stops only A, the older one, then B stays with C.
  NMEMSNDID a = Instance("SE_LONG", 0.0f), b = Instance("SE_LONG", 150.0f), c = Instance("SE_LONG", 75.0f);
  m_player.FrameMove();
  m_player.PlayInstance(a, true, true, 1.0f);
  m_player.PlayInstance(b, true, true, 1.0f);
  EXPECT_TRUE(IsPlaying(m_player.GetInstanceBuffer(a)));
  m_player.PlayInstance(c, true, true, 1.0f);
  EXPECT_FALSE(IsPlaying(m_player.GetInstanceBuffer(a)));
  EXPECT_TRUE(IsPlaying(m_player.GetInstanceBuffer(b)));
  EXPECT_TRUE(IsPlaying(m_player.GetInstanceBuffer(c)));
  // Playing C again is already tracked: nothing more stops.
  m_player.PlayInstance(c, false, true, 1.0f);
  EXPECT_TRUE(IsPlaying(m_player.GetInstanceBuffer(b)));
}

TEST_F(SoundMemory, InstanceIdsAndLazyRelease) {
  // Ids outside the slot range are ignored and report success, unlike a freed slot inside the
  // range, which reports false further down.
  EXPECT_TRUE(m_player.PlayInstance(-1, true, false, 1.0f));
  EXPECT_TRUE(m_player.PlayInstance(99, true, false, 1.0f));
  NMEMSNDID ids[6];
  for (int i = 0; i < 6; ++i) {
    ids[i] = Instance("SE_LONG", float(i * 1000));
    EXPECT_EQ(ids[i], i);
  }
  // Copies, because ReleaseInstance overwrites the id it is given with -1.
  NMEMSNDID five = ids[5], three = ids[3];
  EXPECT_TRUE(m_player.ReleaseInstance(&five));
  EXPECT_EQ(five, -1);
  EXPECT_TRUE(m_player.ReleaseInstance(&three));
  NMEMSNDID outside = 42;
  EXPECT_FALSE(m_player.ReleaseInstance(&outside));
  // ReleaseInstance only marks a voice; the slot is freed here, once the voice is not playing.
  m_player.FrameMove();
  EXPECT_FALSE(m_player.PlayInstance(5, true, false, 1.0f));  // freed slot
  // 5 was released before 3, so handing out the lowest or the latest freed id first would fail
  // here.
  EXPECT_EQ(Instance("SE_LONG", 0.0f), 5);  // freed ids come back oldest first
  EXPECT_EQ(Instance("SE_LONG", 0.0f), 3);

  // A looping voice stays allocated after its release until something stops it.
  m_player.PlayInstance(ids[0], true, true, 1.0f);
  NMEMSNDID zero = ids[0];
  m_player.ReleaseInstance(&zero);
  m_player.FrameMove();
  EXPECT_NE(m_player.GetInstanceBuffer(ids[0]), nullptr);
  m_player.StopInstance(ids[0]);
  m_player.FrameMove();
  EXPECT_EQ(m_player.GetInstanceBuffer(ids[0]), nullptr);

  m_player.ReleaseInstancesOfGroup(12345);  // no instance of that group
  m_player.FrameMove();
  EXPECT_NE(m_player.GetInstanceBuffer(ids[1]), nullptr);
  m_player.ReleaseInstancesOfGroup(7);
  m_player.FrameMove();
  EXPECT_EQ(m_player.GetInstanceBuffer(ids[1]), nullptr);
}

TEST_F(SoundMemory, ReleasedOneShotIsFreedAfterItEnds) {
  const Bytes shortWave = ToneWave(0.1);
  ASSERT_TRUE(m_player.Load("SE_SHORT", shortWave.data(), uint32_t(shortWave.size())));
  NMEMSNDID id = Instance("SE_SHORT", 0.0f);
  // ReleaseInstance sets id to -1, so the slot has to be watched through a copy.
  const NMEMSNDID kept = id;
  m_player.PlayInstance(id, true, false, 1.0f);
  m_player.ReleaseInstance(&id);
  EXPECT_GE(RunFramesUntil(3000, [&] {
              // The freeing happens inside FrameMove, so without this call the wait would run to
              // its 3000 ms limit even though the 0.1 s sound had ended.
              m_player.FrameMove();
              return m_player.GetInstanceBuffer(kept) == nullptr;
            }),
            0);
}

}  // namespace
