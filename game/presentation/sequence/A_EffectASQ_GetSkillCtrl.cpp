/*
 * Runs a three-part banner that enters on StartIn, stays, and leaves on StartOut. Create builds
 * all three parts or none, each with an in player and an out player. A Start call just records a
 * request; the next Play hands it to the parts, later ones step them until all are at rest, and
 * Update copies their poses to the sprites. The controller owns the parts, so once Create has
 * returned, a set pointer to F means the other two exist as well.
 */
#include "A_EffectASQ_GetSkillCtrl.h"

#include <new>
#include <vector>

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "Util/NActSeqCtrl.h"

namespace {
const float kBottom = 480.0f;
const uint32_t kSlideFrames = 12;
const uint32_t kFoldFrames = 6;

// The sprite record every banner part starts from.
NdxgS2Type stprvRecord(int32_t group, float x, float y, float originX, float originY, float depth) {
  NdxgS2Type record;
  record.Reset(group);
  record.x = x;
  record.y = y;
  record.originX = originX;
  record.originY = originY;
  record.priority = depth;
  return record;
}
}  // namespace

bool A_EffectASQ_GetSkill_PartsSlide::prvCreate(int32_t group, const char* imageSet, int32_t delay, float depth,
                                                float originX, float originY, float restX) {
  NdxgS2Type record = stprvRecord(group, -640.0f, kBottom, originX, originY, depth);
  if (!A_EffectASQPartsBase::prvCreate(record, imageSet)) return false;
  // Key 0 is off the left, key 1 at rest, key 2 at rest but transparent. In runs 0 to 1 and out
  // runs 1 to 2, so leaving changes alpha while x stays put.
  const NActSeqKeyType keys[3] = {MakeSeqKey(-640, 0, 0, 0, 255), MakeSeqKey(restX, 0, 0, 0, 255),
                                  MakeSeqKey(restX, 0, 0, 0, 0)};
  for (int32_t k = 0; k < 3; ++k) seqCtrl->SetKey(k, &keys[k]);
  std::vector<NActSeqStepType> in = {MakeSeqStep(0, 1, uint32_t(delay), kSlideFrames)};
  in[0].curve[kSeqScaleX] = kCurveEaseOut;
  const std::vector<NActSeqStepType> out = {MakeSeqStep(1, 2, 0, kSlideFrames)};
  if (!seqCtrl->SetSequence(0, &in) || !seqCtrl->SetSequence(1, &out) ||
      !seqCtrl->CreatePlayer(&inPlayer, 0) || !seqCtrl->CreatePlayer(&outPlayer, 1)) {
    Release();
    return false;
  }
  return true;
}

void A_EffectASQ_GetSkill_PartsSlide::Apply() {
  NActSeqKeyType values;
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites || !prvValues(&values)) return;
  // The keys hold zero for y and scale, so neither is copied: y is kBottom and the sprite keeps
  // its own scale.
  sprites->SetPosition(sprite, values.channel[0], kBottom);
  sprites->SetAlpha(sprite, values.color[0] / 255.0f);
}

bool A_EffectASQ_GetSkill_PartsF::Create(int32_t group, const char* imageSet, int32_t delay, float depth) {
  return prvCreate(group, imageSet, delay, depth, 160.0f, 480.0f, 512.0f);
}

bool A_EffectASQ_GetSkill_PartsP::Create(int32_t group, const char* imageSet, int32_t delay, float depth) {
  return prvCreate(group, imageSet, delay, depth, 128.0f, 256.0f, 96.0f);
}

