/*
 * Holds the pointers and settings that gameplay code shares, and hands each service out under its
 * own type. SetGameServices must run before the getters are of use, as they return null until
 * then.
 */
#include "GameServices.h"

#include "Base/NRandom.h"

namespace {

// The services are owned by the game object; the block hands them over as const void*.
void* Services[kGameServiceCount] = {};
int CurrentResourceGroup = -1;
float DepthBases[2] = {};

// The cast from void* is unchecked, so each getter's index must match the order of the block; a
// swapped entry would still compile.
template <class T>
T* Service(int index) {
  return static_cast<T*>(Services[index]);
}

}  // namespace

void SetGameServices(const void* const block[kGameServiceCount]) {
  // Only the pointers are copied: the array may go afterwards, but the services must outlive their
  // use.
  for (int i = 0; i < kGameServiceCount; ++i) Services[i] = const_cast<void*>(block[i]);
}

NdxgLSpriteCtrl* GetWorldSpriteCtrl() { return Service<NdxgLSpriteCtrl>(0); }
NdxgTLSpriteCtrl* GetScreenSpriteCtrl() { return Service<NdxgTLSpriteCtrl>(1); }
NdxgTextureCtrl* GetTextureCtrl() { return Service<NdxgTextureCtrl>(2); }
NdxSoundMemory* GetSoundMemory() { return Service<NdxSoundMemory>(3); }
NAniCtrl* GetAniCtrl() { return Service<NAniCtrl>(4); }
NRandom* GetRandom() { return Service<NRandom>(5); }

void SetCurrentResourceGroup(int group) { CurrentResourceGroup = group; }
int GetCurrentResourceGroup() { return CurrentResourceGroup; }

void SetObjectDepthBases(const float bases[2]) {
  DepthBases[0] = bases[0];
  DepthBases[1] = bases[1];
}
float GetObjectDepthBase() { return DepthBases[0]; }
float GetHpBarDepthBase() { return DepthBases[1]; }

void SeedRandom(unsigned int seed) {
  if (NRandom* rng = GetRandom()) rng->SetState(seed);
}
