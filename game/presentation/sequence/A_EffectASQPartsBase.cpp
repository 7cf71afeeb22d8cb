#include "A_EffectASQPartsBase.h"

#include <new>

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "ScreenSprite.h"
#include "Util/NActSeqCtrl.h"

NActSeqKeyType MakeSeqKey(float x, float y, float sx, float sy, uint8_t alpha) {
  NActSeqKeyType key;
  key.channel[0] = x;
  key.channel[1] = y;
  key.channel[2] = sx;
  key.channel[3] = sy;
  key.color[0] = alpha;
  return key;
}

NActSeqStepType MakeSeqStep(int32_t from, int32_t to, uint32_t wait, uint32_t tween) {
  NActSeqStepType step;
  step.fromKey = from;
  step.toKey = to;
  step.waitFrames = wait;
  step.tweenFrames = tween;
  return step;
}

void A_EffectASQPartsBase::Release() {
  DeleteScreenSprite(&mc_sprite);
  if (mc_seqCtrl) mc_seqCtrl->Clear();
  delete mc_seqCtrl;
  mc_seqCtrl = nullptr;
}

bool A_EffectASQPartsBase::SetupSequence() {
  Release();
  mc_phase = 0;
  mc_seqCtrl = new (std::nothrow) NActSeqCtrl;
  if (!mc_seqCtrl) return false;
  mc_seqCtrl->Clear();
  return true;
}

bool A_EffectASQPartsBase::prvCreate(NdxgS2Type& record, const char* imageSet) {
  if (!SetupSequence() || !CreateScreenTexture(&mc_sprite, record, imageSet)) {
    Release();
    return false;
  }
  return true;
}

void A_EffectASQPartsBaseIO::BeginIn() {
  mc_phase = 0;
  mc_mode = MODE_IN;
}

void A_EffectASQPartsBaseIO::BeginOut() {
  mc_phase = 0;
  mc_mode = MODE_OUT;
}

int32_t A_EffectASQPartsBaseIO::prvHandle() const {
  return mc_mode == MODE_IN ? mc_inPlayer : mc_mode == MODE_OUT ? mc_outPlayer : -1;
}

void A_EffectASQPartsBaseIO::PlayStep() {
  const int32_t handle = prvHandle();
  if (handle < 0 || !mc_seqCtrl) return;
  if (mc_phase == 0) {
    mc_seqCtrl->Start(handle, 0, 1, 1, 0);
    mc_phase = 1;
  }
  if (mc_phase != 1) return;
  if (mc_seqCtrl->GetState(handle) == 2) {
    mc_phase = 2;
    mc_mode = mc_mode == MODE_IN ? MODE_SHOWN : MODE_IDLE;
  } else {
    mc_seqCtrl->Update();
  }
}

bool A_EffectASQPartsBaseIO::prvValues(NActSeqKeyType* out) const {
  const int32_t handle = prvHandle();
  return mc_seqCtrl && handle >= 0 && mc_phase == 1 && mc_seqCtrl->GetValues(out, handle);
}
