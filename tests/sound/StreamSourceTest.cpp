// Stream sources: reading a byte range of a file, decoding halves, and the loop seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "NdxsOggDecode.h"
#include "NdxsStreamSource.h"
#include "SoundFixtures.h"

namespace {

// A bank-like file: `before` filler bytes, the piece, then filler that must never be read.
std::string PieceInFile(const std::string& name, const Bytes& piece, uint32_t before) {
  Bytes file(before, 0xEE);
  file.insert(file.end(), piece.begin(), piece.end());
  file.insert(file.end(), 4000, 0xEE);
  return WriteTempFile(name, file);
}

// The frame sequence a looping piece of `frames` frames plays: start to end, then loopFrame to end, ...
std::vector<uint32_t> LoopSequence(uint32_t frames, uint32_t loopFrame, size_t count) {
  std::vector<uint32_t> seq;
  uint32_t f = 0;
  while (seq.size() < count) {
    seq.push_back(f);
    f = f + 1 == frames ? loopFrame : f + 1;
  }
  return seq;
}

TEST(SBFile, ReadsAndSeeksOnlyInsideTheRange) {
  Bytes file(100);
  for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i);
  const std::string path = WriteTempFile("range.bin", file);
  NdxsSBFileStreamType reader;
  ASSERT_TRUE(NdxsOpenFileRange(&reader, path.c_str(), 10, 20));
  uint8_t out[64] = {};
  EXPECT_EQ(SBFileRead(out, 1, 64, &reader), 20u);  // clamped to the range
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[19], 29);
  EXPECT_EQ(SBFileRead(out, 1, 1, &reader), 0u);
  EXPECT_EQ(SBFileTell(&reader), 20);
  EXPECT_EQ(SBFileSeek(&reader, -5, SEEK_END), 0);
  EXPECT_EQ(SBFileRead(out, 1, 64, &reader), 5u);
  EXPECT_EQ(out[0], 25);
  EXPECT_EQ(SBFileSeek(&reader, -1, SEEK_SET), -1);
  EXPECT_EQ(SBFileSeek(&reader, 0, 9), -1);
  EXPECT_EQ(SBFileSeek(&reader, 50, SEEK_SET), 0);  // past the range: reads give nothing
  EXPECT_EQ(SBFileRead(out, 1, 4, &reader), 0u);
  EXPECT_EQ(SBFileClose(&reader), 0);
  EXPECT_EQ(SBFileTell(&reader), -1);
  EXPECT_EQ(SBFileRead(out, 1, 4, &reader), 0u);
  EXPECT_EQ(SBFileSeek(&reader, 0, SEEK_SET), -1);

  // Ranges outside the file do not open; size 0 is the rest of the file.
  EXPECT_FALSE(NdxsOpenFileRange(&reader, path.c_str(), 90, 11));
  EXPECT_FALSE(NdxsOpenFileRange(&reader, path.c_str(), 101, 0));
  EXPECT_FALSE(NdxsOpenFileRange(&reader, (path + ".missing").c_str(), 0, 0));
  ASSERT_TRUE(NdxsOpenFileRange(&reader, path.c_str(), 0, 0));
  EXPECT_EQ(reader.size, 100u);
}

