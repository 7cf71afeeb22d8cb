#pragma once
// The full-screen pictures of the menu scenes: world sprites placed alike, each scene adjusting the
// record before the sprite is made.
#include <cstdint>

#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"

// Frame 0 of the named image set at (320, 208) with origin (320, 240), priority 580, visible; false when
// the set is not loaded.
bool FullPictureRecord(NdxgS2Type& record, int32_t group, const char* imageName);
// The sprite of a record; false (id -1) when none can be made.
bool CreateFullPicture(NLSPRITEID* id, const NdxgS2Type& record);
void DeleteFullPicture(NLSPRITEID* id);
