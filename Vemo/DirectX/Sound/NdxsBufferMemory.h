#pragma once
// Sounds held whole in one static buffer (sound effects), optionally positioned in 3D, and their two
// decoders: RIFF/WAVE (played straight from the image) and Ogg Vorbis (decoded whole).
#include <d3dx9math.h>

#include "NdxsBuffer.h"

class NdxsBufferMemoryBase : public NdxsBufferBase {
 public:
  NdxsBufferMemoryBase(const char* name, uint32_t kind, uint32_t group) : NdxsBufferBase(name, kind, group) {}
  ~NdxsBufferMemoryBase() override { NdxsBufferMemoryBase::Release(); }
  void Release() override;

  // Builds a 2D sound from an image of `size` bytes; the image is only read during the call.
  bool Create(IDirectSound8* ds, const void* data, uint32_t size);
  // Builds a 3D copy of a built sound, taking its samples from the source's buffer.
  bool CreateCopy(IDirectSound8* ds, const NdxsBufferMemoryBase* source, float minDistance);

  bool Play(bool rewind, bool loop, float ratio);
  bool Stop();
  bool SetPosition(const D3DXVECTOR3* position);
  bool GetPosition(D3DXVECTOR3* out);
  bool SetMinDistance(float distance);
  bool SetMaxDistance(float distance);
  IDirectSound3DBuffer* GetBuffer3D() const { return mc_buffer3D; }

 protected:
  // The PCM of an image (null on failure) and its release.
  virtual const void* Decode(uint32_t* bytes, WAVEFORMATEX* format, const void* data, uint32_t size) = 0;
  virtual void FreePcm(const void** pcm) = 0;
  // A static buffer holding `bytes` of PCM: the first locked region from data, a second one (if DirectSound
  // gives one) from wrapData or, when null, from where data left off. 3D when minDistance > 0.
  virtual bool CreateBuffer(IDirectSound8* ds, const void* data, const void* wrapData, const WAVEFORMATEX* format,
                            uint32_t bytes, float minDistance);

 private:
  IDirectSound3DBuffer* mc_buffer3D = nullptr;
};

class NdxsWaveMemory : public NdxsBufferMemoryBase {
 public:
  NdxsWaveMemory(const char* name, uint32_t group) : NdxsBufferMemoryBase(name, 0, group) {}
  ~NdxsWaveMemory() override = default;

 protected:
  const void* Decode(uint32_t* bytes, WAVEFORMATEX* format, const void* data, uint32_t size) override;
  void FreePcm(const void** pcm) override { *pcm = nullptr; }
};

class NdxsOggMemory : public NdxsBufferMemoryBase {
 public:
  NdxsOggMemory(const char* name, uint32_t group) : NdxsBufferMemoryBase(name, 1, group) {}
  ~NdxsOggMemory() override = default;

 protected:
  const void* Decode(uint32_t* bytes, WAVEFORMATEX* format, const void* data, uint32_t size) override;
  void FreePcm(const void** pcm) override;
};