TEST(WaveStream, OpensRangeInsideABank) {
  const Bytes pcm = IndexRamp(30000);
  // "data" before "fmt " and an odd-sized chunk with its pad byte: both open as a stream.
  const Bytes piece = WaveImage({WaveChunk("LIST", Bytes(5)), WaveChunk("data", pcm),
                                 WaveChunk("fmt ", WaveFmtBody(1, 22050, 16))});
  const std::string path = PieceInFile("bank_wave.bin", piece, 77);
  NdxsWaveFileSource source;
  NdxsPcmFormat format;
  uint32_t dataBytes = 0;
  ASSERT_TRUE(source.Open(path.c_str(), 77, uint32_t(piece.size()), &format, &dataBytes));
  EXPECT_EQ(dataBytes, 60000u);
  EXPECT_EQ(format.samplesPerSec, 22050u);
  Bytes all(70000);
  EXPECT_EQ(source.Read(all.data(), uint32_t(all.size())), 60000u);  // nothing of the filler after it
  EXPECT_EQ(SampleAt(&all[0]), 0);
  EXPECT_EQ(SampleAt(&all[59998]), 29999);

  // The wrong offset, an unknown chunk, and a range that cuts the data short all fail.
  EXPECT_FALSE(source.Open(path.c_str(), 76, uint32_t(piece.size()), &format, &dataBytes));
  EXPECT_FALSE(source.Open(path.c_str(), 77, uint32_t(piece.size()) - 10, &format, &dataBytes));
  const Bytes junk = WaveImage({WaveChunk("fmt ", WaveFmtBody(1, 22050, 16)), WaveChunk("junk", Bytes(2)),
                                WaveChunk("data", pcm)});
  const std::string junkPath = PieceInFile("junk_wave.bin", junk, 0);
  EXPECT_FALSE(source.Open(junkPath.c_str(), 0, uint32_t(junk.size()), &format, &dataBytes));
}

// Plays `regions` halves of `half` bytes through the refill step and returns the frames heard.
Bytes PlayHalves(NdxsStreamSource* source, NdxsStreamCursor* cursor, uint32_t half, int regions, int* stoppedAt) {
  Bytes out;
  *stoppedAt = -1;
  for (int i = 0; i < regions; ++i) {
    Bytes region(half, 0xCD);
    const bool goOn = NdxsFillStreamRegion(source, cursor, 16, region.data(), half);
    out.insert(out.end(), region.begin(), region.end());
    if (!goOn) {
      *stoppedAt = i;
      break;
    }
  }
  return out;
}

TEST(WaveStream, LoopSeamHasNoGapAcrossManyWraps) {
  const uint32_t frames = 33075;  // 1.5 s at 22050 Hz
  const Bytes piece = PcmWave(1, 22050, 16, IndexRamp(frames));
  const std::string path = PieceInFile("loop_wave.bin", piece, 3);
  NdxsWaveFileSource source;
  NdxsPcmFormat format;
  uint32_t dataBytes = 0;
  ASSERT_TRUE(source.Open(path.c_str(), 3, uint32_t(piece.size()), &format, &dataBytes));
  NdxsStreamCursor cursor;
  cursor.loopStart = 9450;
  NdxsRewindStream(&source, &cursor);  // a start from the beginning
  int stoppedAt;
  const Bytes heard = PlayHalves(&source, &cursor, 22050, 12, &stoppedAt);  // 6 s: several wraps
  EXPECT_EQ(stoppedAt, -1);
  const std::vector<uint32_t> expected = LoopSequence(frames, 9450, heard.size() / 2);
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(uint16_t(SampleAt(&heard[2 * i])), uint16_t(expected[i])) << "frame " << i;
  }
}

TEST(WaveStream, FirstWrapAfterAResumeGoesToTheStart) {
  const uint32_t frames = 30000;
  const Bytes piece = PcmWave(1, 22050, 16, IndexRamp(frames));
  const std::string path = PieceInFile("resume_wave.bin", piece, 0);
  NdxsWaveFileSource source;
  NdxsPcmFormat format;
  uint32_t dataBytes = 0;
  ASSERT_TRUE(source.Open(path.c_str(), 0, 0, &format, &dataBytes));
  Bytes skip(20000 * 2);
  source.Read(skip.data(), uint32_t(skip.size()));  // it played up to frame 20000 before
  NdxsStreamCursor cursor;  // a start without rewinding: firstRewind still set
  cursor.loopStart = 100;
  int stoppedAt;
  const Bytes heard = PlayHalves(&source, &cursor, 30000 * 2, 2, &stoppedAt);
  EXPECT_EQ(SampleAt(&heard[(10000 - 1) * 2]), 29999);
  EXPECT_EQ(SampleAt(&heard[10000 * 2]), 0);  // the first wrap: start of the data
  EXPECT_EQ(SampleAt(&heard[40000 * 2]), 100);  // then the loop position
}

