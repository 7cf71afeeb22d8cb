#pragma once
// The parts of the special sequences: each part owns one screen sprite and one keyframe controller with one
// sequence (id 0) and one player, and copies the player's pose into its sprite. Keys use channel 0/1 for
// the screen position, 2/3 for the scale and the first colour quad as A, R, G, B.
#include <cstdint>
#include <vector>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "Util/NActSeqCtrl.h"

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
// One step: from and to key, wait and tween frames, and the easing curve of x, of y, of sx and sy, and of
// the colour bytes.
struct SequenceStep {
  int32_t from, to;
  uint32_t wait, tween;
  uint8_t curveX, curveY, curveScale, curveColour;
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
