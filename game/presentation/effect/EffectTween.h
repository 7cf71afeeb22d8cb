#pragma once
// The begin/end tweens of the one-sprite flash effects: their channels, the table of kinds and one frame of
// the tween. Windows-free.
#include <cstdint>

// Channels: 0, 1 world position; 2, 3 scale; 4-7 colour r, g, b, a; 8 angle in radians.
enum { kTweenChannels = 9 };

enum TweenKindId : int32_t {
  TWEEN_HIT_VS_SLASH,
  TWEEN_HIT_HPSP_AREA01,
  TWEEN_HIT_HPSP_AREA02,
  TWEEN_HIT_KIRRA_SHOOT,
  TWEEN_GUARD,
  TWEEN_SAVE_POINT01,
  TWEEN_SAVE_POINT02,
  TWEEN_SAVE_POINT03,
  TWEEN_KIND_COUNT
};

struct TweenKindDesc {
  int32_t effectKind;
  const char* imageSet;
  float originX, originY;
  int32_t delay, duration;
  float depthDrift;
  float beginScale[2], beginColor[4], beginAngle;
  float endScale[2], endColor[4], endAngle;
};

const TweenKindDesc& GetTweenKindDesc(TweenKindId id);

// The channels of a kind at pos; scale multiplies both scale ends (the guard ring's size), angle is added
// to both angle ends (the slash's random direction).
void MakeTweenChannels(float begin[kTweenChannels], float end[kTweenChannels], const TweenKindDesc& desc,
                       const float pos[2], float scale, float angle);

// Frame `frame` (1 = first moving frame) of a tween of duration frames: out holds the frame's values
// (position and scale eased out, colour eased in twice, angle linear); at or past the end, the end values.
// Answers whether the tween goes on after this frame.
bool EvalTween(float out[kTweenChannels], const float begin[kTweenChannels], const float end[kTweenChannels],
               int32_t frame, int32_t duration);
