#pragma once
// The music player: pieces registered by name (a byte range of a bank file, or a whole file), streamed by
// a refill thread each, faded out along a cosine curve, with levels for music and jingles.
#include "NdxSoundBase.h"
#include "NdxsBufferStream.h"

class NdxSoundStream : public NdxSoundBase<NdxsBufferStreamBase> {
 public:
  NdxSoundStream(uint32_t sampleRate, uint16_t bitsPerSample, uint32_t channels);
  ~NdxSoundStream() override;

  virtual bool Initialize(HWND window);
  void Release() override;
  // Advances every fade and ends the streams that have faded.
  void FrameMove() override;

  // Registers `folder` + `file` (folder may be null) from `offset`, `size` bytes, in volume group 0 (music)
  // or 1 (jingle), looping to loopStart.
  bool Load(const char* name, const char* folder, const char* file, int32_t group, uint32_t loopStart,
            uint32_t offset, uint32_t size);
  bool Play(const char* name, bool fromStart, bool loop, bool resetFrequency, int32_t threadPriority);
  bool FadeOut(const char* name, uint32_t ms);
  void FadeOutAll(uint32_t ms);
  // Whether the piece is silent: stopped, or with strict false also faded out. A piece that cannot play
  // (no device, a name never registered) counts as stopped, so a wait on it always ends.
  bool IsStopped(const char* name, bool strict);
  void SetBgmVolume(float level);
  void SetJingleVolume(float level);
  float GetBgmVolume() const { return mc_bgmVolume; }
  float GetJingleVolume() const { return mc_jingleVolume; }

 private:
  uint32_t mc_sampleRate;
  uint16_t mc_bitsPerSample;
  uint32_t mc_channels;
  float mc_bgmVolume = 1.0f;
  float mc_jingleVolume = 1.0f;
};
