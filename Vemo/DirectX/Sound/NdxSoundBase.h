#pragma once
// What the sound-effect player and the music player share: their DirectSound object, primary buffer and
// the loaded sounds by name.
#include <map>
#include <string>

#include "NdxsBuffer.h"

template <class T>
class NdxSoundBase {
 public:
  NdxSoundBase() = default;
  NdxSoundBase(const NdxSoundBase&) = delete;
  NdxSoundBase& operator=(const NdxSoundBase&) = delete;
  virtual ~NdxSoundBase() { NdxSoundBase::Release(); }

  // Reads the device's secondary-buffer rate limits into the module-wide table.
  virtual bool ReadSampleRateLimits(HWND window) {
    DSCAPS caps = {};
    caps.dwSize = sizeof caps;
    if (mc_directSound != nullptr && SUCCEEDED(mc_directSound->GetCaps(&caps))) {
      SetSampleRateLimits(caps.dwMinSecondarySampleRate, caps.dwMaxSecondarySampleRate);
    }
    return true;
  }
  virtual void Release() {
    RemoveAll();
    SafeRelease(&mc_primaryBuffer);
    SafeRelease(&mc_directSound);
  }
  virtual void FrameMove() = 0;

  void RemoveAll() {
    for (auto& entry : mc_buffers) {
      entry.second->Release();
      delete entry.second;
    }
    mc_buffers.clear();
  }

  // The loaded sound of that name, or null.
  T* Find(const char* name) const {
    if (name == nullptr) return nullptr;
    auto it = mc_buffers.find(name);
    return it == mc_buffers.end() ? nullptr : it->second;
  }

 protected:
  // Opens the default device at DSSCL_PRIORITY on the window with a primary buffer of the given flags and
  // format. False leaves whatever was made for Release.
  bool prvOpenDevice(HWND window, DWORD primaryFlags, const WAVEFORMATEX& format) {
    if (FAILED(DirectSoundCreate8(nullptr, &mc_directSound, nullptr))) return false;
    if (FAILED(mc_directSound->SetCooperativeLevel(window, DSSCL_PRIORITY))) return false;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = primaryFlags;
    desc.guid3DAlgorithm = GUID_NULL;
    if (FAILED(mc_directSound->CreateSoundBuffer(&desc, &mc_primaryBuffer, nullptr))) return false;
    return SUCCEEDED(mc_primaryBuffer->SetFormat(&format));
  }

  IDirectSound8* mc_directSound = nullptr;
  IDirectSoundBuffer* mc_primaryBuffer = nullptr;
  std::map<std::string, T*> mc_buffers;
};
