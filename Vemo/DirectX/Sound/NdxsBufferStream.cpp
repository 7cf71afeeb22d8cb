/*
 * Plays long pieces through a small looping buffer whose halves a refill thread decodes in turn.
 * Open prepares the source and sizes; Play then creates the buffer, sets the state to playing and
 * starts the thread, which ends by calling FadeOut(0). FadeOut only records a fade, so UpdateFade
 * must be called repeatedly to lower the volume, stop the buffer, collect the thread and reach
 * NDXS_STOPPED. The refill thread and the callers share the state, the volume and the fade fields.
 */
#include "NdxsBufferStream.h"

#include <process.h>

#include "Base/NException.h"
#include "NdxsSoundMath.h"

namespace {

IDirectSound8* g_streamDirectSound = nullptr;

}  // namespace

void SetStreamDirectSound(IDirectSound8* ds) { g_streamDirectSound = ds; }

NdxsBufferStreamBase::NdxsBufferStreamBase(const char* name, uint32_t kind, uint32_t group, NdxsStreamSource* source)
    : NdxsBufferBase(name, kind, group), mc_source(source) {}

NdxsBufferStreamBase::~NdxsBufferStreamBase() { NdxsBufferStreamBase::Release(); }

NdxsWaveStream::NdxsWaveStream(const char* name, uint32_t group)
    : NdxsBufferStreamBase(name, 0, group, new NdxsWaveFileSource) {}

NdxsOggStream::NdxsOggStream(const char* name, uint32_t group)
    : NdxsBufferStreamBase(name, 1, group, new NdxsOggFileSource) {}

// With a zero fade, UpdateFade first reaches NDXS_FADED and then stops the buffer on each pass
// until the thread has exited. Only after that may the source be closed, since the thread reads
// from it. The later Stop and base Release also cover a buffer left by a Play that failed before
// its state became playing.
void NdxsBufferStreamBase::Release() {
  FadeOut(0);
  while (mc_buffer != nullptr && UpdateFade() != NDXS_STOPPED) Sleep(1);
  mc_source->Close();
  if (mc_buffer != nullptr) mc_buffer->Stop();
  prvJoinThread();
  mc_running = 0;
  mc_path.clear();
  NdxsBufferBase::Release();
}

bool NdxsBufferStreamBase::Open(const char* path, uint32_t loopStart, uint32_t offset, uint32_t size) {
  try {
    if (path == nullptr) NThrow(false);
    Release();
    mc_path = path;
    mc_cursor.loopStart = loopStart;
    uint32_t dataBytes = 0;
    if (!OpenSource(&mc_format, &dataBytes, offset, size)) NThrow(false);
    // A piece must hold at least one buffer of data.
    const uint64_t bufferBytes = uint64_t(mc_bufferSeconds) * mc_format.avgBytesPerSec;
    // At 44100 Hz, 16-bit stereo, one second is 176400 bytes, so a piece with less data is refused
    // and the object ends up closed.
    if (bufferBytes > dataBytes) NThrow(false);
    mc_halfBytes = NdxsStreamHalfBytes(mc_format.avgBytesPerSec, mc_format.blockAlign, mc_bufferSeconds);
    mc_createFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    SetBaseFrequency(mc_format.samplesPerSec);
    return true;
  } catch (NException<bool>* e) {
    delete e;
    Release();
    return false;
  }
}

bool NdxsBufferStreamBase::OpenSource(NdxsPcmFormat* format, uint32_t* dataBytes, uint32_t offset, uint32_t size) {
  return mc_source->Open(mc_path.c_str(), offset, size, format, dataBytes);
}

