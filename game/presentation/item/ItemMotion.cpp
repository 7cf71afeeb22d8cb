/*
 * Turns a frame counter into poses and blink decisions for an item that appears, lies and is
 * taken. The functions keep no state, so the same frame gives the same result and the caller owns
 * the counter.
 */
#include "ItemMotion.h"

#include <cmath>

#include "Base/NEasing.h"

namespace {
const float kPi = 3.14159265358979f;
const float kBobHeight = 3.0f;
const float kTakenRise = -48.0f;

float SinDeg(int64_t deg) { return std::sin(float(deg) * kPi / 180.0f); }
float CosDeg(int64_t deg) { return std::cos(float(deg) * kPi / 180.0f); }
}  // namespace

void GetItemAppearPose(int32_t frame, float* scale, float* angleDeg) {
  const float t = float(frame) / float(kItemAppearFrames);
  *scale = Interpolate(0.0f, 1.0f, t, 5);
  *angleDeg = Interpolate(360.0f, 0.0f, t, 0);
}

// One swing takes 180 frames, peaking at 3 on frame 45. The product is 64-bit so a large frame
// cannot overflow.
float GetItemBobOffset(int32_t frame) { return kBobHeight * SinDeg((2 * int64_t(frame)) % 360); }

ItemExpiryStep GetItemExpiryStep(int32_t frame) {
  if (frame > 900) return ITEM_EXPIRY_REMOVE;
  // The last second blinks every other frame, the three before show seven frames of ten.
  if (frame > 840) return frame % 2 != 0 ? ITEM_EXPIRY_SHOW : ITEM_EXPIRY_HIDE;
  // Frames 661 to 666 show, 667 to 669 hide, 670 shows again.
  if (frame > 660) return (frame - 660) % 10 < 7 ? ITEM_EXPIRY_SHOW : ITEM_EXPIRY_HIDE;
  return ITEM_EXPIRY_KEEP;
}

float GetItemTakenRise(int32_t frame) {
  return frame < 10 ? Interpolate(0.0f, kTakenRise, float(frame) / 10.0f, 1) : kTakenRise;
}

float GetItemTakenScaleX(int32_t frame) { return CosDeg((25 * int64_t(frame)) % 360); }
