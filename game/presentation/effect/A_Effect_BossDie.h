#pragma once
// A boss's defeat: the chain of explosions with rising smoke scattered around it (A_Effect_Bomb) and the
// fixed choreography of rings and full-screen white flashes (A_Effect_BossDie), whose end the boss waits
// for. Both count their entries only once the entries exist, so a failed allocation leaves an effect that
// ends at its first frame.
#include "A_EffectBase.h"

struct BombBlast {
  EffectSpriteEntry* fire;
  EffectSpriteEntry* smoke;
  int32_t delay;  // frames until the blast starts
  float rise;     // the smoke's vertical speed
  uint8_t soundDone;
};

class A_Effect_Bomb : public A_EffectBaseL {
 public:
  A_Effect_Bomb() : A_EffectBaseL(EFFECT_BOMB), mc_blasts(nullptr), mc_blastCount(0) {}
  ~A_Effect_Bomb() override;
  void Release() override;
  // frames / 5 blasts, the first after firstDelay frames, scattered within spread of pos (world).
  bool Create(const float pos[2], float depth, int32_t firstDelay, int32_t frames, int32_t spread);
  bool FrameMove() override;

 private:
  BombBlast* mc_blasts;
  int32_t mc_blastCount;
};

struct BossDieTrackState {
  int32_t frame;
  int32_t delay;
  uint8_t soundDone;
};

class A_Effect_BossDie : public A_EffectBaseL {
 public:
  A_Effect_BossDie() : A_EffectBaseL(EFFECT_BOSS_DIE), mc_base{0.0f, 0.0f}, mc_tracks(nullptr) {}
  ~A_Effect_BossDie() override;
  void Release() override;
  bool Create(const float pos[2], float depth);
  bool FrameMove() override;

 private:
  float mc_base[2];
  BossDieTrackState* mc_tracks;
};
