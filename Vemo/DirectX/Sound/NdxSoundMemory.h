#pragma once
// The sound-effect player: sounds held whole in memory, played by name or through positioned copies
// (instances) that game objects use as their own voices.
#include <d3dx9math.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "NdxSoundBase.h"
#include "NdxsBufferMemory.h"

typedef int32_t NMEMSNDID;

struct NdxsInstanceType {
  NdxsBufferMemoryBase* buffer = nullptr;
  int32_t group = 0;
};

class NdxSoundMemory : public NdxSoundBase<NdxsBufferMemoryBase> {
 public:
  NdxSoundMemory(uint32_t sampleRate, uint16_t bitsPerSample);
  ~NdxSoundMemory() override;

  virtual bool Initialize(HWND window);
  void Release() override;
  // Commits the deferred 3D settings and frees released instances that have stopped.
  void FrameMove() override;

  bool Load(const char* name, const void* data, uint32_t size);
  bool Remove(const char* name);
  bool Play(const char* name, bool rewind, bool loop, float frequencyRatio);
  bool SetFrequencyRatio(const char* name, float ratio);
  bool StopAll();
  void SetVolume(float level);
  float GetVolume() const { return mc_volume; }

  bool SetListenerPosition(const D3DXVECTOR3* position);
  bool SetListenerOrientation(const D3DXVECTOR3* front, const D3DXVECTOR3* top);
  bool SetRolloffFactor(float factor);
  bool SetDistanceFactor(float factor);

  NMEMSNDID* CreateInstance(NMEMSNDID* out, int32_t group, const char* name, float minDistance);
  bool PlayInstance(NMEMSNDID id, bool rewind, bool loop, float frequencyRatio);
  bool StopInstance(NMEMSNDID id);
  bool SetInstanceFrequencyRatio(NMEMSNDID id, float ratio);
  bool SetInstancePosition(NMEMSNDID id, const D3DXVECTOR3* position);
  bool StopAllInstances();
  bool ReleaseInstance(NMEMSNDID* id);
  void ReleaseInstancesOfGroup(int32_t group);
  void ReleaseAllInstances();

  // The buffer of a live instance, or null.
  NdxsBufferMemoryBase* GetInstanceBuffer(NMEMSNDID id) const;

 private:
  NMEMSNDID prvAllocInstanceId();
  void prvProcessPendingReleases();
  // The live record of an id: null with *outside true for an id outside the table.
  NdxsInstanceType* prvInstance(NMEMSNDID id, bool* outside) const;

  IDirectSound3DListener* mc_listener = nullptr;
  std::map<std::string, std::list<int32_t>*> mc_playedByName;
  std::vector<NdxsInstanceType*> mc_instances;
  std::vector<int32_t> mc_freeIds;
  std::vector<int32_t> mc_pendingReleases;
  uint32_t mc_sampleRate;
  uint16_t mc_bitsPerSample;
  uint32_t mc_sameNameLimit = 1;
  float mc_sameNameRadiusSquared = 10000.0f;
  float mc_volume = 1.0f;
};
