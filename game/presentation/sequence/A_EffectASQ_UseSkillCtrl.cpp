/*
 * Plays a cut-in from fifteen sprite copies, three layers of five, over one additive backdrop.
 * Create builds the shared sequence controller, the backdrop and the copies; Prepare then picks a
 * special, gives the copies of its layers new players and arms sound and fade. Each frame Play
 * advances the controller and the fade, and Update copies poses to the sprites. The copies hold
 * player handles but do not own the controller, which is passed to them on each call. Play, Update
 * and Stop replace the base versions, so the inherited part list is not used.
 */
#include "A_EffectASQ_UseSkillCtrl.h"

#include <new>
#include <vector>

#include "A_EffectASQPartsBase.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "GameSound.h"
#include "ScreenSprite.h"
#include "Util/NActSeqCtrl.h"

namespace {
struct LayerEntry {
  int32_t sequence;  // also the artwork's frame; kNoLayer: the special has no such layer
  float originX;
  float depthOffset;
};
const int32_t kNoLayer = 9;
// One row per special, with columns for layers A, B and C. Special 1 fills all three with
// sequences 3, 2 and 4; the other rows leave B empty.
const LayerEntry kUseSkillLayerTable[A_EffectASQ_UseSkillCtrl::kSpecials][3] = {
    {{0, 223.0f, 0.0f}, {kNoLayer, 0.0f, 0.0f}, {1, 360.0f, 1.0f}},
    {{3, 206.0f, 1.0f}, {2, 235.0f, 0.0f}, {4, 256.0f, 2.0f}},
    {{5, 192.0f, 0.0f}, {kNoLayer, 0.0f, 0.0f}, {6, 284.0f, 1.0f}},
    {{7, 143.0f, 1.0f}, {kNoLayer, 0.0f, 0.0f}, {8, 263.0f, 0.0f}},
};
const int32_t kSequenceCount = 9;
const uint32_t kTween = 12;
const uint32_t kHold = 30;
const int32_t kSshrCalls = 14;
const int32_t kFlashFrames = 15;
const int32_t kHoldFrames = 24;
const float kArtOriginY = 256.0f;

// Keys: 0 off the left, 1 off the right, 2 in the middle, 3 swollen to three times and transparent.
void stprvBuildSequences(NActSeqCtrl* seq) {
  const NActSeqKeyType keys[4] = {MakeSeqKey(-640, 224, 1, 1, 255), MakeSeqKey(1280, 224, 1, 1, 255),
                                  MakeSeqKey(320, 224, 1, 1, 255), MakeSeqKey(320, 224, 3, 3, 0)};
  for (int32_t k = 0; k < 4; ++k) seq->SetKey(k, &keys[k]);
  for (int32_t id = 0; id < kSequenceCount; ++id) {
    // Sequences 0, 3, 5 and 7 enter from the left, 1, 4, 6 and 8 from the right, and 2 shrinks in
    // from the swollen key.
    const int32_t from = id == 2 ? 3 : (id == 0 || id == 3 || id == 5 || id == 7) ? 0 : 1;
    // A copy takes 12 frames to arrive, holds for 30 and swells away in 12, 54 in all.
    std::vector<NActSeqStepType> steps = {MakeSeqStep(from, 2, 0, kTween), MakeSeqStep(2, 3, kHold, kTween)};
    steps[0].curve[kSeqScaleX] = kCurveEaseIn;
    steps[1].curve[kSeqScaleX] = kCurveEaseOut;
    seq->SetSequence(id, &steps);
  }
}
}  // namespace

bool A_EffectASQ_UseSkill_Parts::Create(int32_t index, int32_t group, const char* imageSet, float depth) {
  Release();
  mc_baseDepth = depth;
  mc_phase = PHASE_UNASSIGNED;
  mc_index = index;
  mc_player = -1;
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = FindImageSet(imageSet);
  record.x = record.y = -1024.0f;
  // Red and green drop by a fifth per copy, from 1.0 on the head to 0.2 on copy 4, while blue
  // keeps its reset value, so the trail turns bluer.
  const float tint = 1.0f - 0.2f * index;
  record.color[0] = record.color[1] = tint;
  if (index > 0) record.renderState.srcBlend = record.renderState.destBlend = D3DBLEND_ONE;
  record.priority = 0.0f;
  CreateScreenCell(&mc_sprite, record);
  return true;
}

void A_EffectASQ_UseSkill_Parts::Assign(int32_t frame, float originX, float depthOffset, int32_t handle) {
  mc_player = handle;
  mc_phase = PHASE_ASSIGNED;
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) {
    sprites->SetFrame(mc_sprite, frame);
    sprites->SetOrigin(mc_sprite, originX, kArtOriginY);
    sprites->SetPriority(mc_sprite, mc_baseDepth + depthOffset);
  }
}

