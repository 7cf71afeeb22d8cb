#pragma once
// The arithmetic of the sound classes: volume, frequency, fades, loop positions and buffer halves.
#include <cstdint>

#include "NdxsSoundFormat.h"

// DirectSound volume (hundredths of a decibel, -10000 silent .. 0 unattenuated) of a buffer whose own
// level, group level and gain multiply to v: -10000 + trunc(10000 v).
int32_t NdxsVolumeToDirectSound(float volume, float groupLevel, float gain);

// The rate to give IDirectSoundBuffer::SetFrequency for a frequency ratio: 0 (the buffer's own rate) when
// the ratio is within 1e-5 of 1, else ratio x baseFrequency kept inside minRate..maxRate.
uint32_t NdxsFrequencyForRatio(float ratio, uint32_t baseFrequency, uint32_t minRate, uint32_t maxRate);

// Level of a fade at t (0 start .. 1 end) from startVolume: slow at first, quick at the end.
float NdxsFadeLevel(float t, float startVolume);

// Byte offset in the data of a WAVE stream's loop position. loopStart counts frames at 22050 Hz; 11025 and
// 44100 Hz data scale it, other rates loop to the start. Always a whole number of frames.
uint32_t NdxsWaveLoopBytes(const NdxsPcmFormat& format, uint32_t loopStart);

// Bytes of one half of a streaming buffer of `seconds`: half of seconds x avgBytesPerSec, rounded down to
// whole frames so that every refill and the loop seams inside it keep the channels in step.
uint32_t NdxsStreamHalfBytes(uint32_t avgBytesPerSec, uint16_t blockAlign, uint32_t seconds);
