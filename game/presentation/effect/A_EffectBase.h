#pragma once
// Short-lived decorations of the stage (damage numbers, sparks, flashes, captions): world sprites in group
// 19 placed from world positions relative to the scroll. The effect controller owns and steps them.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "EffectTween.h"

enum EffectKind : int32_t {
  EFFECT_NUM = 0,
  EFFECT_DMG01 = 1,
  EFFECT_1UP = 2,
  EFFECT_LV_UP = 3,
  EFFECT_HP_UP = 4,
  EFFECT_SP_UP = 5,
  EFFECT_THANKS = 6,
  EFFECT_BOMB = 7,
  EFFECT_HIT_FLASH = 8,
  EFFECT_HIT_KIRRA_SHOOT = 10,
  EFFECT_GUARD = 11,
  EFFECT_SAVE_POINT01 = 12,
  EFFECT_SAVE_POINT02 = 13,
  EFFECT_SAVE_POINT03 = 14,
  EFFECT_BOSS_DIE = 15
};

const int32_t kEffectSpriteGroup = 19;
const float kEffectBaseDepth = 500.0f;

// One sprite of an effect.
struct EffectSpriteEntry {
  float drawnX = 99999.0f, drawnY = 99999.0f;  // the scroll-relative position last placed; a sentinel first
  NLSPRITEID sprite = -1;
  NMEMSNDID voice = -1;  // a voice that follows the sprite
  float x = 0.0f, y = 0.0f;  // world position
  uint8_t visible = 0;
  uint8_t followsScroll = 1;  // clear: the effect places the sprite itself, in sprite space
};

class A_EffectBase : public A_Interface {
 public:
  explicit A_EffectBase(int32_t kind) : mc_kind(kind) {}
  A_EffectBase(const A_EffectBase&) = delete;
  A_EffectBase& operator=(const A_EffectBase&) = delete;
  // Frees every sprite and voice; may be called more than once.
  virtual void Release() = 0;
  // One frame; false when finished (also when the effect has no sprites).
  virtual bool FrameMove() = 0;
  virtual void Draw(const float scroll[2]) = 0;

  int32_t GetKind() const { return mc_kind; }

 protected:
  const int32_t mc_kind;
};

// An effect made of a list of sprites.
class A_EffectBaseL : public A_EffectBase {
 public:
  explicit A_EffectBaseL(int32_t kind) : A_EffectBase(kind), mc_entries(nullptr), mc_entryCount(0) {}
  ~A_EffectBaseL() override;
  void Release() override;
  void Draw(const float scroll[2]) override;

  int32_t GetEntryCount() const { return mc_entryCount; }
  const EffectSpriteEntry* GetEntry(int32_t i) const { return mc_entries + i; }

 protected:
  // count constructed entries in place of any; false (none) when they cannot be allocated.
  bool prvAllocEntries(int32_t count);
  // The entry's sprite from the record. When the sprite table is full the whole effect is released and
  // the answer is false, so that it ends at its first frame instead of waiting on a sprite that does not
  // exist.
  template <class R>
  bool prvCreateSprite(EffectSpriteEntry* entry, const R& record, const NAniPlayerCtrl* player);

  EffectSpriteEntry* mc_entries;
  int32_t mc_entryCount;
};

// An effect of one sprite whose position, scale, colour and angle move from a begin set to an end set.
class A_EffectBaseBE : public A_EffectBaseL {
 public:
  explicit A_EffectBaseBE(int32_t kind);
  // One entry and the tween; false (nothing changed) when the entry cannot be allocated.
  bool SetTween(const float begin[kTweenChannels], const float end[kTweenChannels], float depthDrift, int32_t delay,
                int32_t duration);
  bool FrameMove() override;

 protected:
  // The model of every flash: Release, the kind's tween at pos, then its additive sprite, hidden until it
  // moves. False when the tween or the picture is missing.
  bool prvCreateTween(TweenKindId id, const float pos[2], float scale, float angle, float depth);

  float mc_begin[kTweenChannels];
  float mc_end[kTweenChannels];
  float mc_depthDrift;
  int32_t mc_delay;
  int32_t mc_duration;
  int32_t mc_frame;
};
