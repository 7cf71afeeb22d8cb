#pragma once
#include <cstdint>

// Colour component (0 to 1) to a byte: 1 or more gives 255, 0 or less (or not a number) gives 0, anything
// else rounds to nearest.
uint8_t NdxgColorToByte(float v);
// Four components packed as A8R8G8B8 (alpha in the top byte), the layout of D3DCOLOR.
uint32_t NdxgPackColor(float red, float green, float blue, float alpha);
// The sampling chosen by a sprite's automatic filter: point sampling only for an unscaled sprite turned by a
// whole multiple of 90 degrees (judged in hundredths of a degree), where it keeps texels sharp.
bool NdxgAutoFilterIsPoint(float scaleX, float scaleY, float angle);
// Whether a sprite's filter setting (1 linear, 2 point, anything else automatic) samples by point.
bool NdxgFilterIsPoint(uint32_t filter, float scaleX, float scaleY, float angle);
