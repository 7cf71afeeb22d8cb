/*
 * Stateless arithmetic that turns the sound classes' levels, ratios and loop positions into
 * DirectSound's units and buffer byte counts. Byte counts are worked out in 64 bits before they
 * are narrowed.
 */
#include "NdxsSoundMath.h"

#include <cmath>

int32_t NdxsVolumeToDirectSound(float volume, float groupLevel, float gain) {
  const float v = volume * groupLevel * gain;
  const float scaled = v * -10000.0f;
  // Far outside 0..1 (or NaN) the conversion would be undefined; DirectSound refuses such values anyway.
  if (!(std::fabs(scaled) < 1.0e9f)) return scaled > 0.0f ? -10000 : 0x7fffffff;
  // A v of 0.25 gives scaled -2500 and so -7500.
  return -10000 - int32_t(scaled);
}

uint32_t NdxsFrequencyForRatio(float ratio, uint32_t baseFrequency, uint32_t minRate, uint32_t maxRate) {
  const float d = std::fabs(ratio - 1.0f);
  if (d <= 0.00001f) return 0;
  const float product = ratio * float(baseFrequency);
  // Truncated to 64 bits, of which the low 32 count; beyond the 64-bit range (or NaN) the maximum.
  if (!(std::fabs(product) < 9.0e18f)) return maxRate;
  const uint32_t f = uint32_t(uint64_t(int64_t(product)));
  if (f > maxRate) return maxRate;
  if (f < minRate) return minRate;
  return f;
}

float NdxsFadeLevel(float t, float startVolume) {
  const float pi = 3.14159f;
  // At t 0 this is 180 degrees, so e is 0 and the full startVolume comes back; t 0.5 gives about
  // 0.9 of it, and t 1 about 0.
  const float a = t * 90.0f + 180.0f;
  const float b = a * pi / 180.0f;
  const float c = std::cos(b);
  const float d = c + 1.0f;
  const float e = d * 90.0f * pi / 180.0f;
  return std::cos(e) * startVolume;
}

uint32_t NdxsWaveLoopBytes(const NdxsPcmFormat& format, uint32_t loopStart) {
  uint64_t frames;
  switch (format.samplesPerSec) {
    case 11025: frames = loopStart / 2; break;
    case 22050: frames = loopStart; break;
    case 44100: frames = uint64_t(loopStart) * 2; break;
    default: return 0;
  }
  const uint64_t bytes = frames * format.blockAlign;
  // SBFileSeek reads offsets as signed 32-bit, so a larger one would turn negative; the loop goes
  // to the start instead.
  return bytes > 0x7fffffffu ? 0 : uint32_t(bytes);
}

uint32_t NdxsStreamHalfBytes(uint32_t avgBytesPerSec, uint16_t blockAlign, uint32_t seconds) {
  const uint64_t half = uint64_t(seconds) * avgBytesPerSec / 2;
  // 22050 bytes per second for 1 second with blockAlign 2 halves to 11025, cut to 11024.
  const uint64_t whole = blockAlign == 0 ? half : half - half % blockAlign;
  return whole > 0xffffffffu ? 0xffffffffu : uint32_t(whole);
}