// Runs on every start, because UpdateFade drops the buffer whenever a piece stops. The format and
// half size come from the last successful Open.
bool NdxsBufferStreamBase::CreateBuffer() {
  NdxsBufferBase::Release();
  if (g_streamDirectSound == nullptr) return false;
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = mc_format.channels;
  format.nSamplesPerSec = mc_format.samplesPerSec;
  format.nAvgBytesPerSec = mc_format.avgBytesPerSec;
  format.nBlockAlign = mc_format.blockAlign;
  format.wBitsPerSample = mc_format.bitsPerSample;
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = mc_createFlags;
  desc.dwBufferBytes = 2 * mc_halfBytes;  // the two halves the refill thread takes turns on
  desc.lpwfxFormat = &format;
  desc.guid3DAlgorithm = GUID_NULL;
  if (FAILED(g_streamDirectSound->CreateSoundBuffer(&desc, &mc_buffer, nullptr))) {
    NdxsBufferBase::Release();
    return false;
  }
  return true;
}

void NdxsBufferStreamBase::FillSilence(uint8_t* p, uint32_t n) { NdxsFillSilence(p, n, mc_format.bitsPerSample); }

bool NdxsBufferStreamBase::Fill(uint32_t k) {
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // A half that cannot be locked is skipped and reported as "more", so a failed lock does not end
  // the piece.
  if (FAILED(mc_buffer->Lock(k * mc_halfBytes, mc_halfBytes, &p1, &n1, &p2, &n2, 0))) return true;
  bool more = NdxsFillStreamRegion(mc_source.get(), &mc_cursor, mc_format.bitsPerSample, static_cast<uint8_t*>(p1), n1);
  if (p2 != nullptr && n2 > 0) {
    // The call stands before "&& more" on purpose: in the other order, an end found in the first
    // region would skip this one and leave its old samples in place.
    more = NdxsFillStreamRegion(mc_source.get(), &mc_cursor, mc_format.bitsPerSample, static_cast<uint8_t*>(p2), n2) && more;
  }
  mc_buffer->Unlock(p1, n1, p2, n2);
  return more;
}

void NdxsBufferStreamBase::Rewind() { NdxsRewindStream(mc_source.get(), &mc_cursor); }

bool NdxsBufferStreamBase::Play(bool fromStart, bool loop, bool resetFrequency, int32_t threadPriority) {
  // A piece already playing is left alone, even when fromStart is set.
  if (mc_state == NDXS_PLAYING) return true;
  if (mc_state == NDXS_FADING || mc_state == NDXS_FADED) {
    if (mc_buffer != nullptr) mc_buffer->Stop();
    prvJoinThread();
    // Set only after the join, because the ending thread's own FadeOut(0) puts the state back to
    // NDXS_FADING.
    mc_state = NDXS_STOPPED;
  }
  mc_cursor.loop = loop;
  mc_running = 1;
  mc_cursor.firstRewind = true;
  try {
    if (!CreateBuffer()) NThrow(false);
    if (fromStart) {
      if (FAILED(mc_buffer->SetCurrentPosition(0))) NThrow(false);
      Rewind();
    }
    if (resetFrequency) mc_frequencyRatio = 1.0f;
    SetFrequencyRatio(mc_frequencyRatio);
    SetVolume(1.0f);
    // Playing before the thread runs: a piece that ends at once must find a state its end can fade.
    mc_state = NDXS_PLAYING;
    mc_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, stprvRefillThread, this, 0, nullptr));
    if (mc_thread == nullptr) NThrow(false);
    SetThreadPriority(mc_thread, threadPriority);
    return true;
  } catch (NException<bool>* e) {
    delete e;
    // If the thread could not be created, the state is already playing, and this lets UpdateFade
    // clear the buffer away. After an earlier failure the state is still stopped and the call does
    // nothing.
    FadeOut(0);
    return false;
  }
}

unsigned __stdcall NdxsBufferStreamBase::stprvRefillThread(void* stream) {
  static_cast<NdxsBufferStreamBase*>(stream)->prvRefill();
  return 0;
}

