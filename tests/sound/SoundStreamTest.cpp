// The music player on DirectSound (ALSA's null device under Wine): refill threads, loop seams, jingles
// and fades.
#include <gtest/gtest.h>

#include <cstring>

#include "NdxSoundStream.h"
#include "../support/ThreadCount.h"
#include "SoundFixtures.h"
#include "SoundTestWindow.h"

namespace {

const uint32_t kRampFrames = 33075;  // 1.5 s at 22050 Hz
const uint32_t kLoopStart = 9450;

// A bank-like file holding several pieces; each test registers them by offset and size.
struct Bank {
  std::string path;
  uint32_t rampOffset, rampSize;      // WAVE, mono 16-bit, each sample its own frame index
  uint32_t jingleOffset, jingleSize;  // WAVE, 1.2 s
  uint32_t shortOffset, shortSize;    // WAVE, 0.9 s: too short to stream
  uint32_t oggOffset, oggSize;        // Ogg Vorbis, stereo 1.3 s
};

const Bank& TestBank() {
  static Bank bank = [] {
    Bank b;
    Bytes file(16, 'B');
    auto add = [&](const Bytes& piece, uint32_t* offset, uint32_t* size) {
      *offset = uint32_t(file.size());
      *size = uint32_t(piece.size());
      file.insert(file.end(), piece.begin(), piece.end());
      file.insert(file.end(), 3, 'x');  // something that is not sound between entries
    };
    add(PcmWave(1, 22050, 16, IndexRamp(kRampFrames)), &b.rampOffset, &b.rampSize);
    add(PcmWave(1, 22050, 16, IndexRamp(26460)), &b.jingleOffset, &b.jingleSize);
    add(PcmWave(1, 22050, 16, IndexRamp(19845)), &b.shortOffset, &b.shortSize);
    add(EncodeOggTone(2, 22050, 1.3), &b.oggOffset, &b.oggSize);
    b.path = WriteTempFile("bgm_bank.bin", file);
    return b;
  }();
  return bank;
}

LONG VolumeOf(NdxsBufferBase* stream) {
  LONG v = 1;
  if (stream->GetBuffer() != nullptr) stream->GetBuffer()->GetVolume(&v);
  return v;
}

class SoundStream : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_player.Initialize(m_window.Get()));
    const Bank& b = TestBank();
    ASSERT_TRUE(m_player.Load("BGM_RAMP", nullptr, b.path.c_str(), 0, kLoopStart, b.rampOffset, b.rampSize));
    ASSERT_TRUE(m_player.Load("JG_CLEAR", nullptr, b.path.c_str(), 1, 0, b.jingleOffset, b.jingleSize));
    ASSERT_TRUE(m_player.Load("BGM_OGG", nullptr, b.path.c_str(), 0, kLoopStart, b.oggOffset, b.oggSize));
  }
  void TearDown() override { m_player.Release(); }

  SoundTestWindow m_window;
  NdxSoundStream m_player{22050, 16, 2};
};

TEST_F(SoundStream, Registering) {
  const Bank& b = TestBank();
  EXPECT_FALSE(m_player.Load("BGM_SHORT", nullptr, b.path.c_str(), 0, 0, b.shortOffset, b.shortSize));
  EXPECT_FALSE(m_player.Load("BGM_RAMP", nullptr, b.path.c_str(), 0, 0, b.jingleOffset, b.jingleSize));
  EXPECT_FALSE(m_player.Load("BGM_X", nullptr, (b.path + ".missing").c_str(), 0, 0, 0, 0));
  EXPECT_FALSE(m_player.Load("BGM_X", nullptr, b.path.c_str(), 0, 0, b.rampOffset + 1, b.rampSize));
  EXPECT_FALSE(m_player.Play("BGM_X", true, true, true, 0));
  EXPECT_FALSE(m_player.FadeOut("BGM_X", 30));
  EXPECT_TRUE(m_player.IsStopped("BGM_X", true));  // nothing to wait for
  EXPECT_TRUE(m_player.IsStopped(nullptr, true));
  EXPECT_TRUE(m_player.IsStopped("BGM_RAMP", true));
}

// Checks one buffer half against the loop sequence of the ramp: every frame follows the one before it,
// and the end of the data is followed by the loop position. Returns the seams it holds.
int CheckHalf(const uint8_t* half, uint32_t bytes) {
  int seams = 0;
  for (uint32_t i = 2; i < bytes; i += 2) {
    const uint16_t before = uint16_t(SampleAt(half + i - 2)), now = uint16_t(SampleAt(half + i));
    if (before == kRampFrames - 1) {
      EXPECT_EQ(now, kLoopStart) << "at byte " << i;
      ++seams;
    } else {
      EXPECT_EQ(now, uint16_t(before + 1)) << "at byte " << i;
    }
    if (::testing::Test::HasFailure()) return seams;
  }
  return seams;
}

