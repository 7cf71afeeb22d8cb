/*
 * Plays keyframed poses onto screen sprites, one sprite and one sequence controller per part.
 * Create loads keys and steps and makes a player; after that each frame runs PlayStep, which
 * starts or advances the player, and then Apply, which copies the current pose to the sprite. The
 * phase field links the two: 0 means start on the next step, 1 running, 2 finished, and poses are
 * copied in phase 1 alone. In/out parts add a mode that picks which of two players runs, and the
 * play-once controller forwards each call to the parts it owns.
 */
#include "A_EffectASQPartsBase.h"

#include <new>

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"
#include "ScreenSprite.h"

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
  DeleteScreenSprite(&sprite);
  if (seqCtrl) {
    seqCtrl->Clear();
    delete seqCtrl;
    seqCtrl = nullptr;
  }
}

// Releasing first lets a part be set up again without leaking its former controller; phase 0 makes
// the next PlayStep start from the beginning.
bool A_EffectASQPartsBase::SetupSequence() {
  Release();
  phase = 0;
  seqCtrl = new (std::nothrow) NActSeqCtrl();
  if (!seqCtrl) return false;
  seqCtrl->Clear();
  return true;
}

bool A_EffectASQPartsBase::prvCreate(NdxgS2Type& record, const char* imageSet) {
  if (!SetupSequence() || !CreateScreenTexture(&sprite, record, imageSet)) {
    Release();
    return false;
  }
  return true;
}

bool A_EffectASQPartsBasePS::Create(NdxgS1Type record, const SequencePartDesc& desc, uint32_t delay) {
  Release();
  player = -1;
  apply = desc.apply;
  if (!SetupSequence()) {
    Release();
    return false;
  }
  record.imageSet = FindImageSet(desc.imageSet);
  if (!record.imageSet || !CreateScreenCell(&sprite, record)) {
    Release();
    return false;
  }
  for (int32_t i = 0; i < desc.keyCount; ++i) {
    const SequenceKey& k = desc.keys[i];
    NActSeqKeyType key;
    key.channel[0] = k.x;
    key.channel[1] = k.y;
    key.channel[2] = k.sx;
    key.channel[3] = k.sy;
    key.color[0] = k.a;
    key.color[1] = k.r;
    key.color[2] = k.g;
    key.color[3] = k.b;
    seqCtrl->SetKey(i, &key);
  }
  std::vector<NActSeqStepType> steps;
  for (int32_t i = 0; i < desc.stepCount; ++i) {
    const SequenceStep& s = desc.steps[i];
    NActSeqStepType step;
    step.fromKey = s.from;
    step.toKey = s.to;
    // The caller's delay replaces the first step's own wait, so parts sharing one description can
    // start staggered.
    step.waitFrames = i == 0 ? delay : s.wait;
    step.tweenFrames = s.tween;
    step.curve[0] = s.curveX;
    step.curve[1] = s.curveY;
    step.curve[2] = s.curveSx;
    step.curve[3] = s.curveSy;
    // Slots 4 to 11 share one curve, so the colour values move together.
    for (int c = 4; c < 12; ++c) step.curve[c] = s.curveColour;
    steps.push_back(step);
  }
  if (!seqCtrl->SetSequence(0, &steps) || !seqCtrl->CreatePlayer(&player, 0)) {
    Release();
    return false;
  }
  return true;
}

bool A_EffectASQPartsBasePS::PlayStep(bool keepShown) {
  if (phase == 0) {
    if (seqCtrl) seqCtrl->Start(player, 0, 0, 0, 0);
    phase = 1;
  }
  if (phase != 1) return false;
  // The end is tested before Update, so the pose of the last advance has had its Apply by the time
  // the sprite is hidden. This frame still returns true; the next call returns false.
  if (!seqCtrl || seqCtrl->GetState(player) == 2) {
    NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
    if (!keepShown && sprites) sprites->SetVisible(sprite, false);
    phase = 2;
    return true;
  }
  seqCtrl->Update();
  return true;
}

