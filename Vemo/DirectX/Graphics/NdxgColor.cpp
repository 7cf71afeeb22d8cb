/*
 * Converts float colours to packed bytes and picks a sprite's sampling; a fixed filter setting is
 * answered directly, and the automatic test runs only without one.
 */
#include "DirectX/Graphics/NdxgColor.h"

uint8_t NdxgColorToByte(float v) {
  if (v >= 1.0f) return 255;
  if (!(v > 0.0f)) return 0;  // also not a number
  // Adding a half before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<uint8_t>(static_cast<int32_t>(v * 255.0f + 0.5f));
}

uint32_t NdxgPackColor(float red, float green, float blue, float alpha) {
  return static_cast<uint32_t>(NdxgColorToByte(alpha)) << 24 | static_cast<uint32_t>(NdxgColorToByte(red)) << 16 |
         static_cast<uint32_t>(NdxgColorToByte(green)) << 8 | NdxgColorToByte(blue);
}

bool NdxgAutoFilterIsPoint(float scaleX, float scaleY, float angle) {
  // The comparison is exact, so even a scale of 1.0001 gives linear sampling.
  if (scaleX != 1.0f || scaleY != 1.0f) return false;
  // The angle comes in radians; 57.29... turns it into degrees.
  const double hundredths = static_cast<double>(angle) * 57.2957763671875 * 100.0;
  // An angle too large for 32 bits is not a right angle worth keeping sharp.
  if (!(hundredths > -2147483648.0 && hundredths < 2147483648.0)) return false;
  return static_cast<int32_t>(hundredths) % 90 == 0;
}

bool NdxgFilterIsPoint(uint32_t filter, float scaleX, float scaleY, float angle) {
  if (filter == 1) return false;
  if (filter == 2) return true;
  return NdxgAutoFilterIsPoint(scaleX, scaleY, angle);
}
