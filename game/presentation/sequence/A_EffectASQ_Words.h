#pragma once
// The word sequences of a stage (READY, TIME UP, the miss word, the clear word) and a boss's speech
// bubble: trailing copies of one image, each a play-once part with its own delay and brightness.
#include "A_EffectASQPartsBase.h"

class A_EffectASQ_ReadyCtrl : public A_EffectASQCtrlBasePS {
 public:
  A_EffectASQ_ReadyCtrl() { kind = 0; }
  bool Create(int32_t group, float depth);
};

// Stays on screen at its final pose once played.
class A_EffectASQ_TimeUpCtrl : public A_EffectASQCtrlBasePS {
 public:
  A_EffectASQ_TimeUpCtrl() {
    kind = 1;
    mc_keepShown = true;
  }
  bool Create(int32_t group, float depth);
};

class A_EffectASQ_SayItCtrl : public A_EffectASQCtrlBasePS {
 public:
  A_EffectASQ_SayItCtrl() { kind = 2; }
  bool Create(int32_t group, float depth);
};

// Five letter cells, each a front letter (played first) and a glow behind it.
class A_EffectASQ_GantroCtrl : public A_EffectASQCtrlBasePS {
 public:
  A_EffectASQ_GantroCtrl() { kind = 3; }
  bool Create(int32_t group, float depth);
};

// Follows a world sprite (the boss's body) at an offset; can be replayed.
class A_EffectASQ_TalkCtrl : public A_EffectASQCtrlBasePS {
 public:
  A_EffectASQ_TalkCtrl() { kind = 4; }
  bool Create(int32_t group, int32_t anchorSprite, const char* imageSet, const float offset[2], float depth);
  void Restart();
};
