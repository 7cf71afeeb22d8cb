#pragma once
// A streamed piece: a one-second DirectSound buffer that a refill thread of its own keeps decoding into,
// half a buffer at a time, while it plays in a loop.
#include <atomic>
#include <memory>
#include <string>

#include "NdxsBuffer.h"
#include "NdxsStreamSource.h"

// The DirectSound object every stream buffer is created on (set when the music player is initialised).
void SetStreamDirectSound(IDirectSound8* ds);

// Stream states.
enum : uint32_t { NDXS_PLAYING = 0, NDXS_STOPPED = 1, NDXS_FADING = 2, NDXS_FADED = 3 };

class NdxsBufferStreamBase : public NdxsBufferBase {
 public:
  NdxsBufferStreamBase(const char* name, uint32_t kind, uint32_t group, NdxsStreamSource* source);
  ~NdxsBufferStreamBase() override;
  // Fades out at once, waits until stopped, closes the source and drops the buffer.
  void Release() override;

  bool Open(const char* path, uint32_t loopStart, uint32_t offset, uint32_t size);
  bool Play(bool fromStart, bool loop, bool resetFrequency, int32_t threadPriority);
  void FadeOut(uint32_t ms);
  // Advances a fade and ends a faded stream once its thread has ended; returns the state.
  uint32_t UpdateFade();
  uint32_t GetState() const { return mc_state.load(); }

 protected:
  virtual bool CreateBuffer();
  virtual void FillSilence(uint8_t* p, uint32_t n);
  virtual bool OpenSource(NdxsPcmFormat* format, uint32_t* dataBytes, uint32_t offset, uint32_t size);
  // Decodes half k of the buffer; false when the piece has nothing more to give.
  virtual bool Fill(uint32_t k);
  virtual void Rewind();

 private:
  static unsigned __stdcall stprvRefillThread(void* stream);
  void prvRefill();
  void prvJoinThread();

  std::unique_ptr<NdxsStreamSource> mc_source;
  uint32_t mc_halfBytes = 0;  // the buffer holds two halves
  uint32_t mc_createFlags = 0;
  HANDLE mc_thread = nullptr;
  volatile float mc_fadeStartVolume = 1.0f;
  volatile uint32_t mc_fadeMs = 0;
  volatile uint32_t mc_fadeStartTime = 0;
  NdxsPcmFormat mc_format;
  std::atomic<uint32_t> mc_state{NDXS_STOPPED};
  uint32_t mc_bufferSeconds = 1;
  std::string mc_path;
  std::atomic<uint8_t> mc_running{0};
  NdxsStreamCursor mc_cursor;
};

class NdxsWaveStream : public NdxsBufferStreamBase {
 public:
  NdxsWaveStream(const char* name, uint32_t group);
};

class NdxsOggStream : public NdxsBufferStreamBase {
 public:
  NdxsOggStream(const char* name, uint32_t group);
};
