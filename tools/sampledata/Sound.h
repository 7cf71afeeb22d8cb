#pragma once
#include <cstdint>
#include <vector>

// Sample synthesis and the two sound encodings the game decodes: RIFF/WAVE PCM and Ogg Vorbis.
namespace sound {

constexpr uint32_t kRate = 22050;

// Interleaved float samples in -1..1.
struct Pcm {
  uint32_t channels = 1;
  std::vector<float> samples;
  uint32_t Frames() const { return uint32_t(samples.size() / channels); }
};

enum class Wave { Sine, Square, Saw, Noise };

// One note of a voice: frequency sweeps linearly from hzFrom to hzTo; the level falls off exponentially
// with decay (per second, 0 = held) and has short fades at both ends so that notes never click.
struct Note {
  double start;  // seconds
  double length;
  double hzFrom, hzTo;
  Wave wave = Wave::Square;
  double level = 0.4;
  double decay = 0;
};

// Mixes notes into a buffer of the given length (mono), or into both channels with a pan (-1..1).
void Mix(Pcm& pcm, const Note& note, double pan = 0);
Pcm MakeSilence(uint32_t channels, double seconds);

std::vector<uint8_t> EncodeWave(const Pcm& pcm);
// False when the encoder refuses the stream.
bool EncodeOggVorbis(std::vector<uint8_t>& out, const Pcm& pcm, float quality = 0.4f);

}  // namespace sound
