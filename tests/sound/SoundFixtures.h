#pragma once
// Small sound images made inside the tests: WAVE images with chosen chunks and Ogg Vorbis encodings.
#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// One RIFF chunk; an odd-sized body is followed by its pad byte.
Bytes WaveChunk(const char id[4], const Bytes& body);
// The body of a PCM "fmt " chunk.
Bytes WaveFmtBody(uint16_t channels, uint32_t rate, uint16_t bits);
// "RIFF" size "WAVE" followed by the chunks.
Bytes WaveImage(const std::vector<Bytes>& chunks);
// A plain PCM WAVE image: "fmt " then "data".
Bytes PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& pcm);

// 16-bit mono samples, each holding its own frame index: any gap or repeat in a stream is visible.
Bytes IndexRamp(uint32_t frames);

// Encodes `seconds` of a tone in Ogg Vorbis.
Bytes EncodeOggTone(int channels, int rate, double seconds);

// Writes bytes to a file; returns the path.
std::string WriteTempFile(const std::string& name, const Bytes& bytes);

// Reads a 16-bit little-endian sample.
inline int16_t SampleAt(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
