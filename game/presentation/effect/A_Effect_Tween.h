#pragma once
// The one-sprite flashes of hits, guards, HP/SP blocks and save points: each kind only picks its picture
// and tween (EffectTween.h); A_EffectBaseBE runs it. pos is a world position; the sprite's priority is
// 500 + depth.
#include "A_EffectBase.h"

// A streak at a random direction (one draw of the shared generator) that widens, thins and fades.
class A_Effect_HitVSSlash : public A_EffectBaseBE {
 public:
  A_Effect_HitVSSlash() : A_EffectBaseBE(EFFECT_HIT_FLASH) {}
  bool Create(const float pos[2], float depth);
};

// A flash or tween kind without a parameter of its own.
template <TweenKindId Id, int32_t Kind>
class A_Effect_TweenKind : public A_EffectBaseBE {
 public:
  A_Effect_TweenKind() : A_EffectBaseBE(Kind) {}
  bool Create(const float pos[2], float depth) { return prvCreateTween(Id, pos, 1.0f, 0.0f, depth); }
};

typedef A_Effect_TweenKind<TWEEN_HIT_HPSP_AREA01, EFFECT_HIT_FLASH> A_Effect_HitHpSpArea01;
typedef A_Effect_TweenKind<TWEEN_HIT_HPSP_AREA02, EFFECT_HIT_FLASH> A_Effect_HitHpSpArea02;
typedef A_Effect_TweenKind<TWEEN_HIT_KIRRA_SHOOT, EFFECT_HIT_KIRRA_SHOOT> A_Effect_HitKirraShoot;
typedef A_Effect_TweenKind<TWEEN_SAVE_POINT01, EFFECT_SAVE_POINT01> A_Effect_SavePoint01;
typedef A_Effect_TweenKind<TWEEN_SAVE_POINT02, EFFECT_SAVE_POINT02> A_Effect_SavePoint02;
typedef A_Effect_TweenKind<TWEEN_SAVE_POINT03, EFFECT_SAVE_POINT03> A_Effect_SavePoint03;

// The guard ring, at scale s growing to 1.3 s while it fades out completely.
class A_Effect_Guard : public A_EffectBaseBE {
 public:
  A_Effect_Guard() : A_EffectBaseBE(EFFECT_GUARD) {}
  bool Create(const float pos[2], float scale, float depth);
};
