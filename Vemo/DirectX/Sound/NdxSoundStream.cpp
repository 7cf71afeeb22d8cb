/*
 * Plays music and jingles streamed from files, each stream under its own name, with a separate
 * volume for each of the two groups. Initialize opens the device and shares it through
 * SetStreamDirectSound, Load opens a file as a stream, and Play starts it. FadeOut asks a stream
 * to fade, and FrameMove calls UpdateFade on the streams, so it has to run regularly while a fade
 * is under way.
 */
#include "NdxSoundStream.h"

#include <string>

#include "Base/NException.h"
#include "NdxsSoundFormat.h"

NdxSoundStream::NdxSoundStream(uint32_t sampleRate, uint16_t bitsPerSample, uint32_t channels)
    : mc_sampleRate(sampleRate), mc_bitsPerSample(bitsPerSample), mc_channels(channels) {}

NdxSoundStream::~NdxSoundStream() { NdxSoundStream::Release(); }

bool NdxSoundStream::Initialize(HWND window) {
  try {
    if (window == nullptr) NThrow(false);
    Release();
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(mc_channels);
    format.nSamplesPerSec = mc_sampleRate;
    // Two channels of 16 bits give blocks of 4 bytes, and at 44100 Hz 176400 bytes per second.
    format.nBlockAlign = WORD((mc_bitsPerSample / 8) * mc_channels);
    format.nAvgBytesPerSec = format.nBlockAlign * mc_sampleRate;
    format.wBitsPerSample = mc_bitsPerSample;
    SetGroupVolumeSource(NDXS_GROUP_BGM, &mc_bgmVolume);
    SetGroupVolumeSource(NDXS_GROUP_JINGLE, &mc_jingleVolume);
    const DWORD flags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    const bool opened = prvOpenDevice(window, flags, format);
    // Shared before the result is checked; if opening failed half way, the Release in the catch
    // block withdraws the pointer before the device goes.
    SetStreamDirectSound(mc_directSound);
    if (!opened) NThrow(false);
    ReadSampleRateLimits(window);
    return true;
  } catch (NException<bool>* e) {
    delete e;
    Release();
    return false;
  }
}

void NdxSoundStream::Release() {
  for (auto& entry : mc_buffers) entry.second->FadeOut(0);
  // Blocks until each stream that has a buffer reports NDXS_STOPPED, because the streams are
  // deleted next. UpdateFade is called from here as FrameMove cannot run meanwhile, and a pass
  // does not end at the first busy stream, so all of them move on together.
  for (bool allStopped = false; !allStopped;) {
    allStopped = true;
    for (auto& entry : mc_buffers) {
      if (entry.second->GetBuffer() != nullptr && entry.second->UpdateFade() != NDXS_STOPPED) allStopped = false;
    }
    if (!allStopped) Sleep(1);
  }
  // An object that has no device leaves the shared pointer as it is.
  if (mc_directSound != nullptr) SetStreamDirectSound(nullptr);
  NdxSoundBase::Release();  // releases and deletes every stream, then the device
}

void NdxSoundStream::FrameMove() {
  for (auto& entry : mc_buffers) entry.second->UpdateFade();
}

bool NdxSoundStream::Load(const char* name, const char* folder, const char* file, int32_t group,
                          uint32_t loopStart, uint32_t offset, uint32_t size) {
  NdxsBufferStreamBase* stream = nullptr;
  try {
    if (mc_directSound == nullptr || name == nullptr || file == nullptr || Find(name) != nullptr) NThrow(false);
    // The two parts are joined as they stand, so folder has to end with its own separator; a null
    // folder leaves file as the whole path.
    const std::string path = std::string(folder != nullptr ? folder : "") + file;
    switch (DetectSoundFileFormat(path.c_str(), offset)) {
      case NDXS_KIND_WAVE: stream = new NdxsWaveStream(name, uint32_t(group)); break;
      case NDXS_KIND_OGG: stream = new NdxsOggStream(name, uint32_t(group)); break;
      default: NThrow(false);
    }
    if (!stream->Open(path.c_str(), loopStart, offset, size)) NThrow(false);
    mc_buffers[name] = stream;
    return true;
  } catch (NException<bool>* e) {
    delete e;
    delete stream;
    return false;
  }
}

bool NdxSoundStream::Play(const char* name, bool fromStart, bool loop, bool resetFrequency, int32_t threadPriority) {
  NdxsBufferStreamBase* stream = mc_directSound != nullptr ? Find(name) : nullptr;
  return stream != nullptr && stream->Play(fromStart, loop, resetFrequency, threadPriority);
}

bool NdxSoundStream::FadeOut(const char* name, uint32_t ms) {
  NdxsBufferStreamBase* stream = mc_directSound != nullptr ? Find(name) : nullptr;
  if (stream == nullptr) return false;
  stream->FadeOut(ms);
  return true;
}

void NdxSoundStream::FadeOutAll(uint32_t ms) {
  for (auto& entry : mc_buffers) entry.second->FadeOut(ms);
}

// An unknown name or a closed device counts as stopped. NDXS_FADED counts as stopped too, unless
// strict is set.
bool NdxSoundStream::IsStopped(const char* name, bool strict) {
  NdxsBufferStreamBase* stream = mc_directSound != nullptr ? Find(name) : nullptr;
  if (stream == nullptr) return true;
  const uint32_t state = stream->GetState();
  return state == NDXS_STOPPED || (state == NDXS_FADED && !strict);
}

void NdxSoundStream::SetBgmVolume(float level) {
  // Initialize registered the address of this member as the volume source, so it is stored before
  // the streams are told to apply it.
  mc_bgmVolume = level;
  for (auto& entry : mc_buffers) entry.second->ApplyVolume(NDXS_GROUP_BGM);
}

void NdxSoundStream::SetJingleVolume(float level) {
  mc_jingleVolume = level;
  for (auto& entry : mc_buffers) entry.second->ApplyVolume(NDXS_GROUP_JINGLE);
}
