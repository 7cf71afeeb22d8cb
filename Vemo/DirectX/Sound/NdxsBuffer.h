#pragma once
// The base of every sound: a named DirectSound secondary buffer in a volume group, and the module-wide
// tables both players share (group levels, the device's frequency limits).
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdint>
#include <string>

// Volume groups.
enum : uint32_t { NDXS_GROUP_BGM = 0, NDXS_GROUP_JINGLE = 1, NDXS_GROUP_SE = 2, NDXS_GROUP_ANY = 3 };

// Points a volume group at the level its player keeps (null: the group has no level yet).
void SetGroupVolumeSource(uint32_t group, const float* level);
// The device's minimum and maximum secondary-buffer rates, read when a player is initialised.
void SetSampleRateLimits(uint32_t minRate, uint32_t maxRate);

template <class T>
void SafeRelease(T** p) {
  if (*p != nullptr) {
    (*p)->Release();
    *p = nullptr;
  }
}

class NdxsBufferBase {
 public:
  NdxsBufferBase(const char* name, uint32_t kind, uint32_t group);
  NdxsBufferBase(const NdxsBufferBase&) = delete;
  NdxsBufferBase& operator=(const NdxsBufferBase&) = delete;
  virtual ~NdxsBufferBase();
  virtual void Release();

  void SetBaseFrequency(uint32_t rate) { mc_baseFrequency = rate; }
  // Applies volume x group level x gain when g is this buffer's group or NDXS_GROUP_ANY.
  void ApplyVolume(uint32_t g);
  void SetVolume(float level);
  // IDirectSoundBuffer::GetStatus; DSBSTATUS_BUFFERLOST when there is no buffer.
  uint32_t GetStatus();
  void SetFrequencyRatio(float ratio);

  const std::string& GetName() const { return mc_name; }
  uint32_t GetKind() const { return mc_kind; }
  uint32_t GetGroup() const { return mc_group; }
  float GetVolume() const { return mc_volume; }
  float GetFrequencyRatio() const { return mc_frequencyRatio; }
  IDirectSoundBuffer* GetBuffer() const { return mc_buffer; }

 protected:
  std::string mc_name;
  uint32_t mc_kind;
  uint32_t mc_group;
  IDirectSoundBuffer* mc_buffer = nullptr;
  float mc_gain = 1.0f;
  volatile float mc_volume = 1.0f;  // also set from a stream's refill thread
  uint32_t mc_baseFrequency = 0;
  float mc_frequencyRatio = 1.0f;
};
