#pragma once
// Screen sprites of the menu widgets, captions and HUD parts, made and deleted through the game services.
// Without a service nothing is made and deleting does nothing, so a part released after the services
// went away stays safe.
#include <cstdint>

#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class NdxgTexture;

// The named image set; null when it is not loaded.
NdxgTexture* FindImageSet(const char* name);
// A sprite showing a frame (0 unless given) of the named set as a texture; false (id -1) when the set or
// the frame is missing or no sprite can be made.
bool CreateScreenTexture(NTLSPRITEID* id, NdxgS2Type& record, const char* imageSet, int32_t frame = 0);
// A sprite showing a frame of record.imageSet (which may be null: a sprite without image).
bool CreateScreenCell(NTLSPRITEID* id, const NdxgS1Type& record);
void DeleteScreenSprite(NTLSPRITEID* id);
