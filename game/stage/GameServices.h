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
