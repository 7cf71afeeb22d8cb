#pragma once
// The plain sprites of the HUD's panels: pictures at a top-left corner and bars of the white texture.
#include <cstdint>

#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

// Frame 0 of imageSet with its top-left at (x, y), source rectangle w x h. False when the set is missing.
bool CreateHudPicture(NTLSPRITEID* id, int32_t group, const char* imageSet, float x, float y, int32_t w, int32_t h,
                      float depth);
// The 32 x 32 white texture at (x, y), scaled and coloured (rgba). False when it is missing.
bool CreateHudBar(NTLSPRITEID* id, int32_t group, float x, float y, float scaleX, float scaleY, const float rgba[4],
                  float depth);
// Sets a bar's x scale, keeping its y scale.
void SetHudBarLength(NTLSPRITEID id, float scaleX);
