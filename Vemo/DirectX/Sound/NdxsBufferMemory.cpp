/*
 * Builds sound effects that sit whole in a static DirectSound buffer. Create turns an image into
 * PCM through the subclass's Decode, copies it with CreateBuffer and gives it back to FreePcm,
 * while CreateCopy locks a finished sound's buffer and feeds those samples to CreateBuffer. Either
 * one leaves the object empty when it fails. Playing and positioning then act on the buffer, and
 * with no buffer to act on they report success.
 */
#include "NdxsBufferMemory.h"

#include <cstdlib>
#include <cstring>

#include "Base/NException.h"
#include "NdxsOggDecode.h"
#include "NdxsSoundFormat.h"

namespace {

void ToWaveFormat(const NdxsPcmFormat& f, WAVEFORMATEX* out) {
  out->wFormatTag = f.formatTag;
  out->nChannels = f.channels;
  out->nSamplesPerSec = f.samplesPerSec;
  out->nAvgBytesPerSec = f.avgBytesPerSec;
  out->nBlockAlign = f.blockAlign;
  out->wBitsPerSample = f.bitsPerSample;
  out->cbSize = 0;
}

// DirectSound refuses to lock a lost buffer until it is restored, so that one error gets a single
// second try. Other errors, or a second failure, go back to the caller.
HRESULT LockWhole(IDirectSoundBuffer* buffer, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2) {
  HRESULT hr = buffer->Lock(0, bytes, p1, n1, p2, n2, 0);
  if (hr == DSERR_BUFFERLOST) {
    buffer->Restore();
    hr = buffer->Lock(0, bytes, p1, n1, p2, n2, 0);
  }
  return hr;
}

}  // namespace

// Stop needs the buffer, so it runs before anything is released. The 3D interface was obtained
// from the buffer and is given up before it.
void NdxsBufferMemoryBase::Release() {
  Stop();
  SafeRelease(&mc_buffer3D);
  NdxsBufferBase::Release();
}

bool NdxsBufferMemoryBase::Create(IDirectSound8* ds, const void* data, uint32_t size) {
  const void* pcm = nullptr;
  try {
    if (ds == nullptr) NThrow(false);
    Release();
    uint32_t bytes = 0;
    WAVEFORMATEX format = {};
    pcm = Decode(&bytes, &format, data, size);
    if (pcm == nullptr) NThrow(false);
    if (!CreateBuffer(ds, pcm, nullptr, &format, bytes, 0.0f)) NThrow(false);
    SetBaseFrequency(format.nSamplesPerSec);
    // DirectSound holds its own copy by now. For a wave, pcm points into the caller's image and is
    // only cleared; for Ogg it is a heap block that is freed here.
    FreePcm(&pcm);
    return true;
  } catch (NException<bool>* e) {
    delete e;
    if (pcm != nullptr) FreePcm(&pcm);
    Release();
    return false;
  }
}

bool NdxsBufferMemoryBase::CreateBuffer(IDirectSound8* ds, const void* data, const void* wrapData,
                                        const WAVEFORMATEX* format, uint32_t bytes, float minDistance) {
  const bool is3D = minDistance > 0.0f;
  try {
    if (format->nChannels != 1) NThrow(false);  // memory sounds are mono (3D voices need it)
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    if (is3D) desc.dwFlags |= DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(format);
    desc.guid3DAlgorithm = GUID_NULL;
    if (FAILED(ds->CreateSoundBuffer(&desc, &mc_buffer, nullptr))) NThrow(false);

    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(LockWhole(mc_buffer, bytes, &p1, &n1, &p2, &n2))) NThrow(false);
    std::memcpy(p1, data, n1);
    // With n1 = 600 and n2 = 400, a null wrapData makes the second copy start at data + 600.
    // CreateCopy passes its source's second region instead, because the two locked regions need
    // not follow each other in memory.
    if (p2 != nullptr && n2 > 0) {
      std::memcpy(p2, wrapData != nullptr ? wrapData : static_cast<const uint8_t*>(data) + n1, n2);
    }
    if (FAILED(mc_buffer->Unlock(p1, n1, p2, n2))) NThrow(false);

    if (is3D) {
      if (FAILED(mc_buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&mc_buffer3D)))) {
        NThrow(false);
      }
      // Deferred 3D settings take effect only when the listener commits them, here and in the
      // setters below.
      mc_buffer3D->SetMinDistance(minDistance, DS3D_DEFERRED);
      // The buffer was created to fall silent beyond its maximum distance, so a huge value keeps
      // it audible until SetMaxDistance gives a nearer limit.
      mc_buffer3D->SetMaxDistance(1000000000.0f, DS3D_DEFERRED);
      mc_buffer3D->SetPosition(0.0f, 0.0f, 0.0f, DS3D_DEFERRED);
    }
    return true;
  } catch (NException<bool>* e) {
    delete e;
    SafeRelease(&mc_buffer3D);
    SafeRelease(&mc_buffer);
    return false;
  }
}

