/*
 * Builds the animated words and the speech bubble by filling in parts that the base classes then
 * play. Each Create allocates its parts, then gives every part a start record, a description
 * (image name, key poses, steps, which channels to apply) and a start delay. In the key tables a
 * step names the key it leaves and the key it reaches, then a wait, a length in frames and its
 * easing curves. If one part cannot be made, all of them are released and Create returns false.
 */
#include "A_EffectASQ_Words.h"

#include <d3d9.h>

#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "ScreenSprite.h"

namespace {
const uint8_t kLin = 0, kOut = 1, kIn = 5;  // easing curves: linear, ease-out, ease-in

// Fills the start state shared by all the words. With additive set, both blend factors are ONE, so
// the image is added to the picture at full weight and only its colour sets how strong it looks;
// alpha does not weigh it then. The image itself is not chosen here but named in the part's
// description.
NdxgS1Type WordRecord(int32_t group, const float pos[2], const float origin[2], LONG w, LONG h,
                      const float colour[4], bool additive, float depth, int32_t frame = 0) {
  NdxgS1Type r;
  r.Reset(group);
  r.x = pos[0];
  r.y = pos[1];
  r.originX = origin[0];
  r.originY = origin[1];
  r.sourceRect = RECT{0, 0, w, h};
  for (int i = 0; i < 4; ++i) r.color[i] = colour[i];
  if (additive) r.renderState.srcBlend = r.renderState.destBlend = D3DBLEND_ONE;
  r.priority = depth;
  r.visible = 1;
  r.frame = frame;
  return r;
}

// The flat, wide streak (twice the width, a tenth of the height) crosses from x -512 to 1152,
// comes back as the full word at 330, drifts slowly to 310 and leaves to the right. Key 1 serves
// both as the turning point and as the exit, so moving it changes both. The colour columns stay
// zero because the sequence applies position and scale only.
const SequenceKey kReadyKeys[] = {{-512, 240, 2.0f, 0.1f, 0, 0, 0, 0},
                                  {1152, 240, 2.0f, 0.1f, 0, 0, 0, 0},
                                  {330, 240, 1.0f, 1.0f, 0, 0, 0, 0},
                                  {310, 240, 1.0f, 1.0f, 0, 0, 0, 0}};
const SequenceStep kReadySteps[] = {
    {0, 1, 0, 8, kIn, kIn, kLin, kLin, kLin}, {1, 2, 0, 8, kIn, kIn, kIn, kIn, kLin},
    {2, 3, 0, 60, kLin, kLin, kLin, kLin, kLin}, {3, 1, 0, 6, kIn, kIn, kIn, kIn, kLin}};

// A thin vertical sliver drops to y 272, spreads into a flat line, springs up tall and narrow,
// then settles through smaller squashes to its true size. The six moves take 8+8+12+8+12+8 = 56
// frames; the last step goes from key 6 to itself, holding the final pose for a 60-frame wait.
const SequenceKey kTimeUpKeys[] = {{320, -128, 0.01f, 1.0f, 0, 0, 0, 0}, {320, 272, 0.01f, 1.0f, 0, 0, 0, 0},
                                   {320, 272, 2.0f, 0.01f, 0, 0, 0, 0},  {320, 240, 0.5f, 1.5f, 0, 0, 0, 0},
                                   {320, 272, 1.2f, 0.8f, 0, 0, 0, 0},   {320, 264, 0.9f, 1.1f, 0, 0, 0, 0},
                                   {320, 272, 1.0f, 1.0f, 0, 0, 0, 0}};
const SequenceStep kTimeUpSteps[] = {
    {0, 1, 0, 8, kIn, kIn, kLin, kLin, kLin},   {1, 2, 0, 8, kLin, kLin, kOut, kOut, kLin},
    {2, 3, 0, 12, kLin, kOut, kIn, kIn, kLin},  {3, 4, 0, 8, kLin, kIn, kOut, kOut, kLin},
    {4, 5, 0, 12, kLin, kOut, kIn, kIn, kLin},  {5, 6, 0, 8, kLin, kIn, kOut, kOut, kLin},
    {6, 6, 60, 1, kLin, kLin, kLin, kLin, kLin}};

// Fades in over 60 frames while growing from 0.9 to full size, holds for 30, then sinks 60 pixels
// as it fades out.
const SequenceKey kSayItKeys[] = {{320, 240, 0.9f, 0.9f, 0, 160, 160, 255},
                                  {320, 240, 1.0f, 1.0f, 255, 128, 128, 255},
                                  {320, 300, 1.0f, 1.0f, 0, 80, 80, 255}};
const SequenceStep kSayItSteps[] = {{0, 1, 0, 60, kLin, kLin, kLin, kLin, kLin},
                                    {1, 2, 30, 60, kLin, kLin, kLin, kLin, kLin}};

// The positions are zero because only colour is applied from these keys; each glow keeps the place
// given in its own record.
const SequenceKey kGantroBackKeys[] = {{0, 0, 2.0f, 2.0f, 0, 0, 0, 0},
                                       {0, 0, 1.0f, 1.0f, 255, 255, 255, 255},
                                       {0, 0, 1.2f, 1.2f, 0, 0, 0, 0}};
const SequenceStep kGantroBackSteps[] = {{0, 1, 36, 8, kLin, kLin, kIn, kIn, kLin},
                                         {1, 2, 5, 10, kLin, kLin, kOut, kOut, kLin}};

// The bubble pops up from nothing, overshoots wide, then tall, and settles at key 3. After an
// 80-frame wait the steps walk back through keys 2 and 1 and end at key 4, stretched flat and
// faded out.
const SequenceKey kTalkKeys[] = {{0, 0, 0.0f, 0.0f, 255, 0, 0, 0}, {0, 0, 1.8f, 0.6f, 255, 0, 0, 0},
                                 {0, 0, 0.7f, 1.3f, 255, 0, 0, 0}, {0, 0, 1.0f, 1.0f, 255, 0, 0, 0},
                                 {0, 0, 2.5f, 0.0f, 0, 0, 0, 0}};
// The bubble eases only its width; its height follows linearly.
const SequenceStep kTalkSteps[] = {
    {0, 1, 0, 8, kLin, kLin, kOut, kLin, kLin}, {1, 2, 0, 5, kLin, kLin, kIn, kLin, kLin},
    {2, 3, 0, 3, kLin, kLin, kOut, kLin, kLin}, {3, 2, 80, 2, kLin, kLin, kOut, kLin, kLin},
    {2, 1, 0, 4, kLin, kLin, kIn, kLin, kLin},  {1, 4, 0, 7, kLin, kLin, kOut, kLin, kLin}};
}  // namespace

