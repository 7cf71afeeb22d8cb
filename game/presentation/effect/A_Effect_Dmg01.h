#pragma once
// The hit spark: the animation "COMM_EFF_DAMAGE" played once, after a wait.
#include "A_EffectBase.h"

class A_Effect_Dmg01 : public A_EffectBaseL {
 public:
  A_Effect_Dmg01() : A_EffectBaseL(EFFECT_DMG01), mc_wait(0) {}
  // pos a world position, scale per axis, priority 500 + depth; the animation starts after wait frames.
  bool Create(const float pos[2], const float scale[2], float depth, int32_t wait);
  // Alive while waiting, then until the animation has finished.
  bool FrameMove() override;

 private:
  int32_t mc_wait;
};
