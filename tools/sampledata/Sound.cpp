/*
 * Synthesises notes into a buffer of float samples and turns such a buffer into the bytes of a
 * 16-bit PCM WAVE or an Ogg Vorbis stream, all in memory. A buffer starts as silence of a set
 * length, notes are added on top of each other, and either encoder then reads it unchanged.
 * Samples are interleaved by channel and may pass 1.0 where notes overlap; the WAVE path clips
 * them on conversion to 16 bits, while the Vorbis path hands the floats on as they are.
 */
#include "Sound.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace sound {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Low byte first whatever the host's byte order, as RIFF requires.
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, uint16_t(v));
  PutU16(b, uint16_t(v >> 16));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A fixed noise sequence, so every build writes the same banks.
float NoiseSample(uint32_t& state) {
  // The state wraps modulo 2^32. The sample uses bits 8 to 23, as the lowest bits of such a
  // generator repeat quickly.
  state = state * 1103515245u + 12345u;
  return float((state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
}

int16_t ToS16(float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }
}  // namespace

Pcm MakeSilence(uint32_t channels, double seconds) {
  Pcm pcm;
  pcm.channels = channels;
  pcm.samples.assign(size_t(std::ceil(seconds * kRate)) * channels, 0.0f);
  return pcm;
}

void Mix(Pcm& pcm, const Note& note, double pan) {
  const uint32_t first = uint32_t(note.start * kRate);
  const uint32_t count = uint32_t(note.length * kRate);
  // At most 1/200 second and a quarter of the note, so the two fades can't overlap. Under 4 frames
  // it is 0, and then neither division by fade below is reached.
  const uint32_t fade = std::min<uint32_t>(count / 4, kRate / 200);
  // Pan 0 leaves both sides at full level; 0.5 halves the left and keeps the right at 1. Mono
  // ignores pan.
  const double gainL = pcm.channels == 1 ? 1.0 : std::min(1.0, 1.0 - pan);
  const double gainR = std::min(1.0, 1.0 + pan);
  uint32_t noise = 0x2545F491u ^ first;
  double phase = 0;
  for (uint32_t i = 0; i < count && first + i < pcm.Frames(); ++i) {
    const double t = double(i) / kRate;
    const double hz = note.hzFrom + (note.hzTo - note.hzFrom) * (double(i) / std::max<uint32_t>(count, 1));
    // Summing the phase step by step keeps the wave continuous while the pitch glides.
    phase += hz / kRate;
    phase -= std::floor(phase);
    double v;
    switch (note.wave) {
      case Wave::Sine: v = std::sin(2 * kPi * phase); break;
      case Wave::Square: v = phase < 0.5 ? 0.6 : -0.6; break;
      case Wave::Saw: v = 2 * phase - 1; break;
      default: v = NoiseSample(noise); break;
    }
    double env = note.level * std::exp(-note.decay * t);
    if (i < fade) env *= double(i) / fade;
    if (count - i <= fade) env *= double(count - i) / fade;
    const size_t at = size_t(first + i) * pcm.channels;
    pcm.samples[at] += float(v * env * gainL);
    if (pcm.channels == 2) pcm.samples[at + 1] += float(v * env * gainR);
  }
}

std::vector<uint8_t> EncodeWave(const Pcm& pcm) {
  const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  // The size after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data chunk's
  // header, plus the samples.
  PutU32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, 1);  // PCM
  PutU16(b, uint16_t(pcm.channels));
  PutU32(b, kRate);
  PutU32(b, kRate * pcm.channels * 2);
  PutU16(b, uint16_t(pcm.channels * 2));
  PutU16(b, 16);
  PutTag(b, "data");
  PutU32(b, dataBytes);
  for (float s : pcm.samples) PutU16(b, uint16_t(ToS16(s)));
  return b;
}

bool EncodeOggVorbis(std::vector<uint8_t>& out, const Pcm& pcm, float quality) {
  out.clear();
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, long(pcm.channels), long(kRate), quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x51765344);  // fixed serial: identical output on every run

  ogg_page page;
  auto append = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  // The flush below ends the header pages, so that audio starts on a fresh page, as Vorbis in Ogg
  // requires.
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) append(page);

  const uint32_t frames = pcm.Frames();
  const uint32_t chunk = 4096;
  // 5000 frames take passes of 4096, 904 and 0; the empty last pass still drains the encoder's
  // remaining blocks before the loop ends.
  for (uint32_t pos = 0;; pos += chunk) {
    const uint32_t n = pos < frames ? std::min(chunk, frames - pos) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t c = 0; c < pcm.channels; ++c) buffer[c][i] = pcm.samples[size_t(pos + i) * pcm.channels + c];
      }
    }
    vorbis_analysis_wrote(&dsp, int(n));  // 0 marks the end of the stream
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) append(page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) append(page);

  // The info goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return !out.empty();
}

}  // namespace sound