TEST(WaveStream, NonLoopingEndIsSilenceThenStop) {
  const Bytes piece = PcmWave(1, 22050, 16, IndexRamp(25000));
  const std::string path = PieceInFile("end_wave.bin", piece, 0);
  NdxsWaveFileSource source;
  NdxsPcmFormat format;
  uint32_t dataBytes = 0;
  ASSERT_TRUE(source.Open(path.c_str(), 0, 0, &format, &dataBytes));
  NdxsStreamCursor cursor;
  cursor.loop = false;
  int stoppedAt;
  const Bytes heard = PlayHalves(&source, &cursor, 22050, 5, &stoppedAt);
  EXPECT_EQ(stoppedAt, 3);  // halves 0 to 2 hold data (the last one partly); half 3 gets none
  EXPECT_EQ(SampleAt(&heard[24999 * 2]), 24999);
  for (size_t i = 25000 * 2; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;  // silence, not stale bytes
}

TEST(WaveStream, RewindThatYieldsNothingStopsTheStream) {
  // A loop position past the end of the data: without the check the refill would rewind forever.
  const Bytes piece = PcmWave(1, 22050, 16, IndexRamp(23000));
  const std::string path = PieceInFile("badloop_wave.bin", piece, 0);
  NdxsWaveFileSource source;
  NdxsPcmFormat format;
  uint32_t dataBytes = 0;
  ASSERT_TRUE(source.Open(path.c_str(), 0, 0, &format, &dataBytes));
  NdxsStreamCursor cursor;
  cursor.loopStart = 50000;
  NdxsRewindStream(&source, &cursor);
  int stoppedAt;
  const Bytes heard = PlayHalves(&source, &cursor, 22050, 4, &stoppedAt);
  EXPECT_EQ(stoppedAt, 2);
  EXPECT_EQ(SampleAt(&heard[22999 * 2]), 22999);
  EXPECT_EQ(heard[23000 * 2], 0);
}

class OggStream : public ::testing::Test {
 protected:
  // The whole piece decoded straight through: what every part of the stream must match.
  static Bytes Reference(const Bytes& image) {
    NdxsPcmFormat format;
    uint32_t bytes = 0;
    void* pcm = NdxsDecodeOggMemory(image.data(), image.size(), &format, &bytes);
    EXPECT_NE(pcm, nullptr);
    NdxsOggMemorySource source{image.data(), image.size(), 0};
    OggVorbis_File file;
    ov_open_callbacks(&source, &file, nullptr, 0, {OggMemoryRead, OggMemorySeek, OggMemoryClose, OggMemoryTell});
    const size_t exact = size_t(ov_pcm_total(&file, -1)) * format.blockAlign;
    ov_clear(&file);
    Bytes out(static_cast<uint8_t*>(pcm), static_cast<uint8_t*>(pcm) + exact);
    std::free(pcm);
    return out;
  }
};

TEST_F(OggStream, WholeSecondsCountForTheLength) {
  struct Case {
    double seconds;
    uint32_t dataBytes;
  } cases[] = {{0.9, 0}, {1.2, 44100}, {2.5, 88200}};
  for (const Case& c : cases) {
    const Bytes image = EncodeOggTone(1, 22050, c.seconds);
    const std::string path = PieceInFile("len.ogg", image, 0);
    NdxsOggFileSource source;
    NdxsPcmFormat format;
    uint32_t dataBytes = 1;
    ASSERT_TRUE(source.Open(path.c_str(), 0, uint32_t(image.size()), &format, &dataBytes)) << c.seconds;
    EXPECT_EQ(dataBytes, c.dataBytes) << c.seconds;
  }
}

TEST_F(OggStream, LoopSeamMatchesTheDecoderAcrossWraps) {
  for (int channels : {1, 2}) {
    const Bytes image = EncodeOggTone(channels, 22050, 1.3);
    const Bytes reference = Reference(image);
    const uint32_t block = uint32_t(2 * channels);
    const uint32_t frames = uint32_t(reference.size() / block);
    const std::string path = PieceInFile("loop.ogg", image, 1000);
    NdxsOggFileSource source;
    NdxsPcmFormat format;
    uint32_t dataBytes = 0;
    ASSERT_TRUE(source.Open(path.c_str(), 1000, uint32_t(image.size()), &format, &dataBytes));
    NdxsStreamCursor cursor;
    cursor.loopStart = 9450;
    NdxsRewindStream(&source, &cursor);
    int stoppedAt;
    const uint32_t half = 22050 * block / 2;
    const Bytes heard = PlayHalves(&source, &cursor, half, 10, &stoppedAt);
    EXPECT_EQ(stoppedAt, -1);
    const std::vector<uint32_t> seq = LoopSequence(frames, 9450, heard.size() / block);
    size_t mismatches = 0;
    for (size_t i = 0; i < seq.size(); ++i) {
      if (std::memcmp(&heard[i * block], &reference[seq[i] * block], block) != 0) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u) << channels << " channel(s)";
  }
}

// A piece damaged after its headers opens, plays what comes before the damage as the intact piece does,
// fills every region with sound or silence, and, unless it loops, comes to its end.
TEST_F(OggStream, DamagedStreamEndsTheFillLoop) {
  const Bytes intact = EncodeOggTone(1, 22050, 2.0);
  const Bytes reference = Reference(intact);
  Bytes image = intact;
  const size_t from = image.size() * 2 / 3;
  for (size_t i = from; i < from + 200; ++i) image[i] ^= 0x33;
  const std::string path = PieceInFile("damaged.ogg", image, 0);
  const uint32_t half = 22050;  // half a second of mono 16-bit sound
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    NdxsOggFileSource source;
    NdxsPcmFormat format;
    uint32_t dataBytes = 0;
    ASSERT_TRUE(source.Open(path.c_str(), 0, uint32_t(image.size()), &format, &dataBytes));
    NdxsStreamCursor cursor;
    cursor.loop = loop;
    NdxsRewindStream(&source, &cursor);
    int stoppedAt;
    const Bytes heard = PlayHalves(&source, &cursor, half, 20, &stoppedAt);
    ASSERT_GE(heard.size(), size_t(half));
    EXPECT_EQ(std::memcmp(heard.data(), reference.data(), half), 0);
    int run = 0, longestUnwritten = 0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
      run = heard[i] == 0xCD && heard[i + 1] == 0xCD ? run + 1 : 0;
      longestUnwritten = std::max(longestUnwritten, run);
    }
    EXPECT_LT(longestUnwritten, 8) << "a region was left unfilled";
    if (!loop) {
      EXPECT_GE(stoppedAt, 2);
      EXPECT_LE(stoppedAt, 5);
    }
  }
}

TEST_F(OggStream, BadRangesFail) {
  const Bytes image = EncodeOggTone(1, 22050, 1.2);
  const std::string path = PieceInFile("bad.ogg", image, 50);
  NdxsOggFileSource source;
  NdxsPcmFormat format;
  uint32_t dataBytes = 0;
  EXPECT_FALSE(source.Open(path.c_str(), 60, uint32_t(image.size()), &format, &dataBytes));  // not an Ogg start
  EXPECT_FALSE(source.Open(path.c_str(), 50, 200, &format, &dataBytes));
  EXPECT_FALSE(source.Open(path.c_str(), 50, 0xfffffff0u, &format, &dataBytes));
  EXPECT_TRUE(source.Open(path.c_str(), 50, uint32_t(image.size()), &format, &dataBytes));
}

}  // namespace