bool A_EffectASQ_GetSkill_PartsM::Create(int32_t group, const char* imageSet, int32_t delay, float depth) {
  NdxgS2Type record = stprvRecord(group, 320.0f, 240.0f, 320.0f, 128.0f, depth);
  // Zero scale hides the band until its in player supplies a pose.
  record.scaleX = record.scaleY = 0.0f;
  if (!A_EffectASQPartsBase::prvCreate(record, imageSet)) return false;
  // Height 0 makes the band vanish at the flat end without fading. The keys' alpha of 0 has no
  // effect because Apply copies scale alone.
  const NActSeqKeyType flat = MakeSeqKey(0, 0, 2.0f, 0.0f, 0);
  const NActSeqKeyType full = MakeSeqKey(0, 0, 1.0f, 1.0f, 0);
  seqCtrl->SetKey(0, &flat);
  seqCtrl->SetKey(1, &full);
  std::vector<NActSeqStepType> in = {MakeSeqStep(0, 1, uint32_t(delay), kFoldFrames)};
  in[0].curve[kSeqScaleX] = in[0].curve[kSeqScaleY] = kCurveEaseIn;
  std::vector<NActSeqStepType> out = {MakeSeqStep(1, 0, 0, kFoldFrames)};
  out[0].curve[kSeqScaleX] = out[0].curve[kSeqScaleY] = kCurveEaseOut;
  if (!seqCtrl->SetSequence(0, &in) || !seqCtrl->SetSequence(1, &out) ||
      !seqCtrl->CreatePlayer(&inPlayer, 0) || !seqCtrl->CreatePlayer(&outPlayer, 1)) {
    Release();
    return false;
  }
  return true;
}

void A_EffectASQ_GetSkill_PartsM::Apply() {
  NActSeqKeyType values;
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (sprites && prvValues(&values)) sprites->SetScale(sprite, values.channel[2], values.channel[3]);
}

bool A_EffectASQ_GetSkillCtrl::Create(int32_t group, const char* imageF, const char* imageM, const char* imageP,
                                      float depth) {
  ReleaseParts();
  mc_partF = new (std::nothrow) A_EffectASQ_GetSkill_PartsF;
  mc_partM = new (std::nothrow) A_EffectASQ_GetSkill_PartsM;
  mc_partP = new (std::nothrow) A_EffectASQ_GetSkill_PartsP;
  // The delays stagger the entrance: P slides during frames 0 to 12, F from 4 to 16, and M unfolds
  // from 12 to 18, once P has arrived. A failed part stops the chain and all three are freed.
  const bool ok = mc_partF && mc_partM && mc_partP && mc_partP->Create(group, imageP, 0, depth) &&
                  mc_partF->Create(group, imageF, 4, depth + 1) && mc_partM->Create(group, imageM, 12, depth + 2);
  if (!ok) ReleaseParts();
  return ok;
}

void A_EffectASQ_GetSkillCtrl::StartIn() {
  mc_request = REQUEST_IN;
  mc_started = 0;
}

void A_EffectASQ_GetSkillCtrl::StartOut() {
  mc_request = REQUEST_OUT;
  mc_started = 0;
}

bool A_EffectASQ_GetSkillCtrl::Play() {
  if (mc_request == REQUEST_NONE || !mc_partF) return false;
  A_EffectASQPartsBaseIO* const parts[3] = {mc_partF, mc_partM, mc_partP};
  if (!mc_started) {
    // This call just arms the parts; they take their first step on the next Play.
    for (A_EffectASQPartsBaseIO* part : parts) mc_request == REQUEST_IN ? part->BeginIn() : part->BeginOut();
    mc_started = 1;
    return false;
  }
  bool allIdle = true;
  for (A_EffectASQPartsBaseIO* part : parts) {
    if (part->IsIdle()) continue;
    part->PlayStep();
    allIdle = false;
  }
  // A part that finishes in this call still counted as busy, so the request clears one Play later.
  if (allIdle) mc_request = REQUEST_NONE;
  return false;
}

void A_EffectASQ_GetSkillCtrl::Update() {
  if (mc_partF) mc_partF->Apply();
  if (mc_partM) mc_partM->Apply();
  if (mc_partP) mc_partP->Apply();
}

void A_EffectASQ_GetSkillCtrl::ReleaseParts() {
  delete mc_partF;
  delete mc_partM;
  delete mc_partP;
  mc_partF = nullptr;
  mc_partM = nullptr;
  mc_partP = nullptr;
}
