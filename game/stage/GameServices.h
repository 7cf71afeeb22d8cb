#pragma once
// The six runtime services every gameplay, effect and HUD class reaches, set once when the module starts.
class NdxgLSpriteCtrl;
class NdxgTLSpriteCtrl;
class NdxgTextureCtrl;
class NdxSoundMemory;
class NAniCtrl;
class NRandom;

enum { kGameServiceCount = 6 };

// Stores, in this order: world sprite controller, screen sprite controller, texture controller,
// sound-effect player, animation controller, random generator.
void SetGameServices(const void* const block[kGameServiceCount]);

NdxgLSpriteCtrl* GetWorldSpriteCtrl();
NdxgTLSpriteCtrl* GetScreenSpriteCtrl();
NdxgTextureCtrl* GetTextureCtrl();
NdxSoundMemory* GetSoundMemory();
NAniCtrl* GetAniCtrl();
NRandom* GetRandom();

// The resource group under which objects create their voices and effects their sprites (-1 at first);
// the stage scene sets its scene id before it creates its controllers.
void SetCurrentResourceGroup(int group);
int GetCurrentResourceGroup();
// Depth bases of the objects' sprites and of their HP bars (0 at first).
void SetObjectDepthBases(const float bases[2]);
float GetObjectDepthBase();
float GetHpBarDepthBase();
// Sets the shared generator's state; nothing before the services are set.
void SeedRandom(unsigned int seed);