bool A_EffectASQ_UseSkill_Parts::PlayStep(NActSeqCtrl* seqCtrl) {
  if (mc_phase == PHASE_ASSIGNED) {
    // Each copy trails the one before by two frames.
    if (seqCtrl) seqCtrl->Start(mc_player, uint32_t(2 * mc_index), 0, 0, 0);
    mc_phase = PHASE_PLAYING;
    return true;
  }
  if (mc_phase != PHASE_PLAYING) return false;
  if (!seqCtrl || seqCtrl->GetState(mc_player) == 2) {
    Hide();
    mc_phase = PHASE_DONE;
  }
  return true;
}

void A_EffectASQ_UseSkill_Parts::Apply(const NActSeqCtrl* seqCtrl) {
  NActSeqKeyType values;
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites || !seqCtrl || mc_phase != PHASE_PLAYING || mc_player < 0 || !seqCtrl->GetValues(&values, mc_player)) {
    return;
  }
  sprites->SetVisible(mc_sprite, true);
  sprites->SetPosition(mc_sprite, values.channel[0], values.channel[1]);
  sprites->SetScale(mc_sprite, values.channel[2], values.channel[3]);
  // Only the head fades; the additive trail keeps its tint.
  if (mc_index == 0) sprites->SetAlpha(mc_sprite, values.color[0] / 255.0f);
}

void A_EffectASQ_UseSkill_Parts::Hide() {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetVisible(mc_sprite, false);
}

void A_EffectASQ_UseSkill_Parts::Release() { DeleteScreenSprite(&mc_sprite); }

bool A_EffectASQ_UseSkillCtrl::Create(int32_t group, const char* imageSet, float depth) {
  ReleaseParts();
  mc_seqCtrl = new (std::nothrow) NActSeqCtrl;
  if (!mc_seqCtrl) return false;
  mc_seqCtrl->Clear();
  stprvBuildSequences(mc_seqCtrl);

  NdxgS1Type backdrop;
  backdrop.Reset(group);
  backdrop.imageSet = FindImageSet("GM_USE_SKILL_BG_SET");
  backdrop.x = 320.0f;
  backdrop.y = 240.0f;
  backdrop.originX = backdrop.originY = 64.0f;
  // Scaled about its origin, the backdrop starts at 320 - 64 * 5.25 = -16 across and 240 - 64 * 4
  // = -16 down, just past the screen's corner.
  backdrop.scaleX = 5.25f;
  backdrop.scaleY = 4.0f;
  backdrop.renderState.srcBlend = backdrop.renderState.destBlend = D3DBLEND_ONE;
  // With additive blending a black sprite adds nothing, so the backdrop is unseen until the fade
  // raises its colour.
  for (float& c : backdrop.color) c = 0.0f;
  backdrop.priority = depth + 10.0f;
  CreateScreenCell(&mc_bgSprite, backdrop);

  mc_layerA = new (std::nothrow) A_EffectASQ_UseSkill_Parts[kCopies];
  mc_layerB = new (std::nothrow) A_EffectASQ_UseSkill_Parts[kCopies];
  mc_layerC = new (std::nothrow) A_EffectASQ_UseSkill_Parts[kCopies];
  if (!mc_layerA || !mc_layerB || !mc_layerC) {
    ReleaseParts();
    return false;
  }
  for (int32_t k = 0; k < kCopies; ++k) {
    mc_layerA[k].Create(k, group, imageSet, depth);
    mc_layerB[k].Create(k, group, imageSet, depth);
    mc_layerC[k].Create(k, group, imageSet, depth);
  }
  mc_fadeState = FADE_OFF;
  mc_fadeCounter = 0;
  return true;
}

void A_EffectASQ_UseSkillCtrl::Prepare(int32_t special) {
  if (!mc_seqCtrl || !mc_layerA || special < 0 || special >= kSpecials) return;
  NdxSoundMemory* sound = GetSoundMemory();
  PlaySe(sound, "SE_SU1_FLAME", 1.35f);
  PlaySe(sound, "SE_SU2", 1.22f);
  mc_sshrCountdown = kSshrCalls;
  mc_fadeState = FADE_IN;
  mc_fadeCounter = 0;
  mc_seqCtrl->ClearPlayers();
  A_EffectASQ_UseSkill_Parts* const layers[3] = {mc_layerA, mc_layerB, mc_layerC};
  int32_t* const players[3] = {mc_playersA, mc_playersB, mc_playersC};
  for (int32_t k = 0; k < kCopies; ++k) {
    for (int32_t l = 0; l < 3; ++l) {
      const LayerEntry& entry = kUseSkillLayerTable[special][l];
      if (entry.sequence == kNoLayer) continue;
      mc_seqCtrl->CreatePlayer(&players[l][k], entry.sequence);
      // Copies are three depth units apart and entry offsets run from 0 to 2, so the layers of one
      // copy stay together: in special 1 the heads lie at 0, 1 and 2 and the first trail starts at
      // 3.
      layers[l][k].Assign(entry.sequence, entry.originX, 3.0f * k + entry.depthOffset, players[l][k]);
    }
  }
  prvSetBackdrop(0.0f);
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetFrame(mc_bgSprite, special);
}

