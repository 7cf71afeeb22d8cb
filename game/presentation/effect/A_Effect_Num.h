#pragma once
// Texts that pop up, rise and fade: the damage number over a hit object (the miss picture for 0), the
// 1UP / LV UP / HP UP / SP UP captions over the player and the THANKS picture of a rescued friend. Numbers
// and captions follow their object while it exists.
#include <cstdint>

#include "A_EffectBase.h"

struct NumParam {
  int32_t value;      // the HP change; its absolute value is shown, 0 shows the miss picture
  uint32_t anchorId;  // the object the number belongs to
  float offsetX, offsetY;  // from the object's position to the number's centre
  uint32_t colour;    // ARGB tint of the digits
  float depth;
};

struct XXUpParam {
  int32_t delay;  // frames before the caption moves and its sound plays
  uint32_t anchorId;
  float depth;
};

struct ThanksParam {
  float x, y;  // world position of the rescued friend's item
  float depth;
  uint8_t alternate;  // frame 1 of the picture instead of frame 0
};

// What each digit or caption sprite carries as its extra data: its entry lies at anchor + offset.
struct NumAnchor {
  uint32_t anchorId;
  float anchorX, anchorY;
  float offsetX, offsetY;
};

class A_Effect_Num : public A_EffectBaseL {
 public:
  A_Effect_Num() : A_Effect_Num(EFFECT_NUM) {}
  bool FrameMove() override;
  // Pixels per frame the text rises.
  virtual float RiseSpeed() { return 1.5f; }
  // Replaces any earlier sprites; on failure the effect holds none and ends at its first frame.
  virtual bool Create(const void* param);
  bool Create(const NumParam* param) { return Create(static_cast<const void*>(param)); }

  int32_t GetFrame() const { return mc_frame; }

 protected:
  explicit A_Effect_Num(int32_t kind) : A_EffectBaseL(kind), mc_frame(0) {}
  // One frame of the rise and fade of every entry; anchored entries follow their live object.
  bool prvRise(bool anchored);

  int32_t mc_frame;
};

class A_Effect_XXUp : public A_Effect_Num {
 public:
  // kind 2 1UP, 3 LV UP, 4 HP UP, 5 SP UP.
  explicit A_Effect_XXUp(int32_t kind) : A_Effect_Num(kind), mc_delay(0) {}
  bool FrameMove() override;
  float RiseSpeed() override { return 1.0f; }
  bool Create(const void* param) override;
  bool Create(const XXUpParam* param) { return Create(static_cast<const void*>(param)); }

 private:
  int32_t mc_delay;
};

class A_Effect_Thanks : public A_Effect_Num {
 public:
  A_Effect_Thanks() : A_Effect_Num(EFFECT_THANKS) {}
  bool FrameMove() override;
  float RiseSpeed() override { return 1.0f; }
  bool Create(const void* param) override;
  bool Create(const ThanksParam* param) { return Create(static_cast<const void*>(param)); }
};
