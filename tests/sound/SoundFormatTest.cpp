// Recognising images, the WAVE chunk walk and the Ogg Vorbis memory decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "NdxsOggDecode.h"
#include "NdxsSoundFormat.h"
#include "SoundFixtures.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Every allocation starts filled with garbage, so memory that the decoder fails to clear shows.
extern "C" const char* __asan_default_options() { return "max_malloc_fill_size=268435456"; }
#endif
#endif

namespace {

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

TEST(SoundFormat, DetectsByLeadingBytes) {
  struct Case {
    const char* image;
    size_t size;
    int32_t kind;
  } cases[] = {
      {"OggS-----------", 15, 1},
      {"RIFF----WAVEfmt", 15, 0},
      {"RIFF----WAVEfm", 14, -1},  // too short to tell
      {"RIFF----WAVEdat", 15, -1},
      {"OggS", 4, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectSoundFormat(c.image, c.size), c.kind) << c.image;
  EXPECT_EQ(DetectSoundFormat(nullptr, 100), -1);
}

TEST(SoundFormat, DetectsInsideAFileAtAnOffset) {
  Bytes file = Text("bank header.");
  const Bytes wave = PcmWave(1, 22050, 16, IndexRamp(4));
  file.insert(file.end(), wave.begin(), wave.end());
  const std::string path = WriteTempFile("detect.bin", file);
  EXPECT_EQ(DetectSoundFileFormat(path.c_str(), 12), 0);
  EXPECT_EQ(DetectSoundFileFormat(path.c_str(), 0), -1);
  EXPECT_EQ(DetectSoundFileFormat(path.c_str(), 100000), -1);
  EXPECT_EQ(DetectSoundFileFormat((path + ".missing").c_str(), 0), -1);
}

TEST(SoundFormat, WaveChunkWalk) {
  const Bytes fmt = WaveChunk("fmt ", WaveFmtBody(1, 22050, 16));
  const Bytes data = WaveChunk("data", IndexRamp(10));
  Bytes stereoFmt = WaveChunk("fmt ", WaveFmtBody(2, 44100, 16));
  Bytes adpcmFmt = fmt;
  adpcmFmt[8] = 2;  // format tag 2
  Bytes oddData = WaveChunk("data", Bytes{1, 2, 3});  // one 16-bit frame and a stray byte
  // An odd-sized chunk before "fmt ": the walk must step over its pad byte to find the next header.
  const Bytes oddList = WaveChunk("LIST", Bytes{'a', 'b', 'c'});

  struct Case {
    const char* what;
    Bytes image;
    bool memoryOk;
    bool streamOk;
    uint32_t dataBytes;
    const Bytes* chunk = nullptr;  // the "data" chunk, when it is not the usual one
  } cases[] = {
      {"fmt then data", WaveImage({fmt, data}), true, true, 20},
      {"LIST between", WaveImage({fmt, WaveChunk("LIST", Text("INFOabcd")), data}), true, true, 20},
      {"fact, inst and Appl skipped", WaveImage({WaveChunk("fact", Bytes(4)), fmt, WaveChunk("inst", Bytes(7)),
                                                  WaveChunk("Appl", Bytes(2)), data}), true, true, 20},
      {"odd chunk with pad byte", WaveImage({oddList, fmt, data}), true, true, 20},
      {"data before fmt", WaveImage({data, fmt}), false, true, 20},
      {"unknown chunk id", WaveImage({fmt, WaveChunk("junk", Bytes(4)), data}), false, false, 0},
      {"no data chunk", WaveImage({fmt}), false, false, 0},
      {"not PCM", WaveImage({adpcmFmt, data}), false, false, 0},
      {"stereo parses", WaveImage({stereoFmt, data}), true, true, 20},
      {"partial frame dropped", WaveImage({fmt, oddData}), true, true, 2, &oddData},
  };
  for (const Case& c : cases) {
    NdxsWaveLayout layout;
    EXPECT_EQ(NdxsParseWaveMemory(c.image.data(), c.image.size(), false, &layout), c.memoryOk) << c.what;
    if (c.memoryOk) {
      EXPECT_EQ(layout.dataBytes, c.dataBytes) << c.what;
    }
    NdxsWaveLayout streamLayout;
    EXPECT_EQ(NdxsParseWaveMemory(c.image.data(), c.image.size(), true, &streamLayout), c.streamOk) << c.what;
    if (c.streamOk) {
      EXPECT_EQ(streamLayout.dataBytes, c.dataBytes) << c.what;
      const Bytes& chunk = c.chunk != nullptr ? *c.chunk : data;
      EXPECT_EQ(std::memcmp(c.image.data() + streamLayout.dataOffset, chunk.data() + 8, c.dataBytes), 0) << c.what;
    }
  }
}

TEST(SoundFormat, WaveLengthsAreCheckedAgainstTheImage) {
  const Bytes good = PcmWave(1, 22050, 16, IndexRamp(10));
  // Every truncation fails cleanly (ASan reports any read past the copy).
  for (size_t n = 0; n < good.size(); ++n) {
    const Bytes cut(good.begin(), good.begin() + n);
    NdxsWaveLayout layout;
    EXPECT_FALSE(NdxsParseWaveMemory(cut.data(), cut.size(), true, &layout)) << n;
  }
  // Sizes that run past the end: "data", "fmt " and a skipped chunk claiming 4 GiB.
  for (size_t sizeAt : {size_t(40), size_t(16)}) {
    Bytes bad = good;
    bad[sizeAt] = bad[sizeAt + 1] = bad[sizeAt + 2] = bad[sizeAt + 3] = 0xff;
    NdxsWaveLayout layout;
    EXPECT_FALSE(NdxsParseWaveMemory(bad.data(), bad.size(), true, &layout)) << sizeAt;
  }
  const Bytes huge = WaveImage({WaveChunk("LIST", Bytes(2)), WaveChunk("fmt ", WaveFmtBody(1, 22050, 16))});
  Bytes bad = huge;
  bad[16] = bad[17] = bad[18] = bad[19] = 0xff;
  NdxsWaveLayout layout;
  EXPECT_FALSE(NdxsParseWaveMemory(bad.data(), bad.size(), true, &layout));
}

TEST(OggMemory, DecodesWholeImageToItsLength) {
  const Bytes mono = EncodeOggTone(1, 22050, 1.5);
  NdxsPcmFormat format;
  uint32_t bytes = 0;
  void* pcm = NdxsDecodeOggMemory(mono.data(), mono.size(), &format, &bytes);
  ASSERT_NE(pcm, nullptr);
  EXPECT_EQ(bytes, 66150u);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.samplesPerSec, 22050u);
  EXPECT_EQ(format.blockAlign, 2);
  EXPECT_EQ(format.avgBytesPerSec, 44100u);
  EXPECT_EQ(format.bitsPerSample, 16);
  // Not silence: the tone is in there.
  int peak = 0;
  for (uint32_t i = 0; i < bytes; i += 2) peak = std::max(peak, std::abs(int(SampleAt(static_cast<uint8_t*>(pcm) + i))));
  EXPECT_GT(peak, 8000);
  std::free(pcm);
}

TEST(OggMemory, StereoLengthIsWholeFrames) {
  // 22050 x 2 x 0.5 s x 2 bytes would be 44100 exactly; a rate that gives an odd frame count checks rounding.
  const Bytes stereo = EncodeOggTone(2, 11025, 0.3);
  NdxsPcmFormat format;
  uint32_t bytes = 0;
  void* pcm = NdxsDecodeOggMemory(stereo.data(), stereo.size(), &format, &bytes);
  ASSERT_NE(pcm, nullptr);
  EXPECT_EQ(format.blockAlign, 4);
  EXPECT_EQ(bytes % 4, 0u);
  std::free(pcm);
}

TEST(OggMemory, DamagedImagesFailOrStopCleanly) {
  const Bytes good = EncodeOggTone(1, 22050, 0.5);
  NdxsPcmFormat format;
  uint32_t bytes = 0;
  EXPECT_EQ(NdxsDecodeOggMemory(good.data(), 100, &format, &bytes), nullptr);  // headers cut short
  EXPECT_EQ(NdxsDecodeOggMemory(nullptr, 0, &format, &bytes), nullptr);

  // Damage in the audio pages: whatever decodes is kept and the rest of the block is silence.
  for (size_t at : {good.size() / 2, good.size() - 40}) {
    Bytes bad = good;
    for (size_t i = at; i < at + 30 && i < bad.size(); ++i) bad[i] ^= 0x5a;
    void* pcm = NdxsDecodeOggMemory(bad.data(), bad.size(), &format, &bytes);
    std::free(pcm);
  }
  // The image cut in the middle: the length comes from the last page still there.
  const Bytes cut(good.begin(), good.begin() + good.size() * 3 / 4);
  void* pcm = NdxsDecodeOggMemory(cut.data(), cut.size(), &format, &bytes);
  ASSERT_NE(pcm, nullptr);
  EXPECT_GT(bytes, 0u);
  EXPECT_LT(bytes, 22050u);
  std::free(pcm);
}

TEST(OggMemory, HolesAreSkippedAndTheUnfilledEndIsSilence) {
  const Bytes good = EncodeOggTone(1, 22050, 2.0);
  // One audio page in the middle fails its CRC: its body is damaged (the first pages hold the headers).
  std::vector<size_t> pages;
  for (size_t i = 0; i + 4 <= good.size(); ++i) {
    if (std::memcmp(&good[i], "OggS", 4) == 0) pages.push_back(i);
  }
  ASSERT_GE(pages.size(), 5u);
  Bytes bad = good;
  const size_t at = pages[pages.size() / 2 + 1] + 60;
  for (size_t i = at; i < at + 16; ++i) bad[i] ^= 0xff;
  const ov_callbacks callbacks = {OggMemoryRead, OggMemorySeek, OggMemoryClose, OggMemoryTell};

  // The fixture really has a hole: libvorbisfile reports it as a negative result.
  NdxsOggMemorySource raw{bad.data(), bad.size(), 0};
  OggVorbis_File file;
  ASSERT_EQ(ov_open_callbacks(&raw, &file, nullptr, 0, callbacks), 0);
  char scratch[4096];
  int bitstream, holes = 0;
  for (long n; (n = ov_read(&file, scratch, sizeof scratch, 0, 2, 1, &bitstream)) != 0;) holes += n < 0;
  ov_clear(&file);
  ASSERT_GT(holes, 0);

  // Through the shared read loop every result is whole frames inside the request, and decoding goes on
  // past the hole.
  NdxsOggMemorySource source{bad.data(), bad.size(), 0};
  ASSERT_EQ(ov_open_callbacks(&source, &file, nullptr, 0, callbacks), 0);
  uint64_t total = 0;
  for (uint32_t n; (n = NdxsOggRead(&file, scratch, sizeof scratch)) != 0;) {
    ASSERT_LE(n, sizeof scratch);
    ASSERT_EQ(n % 2, 0u);
    total += n;
  }
  ov_clear(&file);
  EXPECT_GT(total, 22050u * 2 * 3 / 2);  // well past the middle of the 2 s piece

  NdxsPcmFormat format;
  uint32_t bytes = 0;
  uint8_t* pcm = static_cast<uint8_t*>(NdxsDecodeOggMemory(bad.data(), bad.size(), &format, &bytes));
  ASSERT_NE(pcm, nullptr);
  EXPECT_EQ(bytes, 88200u);  // the length comes from the last page, the lost page's samples never do
  ASSERT_LT(total, bytes);
  // What the stream did not fill is silence, not left-over memory.
  for (uint32_t i = uint32_t(total); i < bytes; ++i) ASSERT_EQ(pcm[i], 0) << i;
  std::free(pcm);
}

TEST(OggMemory, MemoryCallbacksStayInsideTheBlock) {
  const uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  NdxsOggMemorySource s{block, sizeof block, 0};
  uint8_t out[16] = {};
  EXPECT_EQ(OggMemoryRead(out, 1, 4, &s), 4u);
  EXPECT_EQ(OggMemoryTell(&s), 4);
  EXPECT_EQ(OggMemoryRead(out, 1, 16, &s), 6u);
  EXPECT_EQ(out[5], 9);
  EXPECT_EQ(OggMemoryRead(out, 1, 1, &s), 0u);
  EXPECT_EQ(OggMemorySeek(&s, -3, SEEK_END), 0);
  EXPECT_EQ(OggMemoryTell(&s), 7);
  EXPECT_EQ(OggMemorySeek(&s, 100, SEEK_SET), 0);  // past the end: nothing more to read
  EXPECT_EQ(OggMemoryRead(out, 1, 1, &s), 0u);
  EXPECT_EQ(OggMemorySeek(&s, -200, SEEK_CUR), -1);
  EXPECT_EQ(OggMemoryTell(&s), 100);
  EXPECT_EQ(OggMemorySeek(&s, 0, 7), -1);
}

}  // namespace