bool A_EffectASQ_UseSkillCtrl::Play() {
  if (!mc_seqCtrl || !mc_layerA) return false;
  // Counts Play calls: set to 14 by Prepare, it reaches zero and sounds on the fourteenth, then
  // stays at zero.
  if (mc_sshrCountdown > 0 && --mc_sshrCountdown == 0) PlaySe(GetSoundMemory(), "SE_SU3_SSHR", 0.85f);
  // One update serves the players of all copies. It comes before PlayStep, so a player started
  // below first advances on the next Play.
  mc_seqCtrl->Update();
  bool running = false;
  for (A_EffectASQ_UseSkill_Parts* layer : {mc_layerA, mc_layerB, mc_layerC}) {
    // PlayStep stands left of the || so that it runs for each copy, whatever running already
    // holds.
    for (int32_t k = 0; k < kCopies; ++k) running = layer[k].PlayStep(mc_seqCtrl) || running;
  }
  if (!running) {
    mc_fadeState = FADE_OFF;
    mc_fadeCounter = 0;
    prvSetBackdrop(0.0f);
    return false;
  }
  // The flash rises over 15 calls in steps of 1/15, holds for 24 and falls over 15: 54 calls, the
  // length of one copy's run. The last trail starts 8 frames after the head, so the backdrop is
  // dark before the trail is gone.
  switch (mc_fadeState) {
    case FADE_IN:
      if (++mc_fadeCounter < kFlashFrames) {
        prvSetBackdrop(mc_fadeCounter / float(kFlashFrames));
      } else {
        prvSetBackdrop(1.0f);
        mc_fadeState = FADE_HOLD;
        mc_fadeCounter = 0;
      }
      break;
    case FADE_HOLD:
      prvSetBackdrop(1.0f);
      if (++mc_fadeCounter >= kHoldFrames) {
        mc_fadeState = FADE_OUT;
        mc_fadeCounter = 0;
      }
      break;
    case FADE_OUT:
      if (++mc_fadeCounter < kFlashFrames) {
        prvSetBackdrop(1.0f - mc_fadeCounter / float(kFlashFrames));
      } else {
        prvSetBackdrop(0.0f);
        mc_fadeState = FADE_OFF;
        mc_fadeCounter = 0;
      }
      break;
    default:
      prvSetBackdrop(0.0f);
      break;
  }
  return true;
}

void A_EffectASQ_UseSkillCtrl::Update() {
  if (!mc_layerA) return;
  for (A_EffectASQ_UseSkill_Parts* layer : {mc_layerA, mc_layerB, mc_layerC}) {
    for (int32_t k = 0; k < kCopies; ++k) layer[k].Apply(mc_seqCtrl);
  }
}

// Ends the cut-in early but keeps the copies and the controller, so Prepare can arm another
// without a new Create.
void A_EffectASQ_UseSkillCtrl::Stop() {
  mc_fadeState = FADE_OFF;
  mc_fadeCounter = 0;
  if (mc_seqCtrl) mc_seqCtrl->StopAll();
  if (mc_layerA) {
    for (A_EffectASQ_UseSkill_Parts* layer : {mc_layerA, mc_layerB, mc_layerC}) {
      for (int32_t k = 0; k < kCopies; ++k) layer[k].Hide();
    }
  }
  prvSetBackdrop(0.0f);
}

void A_EffectASQ_UseSkillCtrl::ReleaseParts() {
  // The copies' destructors free their own sprites and do not touch the controller, so the two can
  // go separately. Deleting null pointers does nothing, which lets Create call this after a
  // partial allocation.
  delete[] mc_layerA;
  delete[] mc_layerB;
  delete[] mc_layerC;
  mc_layerA = mc_layerB = mc_layerC = nullptr;
  if (mc_seqCtrl) mc_seqCtrl->Clear();
  delete mc_seqCtrl;
  mc_seqCtrl = nullptr;
  DeleteScreenSprite(&mc_bgSprite);
}

void A_EffectASQ_UseSkillCtrl::prvSetBackdrop(float v) {
  const float color[4] = {v, v, v, v};
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetColor(mc_bgSprite, color);
}
