/*
 * Describes each flash as a table row and turns it into nine begin and end values.
 * MakeTweenChannels fills both arrays once from the row and the caller's position, scale and
 * angle; EvalTween then computes a frame from those arrays alone and keeps no state.
 */
#include "EffectTween.h"

#include "Base/NEasing.h"

namespace {
const float kPi = 3.14159265358979f;
const float k136 = 136.0f / 255.0f, k170 = 170.0f / 255.0f, k204 = 204.0f / 255.0f;

// By TweenKindId.
const TweenKindDesc TweenKindTable[TWEEN_KIND_COUNT] = {
    {8, "COMM_EFF_SLASH_01", 64, 8, 0, 18, -0.001f, {0.5f, 3.2f}, {1, 1, 1, 1}, 0, {1.5f, 0.0f}, {0, 0, 0, 1}, 0},
    {8, "COMM_EFF_FLASH_01", 128, 128, 0, 16, -0.001f, {0.0f, 0.0f}, {1, 1, 1, 1}, 0, {0.5f, 0.5f}, {0, 0, 0, 1}, 0},
    {8, "COMM_EFF_CIRCLE_01", 128, 128, 0, 12, -0.001f, {0.0f, 0.0f}, {1, 1, 1, 1}, 0, {0.7f, 0.7f}, {0, 0, 0, 1}, 0},
    {10, "COMM_EFF_SHOOT_01", 16, 16, 0, 30, -0.001f, {3.0f, 3.0f}, {1, 1, 1, 1}, 0, {0.0f, 0.0f}, {1, 1, 1, 1},
     4 * kPi},
    {11, "COMM_EFF_GUARD_01", 64, 64, 0, 15, -0.001f, {1.0f, 1.0f}, {1, 1, 1, 1}, 0, {1.3f, 1.3f}, {0, 0, 0, 0}, 0},
    {12, "COMM_EFF_CIRCLE_01", 128, 128, 0, 20, 0.001f, {0.8f, 0.8f}, {1, k136, k136, 1}, 0, {0.0f, 0.0f},
     {1, k136, k136, 1}, 0},
    {13, "COMM_EFF_CIRCLE_01", 128, 128, 8, 20, 0.001f, {0.8f, 0.8f}, {1, k170, k170, 1}, 0, {0.0f, 0.0f},
     {1, k170, k170, 1}, 0},
    {14, "COMM_EFF_CIRCLE_01", 128, 128, 16, 40, -0.001f, {0.0f, 0.0f}, {1, k204, k204, 1}, 0, {1.0f, 1.0f},
     {0, 0, 0, 1}, 0}};

// The curve number of each channel for Interpolate, in channel order; a change to the channel
// layout must be made here too.
const int kCurve[kTweenChannels] = {1, 1, 1, 1, 6, 6, 6, 6, 0};
}  // namespace

// The id is not checked, so it must be below TWEEN_KIND_COUNT, and the rows must stay in enum
// order.
const TweenKindDesc& GetTweenKindDesc(TweenKindId id) { return TweenKindTable[id]; }

void MakeTweenChannels(float begin[kTweenChannels], float end[kTweenChannels], const TweenKindDesc& desc,
                       const float pos[2], float scale, float angle) {
  // Both ends get the same position, so the sprite stands still.
  begin[0] = end[0] = pos[0];
  begin[1] = end[1] = pos[1];
  for (int i = 0; i < 2; ++i) {
    // At scale 2 the guard ring runs from 2.0 to 2.6.
    begin[2 + i] = desc.beginScale[i] * scale;
    end[2 + i] = desc.endScale[i] * scale;
  }
  for (int i = 0; i < 4; ++i) {
    begin[4 + i] = desc.beginColor[i];
    end[4 + i] = desc.endColor[i];
  }
  // Added to both ends, the angle turns the picture without changing how far it spins.
  begin[8] = desc.beginAngle + angle;
  end[8] = desc.endAngle + angle;
}

bool EvalTween(float out[kTweenChannels], const float begin[kTweenChannels], const float end[kTweenChannels],
               int32_t frame, int32_t duration) {
  // This test comes before the division, so a duration of 0 ends at once. The end values are
  // copied, which makes the last frame exact.
  if (frame >= duration) {
    for (int i = 0; i < kTweenChannels; ++i) out[i] = end[i];
    return false;
  }
  // Frame 4 of 16 gives t = 0.25; t stays below 1 here, as frame 16 has already taken the branch
  // above.
  const float t = float(frame) / float(duration);
  for (int i = 0; i < kTweenChannels; ++i) out[i] = Interpolate(begin[i], end[i], t, kCurve[i]);
  return true;
}