void A_EffectASQPartsBasePS::Apply() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  NActSeqKeyType v;
  // Outside phase 1 nothing is copied; otherwise the SetVisible below would bring back a sprite
  // PlayStep has just hidden.
  if (!sprites || !seqCtrl || player == -1 || phase != 1 || !seqCtrl->GetValues(&v, player)) return;
  sprites->SetVisible(sprite, true);
  const float scale[2] = {v.channel[2], v.channel[3]};
  sprites->SetScaleVec(sprite, scale);
  float pos[2] = {v.channel[0], v.channel[1]};
  if (apply == APPLY_ANCHORED) {
    float anchor[2] = {0.0f, 0.0f};
    if (NdxgLSpriteCtrl* world = GetWorldSpriteCtrl()) world->GetPositionVec(anchor, anchorSprite);
    pos[0] = offset[0] + anchor[0];
    // The world sprite's y is flipped against the 480-high screen: anchor y 100 with offset -20
    // gives 480 - 100 - 20 = 360.
    pos[1] = 480.0f - anchor[1] + offset[1];
  }
  if (apply != APPLY_COLOUR_ONLY) sprites->SetPositionVec(sprite, pos);
  const float alpha = v.color[0] / 255.0f;
  switch (apply) {
    case APPLY_FULL_COLOUR: {
      const float rgba[4] = {v.color[1] / 255.0f, v.color[2] / 255.0f, v.color[3] / 255.0f, alpha * param};
      sprites->SetColor(sprite, rgba);
      break;
    }
    case APPLY_COLOUR_ONLY: {
      const float rgba[4] = {v.color[1] / 255.0f, v.color[2] / 255.0f, v.color[3] / 255.0f, alpha};
      sprites->SetColor(sprite, rgba);
      break;
    }
    case APPLY_ALPHA_ONLY:
      sprites->SetAlpha(sprite, alpha);
      break;
    case APPLY_ANCHORED:
      sprites->SetAlpha(sprite, alpha * param);
      break;
    default:
      break;
  }
}

void A_EffectASQPartsBasePS::Stop() {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetVisible(sprite, false);
  if (seqCtrl) seqCtrl->StopAll();
}

void A_EffectASQPartsBaseIO::BeginIn() {
  phase = 0;
  mode = MODE_IN;
}

void A_EffectASQPartsBaseIO::BeginOut() {
  phase = 0;
  mode = MODE_OUT;
}

int32_t A_EffectASQPartsBaseIO::prvHandle() const {
  return mode == MODE_IN ? inPlayer : mode == MODE_OUT ? outPlayer : -1;
}

void A_EffectASQPartsBaseIO::PlayStep() {
  const int32_t handle = prvHandle();
  if (handle < 0 || !seqCtrl) return;
  if (phase == 0) {
    seqCtrl->Start(handle, 0, 1, 1, 0);
    phase = 1;
  }
  if (phase != 1) return;
  if (seqCtrl->GetState(handle) == 2) {
    phase = 2;
    // An in run ends shown and an out run ends idle. Both leave prvHandle at -1, so the sprite
    // keeps the last pose copied to it.
    mode = mode == MODE_IN ? MODE_SHOWN : MODE_IDLE;
  } else {
    seqCtrl->Update();
  }
}

bool A_EffectASQPartsBaseIO::prvValues(NActSeqKeyType* out) const {
  const int32_t handle = prvHandle();
  return seqCtrl && handle >= 0 && phase == 1 && seqCtrl->GetValues(out, handle);
}

bool A_EffectASQCtrlBasePS::Play() {
  bool running = false;
  // The |= does not short-circuit, so each part advances even after an earlier one has reported
  // running.
  for (A_EffectASQPartsBasePS* part : mc_parts) running |= part->PlayStep(mc_keepShown);
  return running;
}

void A_EffectASQCtrlBasePS::Update() {
  for (A_EffectASQPartsBasePS* part : mc_parts) part->Apply();
}

void A_EffectASQCtrlBasePS::Stop() {
  for (A_EffectASQPartsBasePS* part : mc_parts) part->Stop();
}

void A_EffectASQCtrlBasePS::ReleaseParts() {
  for (A_EffectASQPartsBasePS* part : mc_parts) delete part;
  mc_parts.clear();
}

// Drops any earlier parts first. The new ones have no sprite or player until their own Create is
// called.
bool A_EffectASQCtrlBasePS::AllocParts(int32_t count) {
  ReleaseParts();
  for (int32_t i = 0; i < count; ++i) {
    A_EffectASQPartsBasePS* part = new (std::nothrow) A_EffectASQPartsBasePS();
    if (!part) {
      ReleaseParts();
      return false;
    }
    mc_parts.push_back(part);
  }
  return true;
}
