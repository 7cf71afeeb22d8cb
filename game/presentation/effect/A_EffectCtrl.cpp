/*
 * Steps, draws and frees the effects it holds, in the order they were added. An effect whose
 * FrameMove returns false is released and deleted in that same pass, which also removes one left
 * without entries by a failed creation.
 */
#include "A_EffectCtrl.h"

#include <algorithm>

A_EffectCtrl::~A_EffectCtrl() { Clear(); }

bool A_EffectCtrl::Init() {
  Clear();
  return true;
}

void A_EffectCtrl::Add(A_EffectBase* effect) {
  if (effect != nullptr) mc_effects.push_back(effect);
}

void A_EffectCtrl::FrameMove() {
  size_t i = 0;
  while (i < mc_effects.size()) {
    A_EffectBase* effect = mc_effects[i];
    if (effect->FrameMove()) {
      ++i;
      continue;
    }
    effect->Release();
    delete effect;
    // The next effect slides into place i, so i is not advanced.
    mc_effects.erase(mc_effects.begin() + std::ptrdiff_t(i));
  }
}

void A_EffectCtrl::Draw(const float scroll[2]) {
  for (A_EffectBase* effect : mc_effects) effect->Draw(scroll);
}

bool A_EffectCtrl::HasKind(int32_t kind) const {
  return std::any_of(mc_effects.begin(), mc_effects.end(),
                     [kind](const A_EffectBase* e) { return e->GetKind() == kind; });
}

void A_EffectCtrl::Clear() {
  for (A_EffectBase* effect : mc_effects) {
    effect->Release();
    delete effect;
  }
  mc_effects.clear();
}