bool A_EffectASQ_ReadyCtrl::Create(int32_t group, float depth) {
  if (!AllocParts(3)) return false;
  const SequencePartDesc desc{"GM_WORD_EFF_READY", kReadyKeys, 4, kReadySteps, 4, APPLY_POSITION_SCALE};
  const float pos[2] = {-512, 240}, origin[2] = {256, 32};
  // The copies get k = 1.0, 0.6 and 0.2. Red and green shrink with it while blue stays at 1.0, so
  // the trailing copies look bluer: 0.7, 0.42, then 0.14 beside full blue. A fourth copy would
  // need a smaller step, since k would fall to -0.2.
  float k = 1.0f;
  for (int32_t i = 0; i < 3; ++i, k -= 0.4f) {
    const float colour[4] = {0.7f * k, 0.7f * k, 1.0f, 0.7f * k};
    if (!mc_parts[size_t(i)]->Create(WordRecord(group, pos, origin, 512, 64, colour, true, depth + float(i)), desc,
                                     uint32_t(2 * i))) {
      ReleaseParts();
      return false;
    }
  }
  return true;
}

bool A_EffectASQ_TimeUpCtrl::Create(int32_t group, float depth) {
  if (!AllocParts(3)) return false;
  const SequencePartDesc desc{"GM_WORD_EFF_TIMEUP", kTimeUpKeys, 7, kTimeUpSteps, 7, APPLY_POSITION_SCALE};
  // The origin lies on the bottom edge of the 64-pixel-high image, so the squashes and stretches
  // work against a fixed base line instead of the middle of the word.
  const float pos[2] = {320, -64}, origin[2] = {256, 64};
  float k = 1.0f;
  for (int32_t i = 0; i < 3; ++i, k -= 0.4f) {
    // Here k goes into alpha, not into the colour: the trailing copies are fainter but keep the
    // same tint.
    const float colour[4] = {1.0f, 1.0f, 1.0f, k};
    if (!mc_parts[size_t(i)]->Create(WordRecord(group, pos, origin, 512, 64, colour, false, depth + float(i)), desc,
                                     uint32_t(2 * i))) {
      ReleaseParts();
      return false;
    }
  }
  return true;
}

