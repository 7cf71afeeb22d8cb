/*
 * Builds sound data in memory for tests: RIFF wave images put together from chunks, and sine tones
 * encoded to Ogg Vorbis. The wave helpers nest, from format body to chunk to whole image, so a
 * caller can also stop halfway and combine odd or broken chunks itself. Failure to set up the
 * encoder or open a temporary file aborts the process instead of returning an error.
 */
#include "SoundFixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vorbis/vorbisenc.h>
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

// Little-endian whatever the host's byte order, as RIFF wants.
void PutU32(Bytes* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(uint8_t(v >> (8 * i)));
}

void PutU16(Bytes* b, uint16_t v) {
  b->push_back(uint8_t(v));
  b->push_back(uint8_t(v >> 8));
}

// The page only points into the stream's own buffers, so its bytes are copied out before the next
// libogg call.
void AppendPage(Bytes* out, const ogg_page& page) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

Bytes WaveChunk(const char id[4], const Bytes& body) {
  Bytes b(id, id + 4);
  PutU32(&b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // RIFF chunks start on even offsets. The pad byte is not counted in the size field: a 3-byte
  // body stores 3 but takes 12 bytes with its header.
  if (body.size() & 1) b.push_back(0);
  return b;
}

Bytes WaveFmtBody(uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes b;
  // Bytes per frame: 2 channels of 16 bits give 4, and at 22050 Hz a byte rate of 88200.
  const uint16_t align = uint16_t(channels * bits / 8);
  PutU16(&b, 1);
  PutU16(&b, channels);
  PutU32(&b, rate);
  PutU32(&b, rate * align);
  PutU16(&b, align);
  PutU16(&b, bits);
  return b;
}

Bytes WaveImage(const std::vector<Bytes>& chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  // The size covers "WAVE" and the chunks, not the 8 bytes of "RIFF" and the size itself.
  PutU32(&b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& pcm) {
  return WaveImage({WaveChunk("fmt ", WaveFmtBody(channels, rate, bits)), WaveChunk("data", pcm)});
}

Bytes IndexRamp(uint32_t frames) {
  Bytes b;
  // Each 16-bit sample is its own index, so a reader can tell which frame it got; the values wrap
  // to 0 after 65535.
  for (uint32_t i = 0; i < frames; ++i) PutU16(&b, uint16_t(i));
  return b;
}

Bytes EncodeOggTone(int channels, int rate, double seconds) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) std::abort();
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);

  Bytes out;
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // Flushing now closes the header pages, so audio starts on a fresh page as Vorbis requires.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(&out, page);

  // Moves every block the encoder has ready into pages; called after each write so that nothing
  // piles up.
  auto drain = [&]() {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        // Small pages: many of them, so tests can damage one in the middle of the audio.
        while (ogg_stream_flush_fill(&os, &page, 512) != 0) AppendPage(&out, page);
      }
    }
  };
  const long frames = long(std::lround(seconds * rate));
  for (long done = 0; done < frames;) {
    const long n = frames - done < 1024 ? frames - done : 1024;
    float** buffer = vorbis_analysis_buffer(&vd, int(n));
    for (long i = 0; i < n; ++i) {
      const double t = double(done + i) / rate;
      // Each channel has its own pitch, 440 Hz then 550 Hz, so swapped channels show.
      for (int c = 0; c < channels; ++c) buffer[c][i] = float(0.5 * std::sin(2 * 3.141592653589793 * (440.0 + 110 * c) * t));
    }
    vorbis_analysis_wrote(&vd, int(n));
    drain();
    done += n;
  }
  vorbis_analysis_wrote(&vd, 0);  // end of stream
  // The last blocks only come out once the end is marked.
  drain();
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(&out, page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::string WriteTempFile(const std::string& name, const Bytes& bytes) {
  const char* dir = std::getenv("TMPDIR");
#ifdef _WIN32
  if (dir == nullptr) dir = std::getenv("TEMP");
#endif
  // The process id keeps test processes running side by side apart; the same name within one
  // process overwrites the earlier file. Deleting it is left to the caller.
  std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/qvsound_" + std::to_string(getpid()) + "_" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}