bool NdxsBufferMemoryBase::CreateCopy(IDirectSound8* ds, const NdxsBufferMemoryBase* source, float minDistance) {
  try {
    if (ds == nullptr || source == nullptr) NThrow(false);
    Release();
    IDirectSoundBuffer* from = source->mc_buffer;
    if (from == nullptr) NThrow(false);
    DSBCAPS caps = {};
    caps.dwSize = sizeof caps;
    WAVEFORMATEX format = {};
    if (FAILED(from->GetCaps(&caps)) || FAILED(from->GetFormat(&format, sizeof format, nullptr))) NThrow(false);
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(LockWhole(from, caps.dwBufferBytes, &p1, &n1, &p2, &n2))) NThrow(false);
    // CreateBuffer makes a 3D buffer only for a distance above zero, so 0 or less becomes 1.0
    // here. The result is kept rather than thrown on at once, because the source must be unlocked
    // first whether or not the copy was built.
    const bool built = CreateBuffer(ds, p1, p2, &format, caps.dwBufferBytes, minDistance > 0.0f ? minDistance : 1.0f);
    if (FAILED(from->Unlock(p1, n1, p2, n2)) || !built) NThrow(false);
    SetBaseFrequency(format.nSamplesPerSec);
    return true;
  } catch (NException<bool>* e) {
    delete e;
    Release();
    return false;
  }
}

bool NdxsBufferMemoryBase::Play(bool rewind, bool loop, float ratio) {
  if (mc_buffer == nullptr) return true;
  if (rewind) {
    mc_buffer->Stop();
    mc_buffer->SetCurrentPosition(0);
  }
  SetFrequencyRatio(ratio);
  // Stop leaves the volume at 0, so each start has to raise it again. Without rewind, playing goes
  // on from the buffer's current position.
  SetVolume(1.0f);
  if (FAILED(mc_buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0))) {
    Stop();
    return false;
  }
  return true;
}

bool NdxsBufferMemoryBase::Stop() {
  if (mc_buffer == nullptr) return true;
  SetVolume(0.0f);
  return SUCCEEDED(mc_buffer->Stop());
}

bool NdxsBufferMemoryBase::SetPosition(const D3DXVECTOR3* p) {
  if (mc_buffer3D == nullptr) return true;
  return p != nullptr && SUCCEEDED(mc_buffer3D->SetPosition(p->x, p->y, p->z, DS3D_DEFERRED));
}

bool NdxsBufferMemoryBase::GetPosition(D3DXVECTOR3* out) {
  if (mc_buffer3D == nullptr) return true;
  D3DVECTOR v = {};
  if (out == nullptr || FAILED(mc_buffer3D->GetPosition(&v))) return false;
  out->x = v.x;
  out->y = v.y;
  out->z = v.z;
  return true;
}

bool NdxsBufferMemoryBase::SetMinDistance(float distance) {
  return mc_buffer3D == nullptr || SUCCEEDED(mc_buffer3D->SetMinDistance(distance, DS3D_DEFERRED));
}

bool NdxsBufferMemoryBase::SetMaxDistance(float distance) {
  return mc_buffer3D == nullptr || SUCCEEDED(mc_buffer3D->SetMaxDistance(distance, DS3D_DEFERRED));
}

const void* NdxsWaveMemory::Decode(uint32_t* bytes, WAVEFORMATEX* format, const void* data, uint32_t size) {
  NdxsWaveLayout layout;
  if (!NdxsParseWaveMemory(data, size, false, &layout)) return nullptr;
  // No samples are copied: the returned pointer lies inside the caller's image, so it is valid
  // only as long as that image.
  ToWaveFormat(layout.format, format);
  *bytes = layout.dataBytes;
  return static_cast<const uint8_t*>(data) + layout.dataOffset;
}

const void* NdxsOggMemory::Decode(uint32_t* bytes, WAVEFORMATEX* format, const void* data, uint32_t size) {
  NdxsPcmFormat f;
  void* pcm = NdxsDecodeOggMemory(data, size, &f, bytes);
  if (pcm != nullptr) ToWaveFormat(f, format);
  return pcm;
}

void NdxsOggMemory::FreePcm(const void** pcm) {
  std::free(const_cast<void*>(*pcm));
  *pcm = nullptr;
}