bool A_EffectASQ_SayItCtrl::Create(int32_t group, float depth) {
  if (!AllocParts(5)) return false;
  const SequencePartDesc desc{"GM_WORD_EFF_SAYITNOTSO", kSayItKeys, 3, kSayItSteps, 2, APPLY_FULL_COLOUR};
  const float pos[2] = {320, 240}, origin[2] = {256, 32}, colour[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  float brightness = 1.0f;
  for (int32_t i = 0; i < 5; ++i, brightness -= 0.2f) {
    A_EffectASQPartsBasePS* part = mc_parts[size_t(i)];
    // The brightness travels in param (1.0, 0.8, 0.6, 0.4, 0.2) because the keys drive the full
    // colour, and it is set before Create so that the part has it from the start. The copies begin
    // 4 frames apart.
    part->param = brightness;
    if (!part->Create(WordRecord(group, pos, origin, 512, 64, colour, false, depth + float(i)), desc,
                      uint32_t(4 * i))) {
      ReleaseParts();
      return false;
    }
  }
  return true;
}

// Parts are kept as front 0, back 0, front 1, back 1, ...: Play steps each front letter before its glow.
bool A_EffectASQ_GantroCtrl::Create(int32_t group, float depth) {
  if (!AllocParts(10)) return false;
  const float origin[2] = {64, 64};
  // Letter centres run 144, 240, 336, 432, 528. The cells are 128 wide but only 96 apart, so
  // neighbours overlap by 32 pixels.
  float x = 144.0f;
  for (int32_t i = 0; i < 5; ++i, x += 96.0f) {
    const float pos[2] = {x, 240};
    const uint32_t delay = uint32_t(4 * i);
    const SequenceKey frontKeys[3] = {{x, 240, 5.0f, 5.0f, 0, 0, 0, 0},
                                      {x, 240, 1.0f, 1.0f, 255, 0, 0, 0},
                                      {x, 240, 1.3f, 1.3f, 0, 0, 0, 0}};
    // The front letters land one after another, yet the waits of the two steps add up to 40 for
    // every letter. The delay is at most 16, so the unsigned 40 - delay stays at 24 or more; more
    // letters or a longer delay must keep it from wrapping.
    const SequenceStep frontSteps[2] = {{0, 1, delay, 8, kIn, kIn, kIn, kIn, kLin},
                                        {1, 2, 40 - delay, 30, kLin, kLin, kLin, kLin, kLin}};
    const SequencePartDesc front{"GM_WORD_EFF_GANTRO_2", frontKeys, 3, frontSteps, 2, APPLY_ALPHA_ONLY};
    const SequencePartDesc back{"GM_WORD_EFF_GANTRO_1", kGantroBackKeys, 3, kGantroBackSteps, 2, APPLY_COLOUR_ONLY};
    const float frontColour[4] = {1.0f, 1.0f, 1.0f, 0.0f}, backColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Letter i uses frame i of both images. Glows take depths depth to depth + 4 and fronts depth
    // + 5 to depth + 9, so no two parts share a depth. The glows all get the same start value,
    // unlike the staggered fronts.
    if (!mc_parts[size_t(2 * i)]->Create(
            WordRecord(group, pos, origin, 128, 128, frontColour, false, depth + 5.0f + float(i), i), front, delay) ||
        !mc_parts[size_t(2 * i + 1)]->Create(
            WordRecord(group, pos, origin, 128, 128, backColour, true, depth + float(i), i), back, 36)) {
      ReleaseParts();
      return false;
    }
  }
  return true;
}

bool A_EffectASQ_TalkCtrl::Create(int32_t group, int32_t anchorSprite, const char* imageSet, const float offset[2],
                                  float depth) {
  if (!AllocParts(1)) return false;
  A_EffectASQPartsBasePS* part = mc_parts[0];
  part->anchorSprite = anchorSprite;
  part->offset[0] = offset[0];
  part->offset[1] = offset[1];
  NdxgTexture* set = FindImageSet(imageSet);
  const NdxgTData* cell = set ? set->GetTData(0) : nullptr;
  // The size comes from the first cell of the image set. Without a set or a cell both are 0, which
  // gives an empty rectangle and an origin of 0, 0. Otherwise the origin is the centre, so the
  // bubble grows from its middle.
  const LONG w = cell ? LONG(cell->width) : 0, h = cell ? LONG(cell->height) : 0;
  const float pos[2] = {0, 0}, origin[2] = {float(w) / 2.0f, float(h) / 2.0f}, colour[4] = {1, 1, 1, 1};
  NdxgS1Type record = WordRecord(group, pos, origin, w, h, colour, false, depth);
  // Matches key 0, so the bubble does not flash at full size before its first step.
  record.scaleX = record.scaleY = 0.0f;
  const SequencePartDesc desc{imageSet, kTalkKeys, 5, kTalkSteps, 6, APPLY_ANCHORED};
  if (!part->Create(record, desc, 0)) {
    ReleaseParts();
    return false;
  }
  return true;
}

void A_EffectASQ_TalkCtrl::Restart() {
  for (A_EffectASQPartsBasePS* part : mc_parts) part->Restart();
}
