/*
 * Both effects only choose a tween kind: the slash adds an angle drawn in whole degrees below 180,
 * the guard its caller's scale.
 */
#include "A_Effect_Tween.h"

#include "Base/NRandom.h"
#include "GameServices.h"

namespace {
const float kDegToRad = 0.017453292f;
}

bool A_Effect_HitVSSlash::Create(const float pos[2], float depth) {
  Release();
  const float angle = float(GetRandom()->Next() % 180) * kDegToRad;
  return prvCreateTween(TWEEN_HIT_VS_SLASH, pos, 1.0f, angle, depth);
}

bool A_Effect_Guard::Create(const float pos[2], float scale, float depth) {
  return prvCreateTween(TWEEN_GUARD, pos, scale, 0.0f, depth);
}
