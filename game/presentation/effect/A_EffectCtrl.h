#pragma once
// The effects of a stage: owns every effect added, steps them once a frame, drops the finished ones and
// places them for the scroll position.
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "A_EffectBase.h"

class A_EffectCtrl {
 public:
  A_EffectCtrl() = default;
  A_EffectCtrl(const A_EffectCtrl&) = delete;
  A_EffectCtrl& operator=(const A_EffectCtrl&) = delete;
  virtual ~A_EffectCtrl();

  bool Init();
  // Takes the effect over, whether its creation succeeded or not.
  void Add(A_EffectBase* effect);
  void FrameMove();
  void Draw(const float scroll[2]);
  bool HasKind(int32_t kind) const;
  // Releases and deletes every effect.
  void Clear();

  size_t GetCount() const { return mc_effects.size(); }
  A_EffectBase* GetEffect(size_t i) const { return mc_effects[i]; }

 private:
  std::vector<A_EffectBase*> mc_effects;
};

// Makes an effect E, creates it with args and adds it to effects; nothing without a controller or when
// the effect cannot be allocated.
template <class E, class... Args>
void AddNewEffect(A_EffectCtrl* effects, Args&&... args) {
  if (effects == nullptr) return;
  E* effect = new (std::nothrow) E();
  if (effect == nullptr) return;
  effect->Create(std::forward<Args>(args)...);
  effects->Add(effect);
}