TEST_F(SoundStream, LoopingMusicCrossesItsLoopPointWithoutAGap) {
  ASSERT_TRUE(m_player.Play("BGM_RAMP", true, true, true, THREAD_PRIORITY_ABOVE_NORMAL));
  NdxsBufferStreamBase* stream = m_player.Find("BGM_RAMP");
  IDirectSoundBuffer* buffer = stream->GetBuffer();
  // Playing again goes on unchanged: same buffer, no restart.
  EXPECT_TRUE(m_player.Play("BGM_RAMP", true, true, true, 0));
  EXPECT_EQ(stream->GetBuffer(), buffer);

  const uint32_t half = 22050;
  int seams = 0, checked = 0;
  Bytes copy(half);
  RunFramesUntil(4500, [&] {
    m_player.FrameMove();
    // The half under the play cursor is not being written; copy it and make sure the cursor stayed there.
    DWORD play = 0, status = 0;
    buffer->GetStatus(&status);
    if ((status & DSBSTATUS_PLAYING) == 0) return false;  // the thread has not filled and started it yet
    buffer->GetCurrentPosition(&play, nullptr);
    const uint32_t k = play < half ? 0 : 1;
    void* p1;
    void* p2;
    DWORD n1, n2;
    if (FAILED(buffer->Lock(k * half, half, &p1, &n1, &p2, &n2, 0))) return false;
    std::memcpy(copy.data(), p1, n1);
    buffer->Unlock(p1, n1, p2, n2);
    buffer->GetCurrentPosition(&play, nullptr);
    if ((play < half ? 0u : 1u) == k) {
      seams += CheckHalf(copy.data(), half);
      ++checked;
    }
    return HasFailure();
  });
  EXPECT_GT(checked, 20);
  EXPECT_GE(seams, 3) << "the loop point was crossed more than once";  // each seam is seen in several copies
  EXPECT_FALSE(m_player.IsStopped("BGM_RAMP", false));
}

// A piece started without looping is heard to the end of its data, then stops by itself: a jingle (loop
// position 0) and a piece with a loop position alike.
TEST_F(SoundStream, PieceWithoutLoopPlaysToItsEndThenStops) {
  struct Case {
    const char* name;
    uint64_t dataBytes;
  } cases[] = {{"JG_CLEAR", 52920}, {"BGM_RAMP", kRampFrames * 2}};
  for (const Case& c : cases) {
    ASSERT_TRUE(m_player.Play(c.name, true, false, true, 0));
    NdxsBufferStreamBase* stream = m_player.Find(c.name);
    // The null device plays faster than real time, so progress is measured by the play cursor.
    uint64_t played = 0;
    DWORD last = 0;
    bool fadedSeen = false;
    const int ms = RunFramesUntil(5000, [&] {
      m_player.FrameMove();
      DWORD play = 0;
      if (stream->GetBuffer() != nullptr) {  // until the stop releases it
        stream->GetBuffer()->GetCurrentPosition(&play, nullptr);
        played += play >= last ? play - last : play + 44100 - last;
        last = play;
      }
      fadedSeen = fadedSeen || m_player.IsStopped(c.name, false);
      return m_player.IsStopped(c.name, true);
    });
    EXPECT_GE(ms, 0) << c.name;
    EXPECT_GE(played, c.dataBytes) << c.name << ": the last data is heard before the stop";
    EXPECT_TRUE(fadedSeen) << c.name;
    EXPECT_EQ(stream->GetBuffer(), nullptr) << c.name;
  }
  // And a stopped piece plays again.
  EXPECT_TRUE(m_player.Play("JG_CLEAR", true, false, true, 0));
  EXPECT_FALSE(m_player.IsStopped("JG_CLEAR", true));
}

TEST_F(SoundStream, FadeOutFollowsTheCurveToSilence) {
  ASSERT_TRUE(m_player.Play("BGM_OGG", true, true, true, 0));
  NdxsBufferStreamBase* stream = m_player.Find("BGM_OGG");
  Sleep(200);
  ASSERT_TRUE(m_player.FadeOut("BGM_OGG", 1000));
  LONG atHalf = 0;
  const int faded = RunFramesUntil(3000, [&] {
    m_player.FrameMove();
    if (atHalf == 0 && stream->GetState() == NDXS_FADING && stream->GetVolume() < 0.95f) atHalf = VolumeOf(stream);
    return m_player.IsStopped("BGM_OGG", false);
  });
  EXPECT_GE(faded, 950);
  EXPECT_LT(atHalf, 0);
  EXPECT_FALSE(m_player.IsStopped("BGM_OGG", true));  // faded this frame; stopped at a later one
  EXPECT_GE(RunFramesUntil(2000, [&] {
              m_player.FrameMove();
              return m_player.IsStopped("BGM_OGG", true);
            }),
            0);
  EXPECT_EQ(stream->GetBuffer(), nullptr);  // thread joined, buffer released
}

