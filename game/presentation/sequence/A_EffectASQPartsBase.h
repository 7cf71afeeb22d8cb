#pragma once
// A part of a special sequence: one screen sprite driven by keyframe players of its own NActSeqCtrl.
// Channels: 0 x, 1 y, 2 scale x, 3 scale y; the first colour quad is A, R, G, B.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class NActSeqCtrl;
class NdxgS2Type;
struct NActSeqKeyType;
struct NActSeqStepType;

enum { kSeqX = 0, kSeqY = 1, kSeqScaleX = 2, kSeqScaleY = 3, kSeqAlpha = 4 };  // curve slots of a step
enum { kCurveLinear = 0, kCurveEaseOut = 1, kCurveEaseIn = 5 };

// A zeroed key with the given channels and alpha.
NActSeqKeyType MakeSeqKey(float x, float y, float sx, float sy, uint8_t alpha);
// A step from -> to with the wait and tween; curves all linear.
NActSeqStepType MakeSeqStep(int32_t from, int32_t to, uint32_t wait, uint32_t tween);

class A_EffectASQPartsBase : public A_Interface {
 public:
  ~A_EffectASQPartsBase() override { Release(); }
  virtual void Release();
  // Release, then a new, empty NActSeqCtrl; false (everything released) when memory runs out.
  bool SetupSequence();

  NTLSPRITEID mc_sprite;
  NActSeqCtrl* mc_seqCtrl = nullptr;
  int32_t mc_phase = 0;

 protected:
  // The common steps of every part's Create: a sequence controller and the sprite made from record with
  // frame 0 of imageSet. False, with everything released, when either fails.
  bool prvCreate(NdxgS2Type& record, const char* imageSet);
};

// A part with an in sequence and an out sequence.
class A_EffectASQPartsBaseIO : public A_EffectASQPartsBase {
 public:
  enum { MODE_IDLE = 0, MODE_IN = 1, MODE_SHOWN = 2, MODE_OUT = 3 };

  void BeginIn();
  void BeginOut();
  bool IsIdle() const { return mc_mode == MODE_IDLE || mc_mode == MODE_SHOWN; }
  // One frame of the running in or out sequence; nothing in any other mode.
  void PlayStep();

  int32_t mc_mode = MODE_IDLE;
  int32_t mc_inPlayer = -1;
  int32_t mc_outPlayer = -1;

 protected:
  // The current values of the running player; false when nothing runs that Apply should copy.
  bool prvValues(NActSeqKeyType* out) const;
  int32_t prvHandle() const;
};
