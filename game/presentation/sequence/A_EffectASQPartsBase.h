#pragma once
// The parts and controllers of the special sequences: each part owns one screen sprite and one keyframe
// controller and copies its players' pose into its sprite; a play-once part plays one sequence (id 0), an
// in/out part an in sequence (0) and an out sequence (1). Keys use channel 0/1 for the screen position, 2/3
// for the scale and the first colour quad as A, R, G, B.
#include <cstdint>
#include <vector>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "Util/NActSeqCtrl.h"

enum { kSeqX = 0, kSeqY = 1, kSeqScaleX = 2, kSeqScaleY = 3, kSeqAlpha = 4 };  // curve slots of a step
enum { kCurveLinear = 0, kCurveEaseOut = 1, kCurveEaseIn = 5 };

// A zeroed key with the given channels and alpha.
NActSeqKeyType MakeSeqKey(float x, float y, float sx, float sy, uint8_t alpha);
// A step from -> to with the wait and tween; curves all linear.
NActSeqStepType MakeSeqStep(int32_t from, int32_t to, uint32_t wait, uint32_t tween);

// How a part puts its pose onto its sprite.
enum SequenceApply : int32_t {
  APPLY_POSITION_SCALE,  // position and scale
  APPLY_FULL_COLOUR,     // position, scale, colour with alpha x param
  APPLY_COLOUR_ONLY,     // scale and colour, the sprite stays where it was made
  APPLY_ALPHA_ONLY,      // position, scale and alpha
  APPLY_ANCHORED         // position from a world sprite plus an offset, scale, alpha x param
};

// One key of a word: x, y, scale x, scale y and A, R, G, B.
struct SequenceKey {
  float x, y, sx, sy;
  uint8_t a, r, g, b;
};
// One step: from and to key, wait and tween frames, and the easing curve of x, of y, of sx, of sy and of
// the colour bytes.
struct SequenceStep {
  int32_t from, to;
  uint32_t wait, tween;
  uint8_t curveX, curveY, curveSx, curveSy, curveColour;
};

// What a part is made of; the sprite's own fields are set by the record the caller fills.
struct SequencePartDesc {
  const char* imageSet;
  const SequenceKey* keys;
  int32_t keyCount;
  const SequenceStep* steps;  // the first step's wait is the part's delay
  int32_t stepCount;
  SequenceApply apply;
};

class A_EffectASQPartsBase : public A_Interface {
 public:
  ~A_EffectASQPartsBase() override { A_EffectASQPartsBase::Release(); }
  virtual void Release();
  // A fresh empty keyframe controller; false, with everything released, when it cannot be made.
  bool SetupSequence();

  NTLSPRITEID sprite = NTLSPRITEID(-1);
  NActSeqCtrl* seqCtrl = nullptr;
  int32_t phase = 0;

 protected:
  // A sequence controller and the sprite made from record with frame 0 of imageSet. False, with everything
  // released, when either fails.
  bool prvCreate(NdxgS2Type& record, const char* imageSet);
};

// A part that plays its sequence once.
class A_EffectASQPartsBasePS : public A_EffectASQPartsBase {
 public:
  // Builds the sprite from record (its image set and texture filled here from desc's image set, frame
  // record.frame) and the keys and steps of desc; delay replaces the first step's wait. False, with
  // everything released, when the image set is missing or memory runs out.
  bool Create(NdxgS1Type record, const SequencePartDesc& desc, uint32_t delay);
  // One frame: true while running or in its last frame, false once finished. keepShown leaves the sprite
  // visible at the end.
  bool PlayStep(bool keepShown = false);
  void Apply();
  void Stop();
  void Restart() { phase = 0; }

  int32_t player = -1;
  float param = 1.0f;  // brightness of the full-colour and anchored variants
  SequenceApply apply = APPLY_POSITION_SCALE;
  // The world sprite the anchored variant follows, and its offset.
  int32_t anchorSprite = -1;
  float offset[2] = {0.0f, 0.0f};
};

// A part with an in sequence and an out sequence.
class A_EffectASQPartsBaseIO : public A_EffectASQPartsBase {
 public:
  enum { MODE_IDLE = 0, MODE_IN = 1, MODE_SHOWN = 2, MODE_OUT = 3 };

  void BeginIn();
  void BeginOut();
  bool IsIdle() const { return mode == MODE_IDLE || mode == MODE_SHOWN; }
  // One frame of the running in or out sequence; nothing in any other mode.
  void PlayStep();

  int32_t mode = MODE_IDLE;
  int32_t inPlayer = -1;
  int32_t outPlayer = -1;

 protected:
  // The current values of the running player; false when nothing runs that Apply should copy.
  bool prvValues(NActSeqKeyType* out) const;
  int32_t prvHandle() const;
};

// Owns an array of play-once parts and plays them as one sequence.
class A_EffectASQCtrlBase : public A_Interface {
 public:
  int32_t kind = 0;
};

class A_EffectASQCtrlBasePS : public A_EffectASQCtrlBase {
 public:
  ~A_EffectASQCtrlBasePS() override { ReleaseParts(); }
  // PlayStep of every part; true while any runs.
  virtual bool Play();
  virtual void Update();
  virtual void Stop();
  void ReleaseParts();

 protected:
  // Allocates count empty parts; false when memory runs out.
  bool AllocParts(int32_t count);
  // The time-up word stays on screen after its end.
  bool mc_keepShown = false;
  std::vector<A_EffectASQPartsBasePS*> mc_parts;
};

// A sequence that plays in, stays, and plays out when asked.
class A_EffectASQCtrlBaseIO : public A_EffectASQCtrlBase {
 public:
  // One frame of the running request.
  virtual bool Play() = 0;
  // Copies every part's values into its sprite.
  virtual void Update() = 0;
};