void NdxsBufferStreamBase::prvRefill() {
  const uint32_t half = mc_halfBytes;
  // With a one-second buffer this is 20 ms, while a half lasts about 500 ms, so the thread checks
  // the cursor some 25 times per half.
  const DWORD interval = 20 * mc_bufferSeconds;
  // The half holding silence after the last data; -1 while the piece goes on. The stream ends when the
  // play cursor reaches it, so the last data is heard to its end.
  int32_t silentHalf = Fill(0) ? -1 : 0;
  // Half 0 is filled before the start so that the cursor never runs over undefined samples. Half 1
  // is filled on the first pass below, while half 0 plays.
  mc_buffer->Play(0, 0, DSBPLAY_LOOPING);
  uint32_t next = 1;
  for (;;) {
    DWORD status = 0;
    mc_buffer->GetStatus(&status);
    if ((status & DSBSTATUS_PLAYING) == 0 || mc_running == 0) break;
    DWORD play = 0;
    mc_buffer->GetCurrentPosition(&play, nullptr);
    const uint32_t playing = play < half ? 0 : 1;
    // next names the half due for refilling, and it is filled only while the other one plays.
    // After half 1 is filled, next is 0 and nothing happens until the cursor crosses into half 1.
    // Once silentHalf is set, no more data is decoded.
    if (silentHalf >= 0) {
      if (uint32_t(silentHalf) == playing) break;
    } else if (next == 1 && playing == 0) {
      if (!Fill(1)) silentHalf = 1;
      next = 0;
    } else if (next == 0 && playing == 1) {
      if (!Fill(0)) silentHalf = 0;
      next = 1;
    }
    Sleep(interval);
  }
  // Whatever ended the loop, the stream fades to its stop; a fade already under way just restarts toward 0.
  FadeOut(0);
}

// Must not be called on the refill thread itself, which would then wait for its own end forever.
void NdxsBufferStreamBase::prvJoinThread() {
  if (mc_thread == nullptr) return;
  WaitForSingleObject(mc_thread, INFINITE);
  CloseHandle(mc_thread);
  mc_thread = nullptr;
}

void NdxsBufferStreamBase::FadeOut(uint32_t ms) {
  if (mc_buffer == nullptr || mc_state == NDXS_STOPPED) return;
  mc_fadeMs = ms;
  mc_fadeStartVolume = mc_volume;
  mc_fadeStartTime = timeGetTime();
  // Written after the fade fields, so that when a playing piece starts to fade, another thread
  // that sees NDXS_FADING also finds its start time and length.
  mc_state = NDXS_FADING;
}

uint32_t NdxsBufferStreamBase::UpdateFade() {
  if (mc_buffer == nullptr) return mc_state;
  const uint32_t state = mc_state;
  if (state == NDXS_FADING) {
    // Unsigned subtraction stays right when timeGetTime wraps: from 0xFFFFFF00 to 0x00000100 gives
    // 512 ms.
    const uint32_t elapsed = timeGetTime() - mc_fadeStartTime;
    float level = 0.0f;
    // A length of 0 always ends here, so the division below never sees zero. At 250 ms of a 1000
    // ms fade, the ratio passed on is 0.25.
    if (elapsed >= mc_fadeMs) {
      mc_fadeStartTime = 0;
      mc_state = NDXS_FADED;
    } else {
      level = NdxsFadeLevel(float(elapsed) / float(mc_fadeMs), mc_fadeStartVolume);
    }
    SetVolume(level);
  } else if (state == NDXS_FADED) {
    mc_buffer->Stop();
    // The zero timeout only polls, so the caller is not held up. The buffer stays until the thread
    // has exited, because the thread still uses it.
    if (mc_thread != nullptr && WaitForSingleObject(mc_thread, 0) != WAIT_TIMEOUT) {
      CloseHandle(mc_thread);
      mc_thread = nullptr;
    }
    if (mc_thread == nullptr) {
      mc_state = NDXS_STOPPED;
      NdxsBufferBase::Release();
      mc_running = 0;
    }
  }
  return mc_state;
}