TEST_F(SoundStream, PlayWhileFadingRestartsAtFullVolume) {
  ASSERT_TRUE(m_player.Play("BGM_RAMP", true, true, true, 0));
  m_player.FadeOut("BGM_RAMP", 5000);
  // Restarted once the fade has turned it down.
  EXPECT_GE(RunFramesUntil(2000, [&] {
              m_player.FrameMove();
              return VolumeOf(m_player.Find("BGM_RAMP")) < 0;
            }),
            0);
  EXPECT_EQ(m_player.Find("BGM_RAMP")->GetState(), NDXS_FADING);
  ASSERT_TRUE(m_player.Play("BGM_RAMP", true, true, true, 0));
  EXPECT_EQ(m_player.Find("BGM_RAMP")->GetState(), NDXS_PLAYING);
  EXPECT_EQ(VolumeOf(m_player.Find("BGM_RAMP")), 0);

  // FadeOut(0): faded on the next frame, stopped soon after.
  m_player.FadeOut("BGM_RAMP", 0);
  m_player.FrameMove();
  EXPECT_TRUE(m_player.IsStopped("BGM_RAMP", false));
  EXPECT_GE(RunFramesUntil(2000, [&] {
              m_player.FrameMove();
              return m_player.IsStopped("BGM_RAMP", true);
            }),
            0);
  m_player.FadeOut("BGM_RAMP", 100);  // on a stopped stream: nothing
  EXPECT_EQ(m_player.Find("BGM_RAMP")->GetState(), NDXS_STOPPED);
}

TEST_F(SoundStream, GroupLevels) {
  m_player.Play("BGM_RAMP", true, true, true, 0);
  m_player.Play("JG_CLEAR", true, true, true, 0);
  m_player.SetBgmVolume(0.5f);
  EXPECT_EQ(VolumeOf(m_player.Find("BGM_RAMP")), -5000);
  EXPECT_EQ(VolumeOf(m_player.Find("JG_CLEAR")), 0);
  m_player.SetJingleVolume(0.25f);
  EXPECT_EQ(VolumeOf(m_player.Find("JG_CLEAR")), -7500);
  EXPECT_EQ(VolumeOf(m_player.Find("BGM_RAMP")), -5000);
}

TEST_F(SoundStream, ReleaseWhilePlayingEndsEveryThread) {
  const int idle = CountOwnThreads();
  m_player.Play("BGM_RAMP", true, true, true, 0);
  m_player.Play("BGM_OGG", true, true, true, THREAD_PRIORITY_HIGHEST);
  m_player.Play("JG_CLEAR", true, false, true, 0);
  EXPECT_GE(RunFramesUntil(2000, [&] { return CountOwnThreads() > idle; }), 0)
      << "the pieces refill from threads of their own";
  m_player.Release();
  EXPECT_TRUE(ThreadsBackTo(idle));
  EXPECT_EQ(m_player.Find("BGM_RAMP"), nullptr);
  EXPECT_TRUE(m_player.IsStopped("BGM_RAMP", true));
}

TEST_F(SoundStream, FadeOutAllStopsEveryPlayingPiece) {
  m_player.Play("BGM_RAMP", true, true, true, 0);
  m_player.Play("BGM_OGG", true, true, true, 0);
  m_player.FadeOutAll(50);
  EXPECT_GE(RunFramesUntil(3000, [&] {
              m_player.FrameMove();
              return m_player.IsStopped("BGM_RAMP", true) && m_player.IsStopped("BGM_OGG", true);
            }),
            0);
  EXPECT_EQ(m_player.Find("JG_CLEAR")->GetState(), NDXS_STOPPED);  // a stopped piece ignores it
}

TEST(SoundStreamInit, WithoutADeviceEveryWaitEnds) {
  NdxSoundStream player(22050, 16, 2);
  EXPECT_FALSE(player.Initialize(nullptr));
  const Bank& b = TestBank();
  EXPECT_FALSE(player.Load("BGM_RAMP", nullptr, b.path.c_str(), 0, 0, b.rampOffset, b.rampSize));
  EXPECT_FALSE(player.Play("BGM_RAMP", true, true, true, 0));
  EXPECT_TRUE(player.IsStopped("BGM_RAMP", true));
}

}  // namespace
