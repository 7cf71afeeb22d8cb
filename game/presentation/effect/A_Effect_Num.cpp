/*
 * Builds the text sprites at scale 0 and moves them with one shared routine. An anchored Create
 * stores the object's id, its last known position and the text's offset in the sprite's extra
 * data; prvRise reads them back each frame to place the entry, then grows and fades the sprite.
 * Text without an anchor just has its entry moved. Captions put a delay in front of that routine,
 * and subclasses change the speed through the virtual RiseSpeed.
 */
#include "A_Effect_Num.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "A_ObjectBase.h"
#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTexture.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameBalance.h"
#include "GameServices.h"
#include "GameSound.h"
#include "ObjectMath.h"
#include "ObjectRegistry.h"

namespace {
const int32_t kShownFrames = 30;  // fully opaque, then as long again fading
const float kGrowStep = 0.15f;
const float kDepthStep = 0.001f;
const float kDigitSpacing = 12.0f;
const float kThanksRaise = 48.0f;

// The registered object's position, or (0, 0).
void AnchorPos(float out[2], uint32_t id) {
  out[0] = out[1] = 0.0f;
  ObjectRegistry::GetPos(out, id);
}

// A text sprite's record: group 19, popping in from scale 0, hidden until the first placement.
void ResetTextRecord(NdxgSBaseType& record, int32_t right, int32_t bottom, float depth) {
  record.Reset(kEffectSpriteGroup);
  record.scaleX = record.scaleY = 0.0f;
  record.sourceRect = {0, 0, right, bottom};
  record.priority = kEffectBaseDepth + depth;
  record.visible = 0;
}

// Entries placed by the first Draw, shown and following the scroll.
void ResetTextEntry(EffectSpriteEntry& e, float x, float y) {
  e.drawnX = e.drawnY = -99999.0f;
  e.x = x;
  e.y = y;
  e.visible = 1;
}
}  // namespace

bool A_Effect_Num::Create(const void* param) {
  const NumParam* p = static_cast<const NumParam*>(param);
  Release();
  mc_frame = 0;
  char text[24];
  // Widened before taking the absolute value, so the lowest int32_t, -2147483648, gives 2147483648
  // instead of overflowing.
  std::snprintf(text, sizeof text, "%lld", std::llabs(static_cast<long long>(p->value)));
  float anchor[2];
  AnchorPos(anchor, p->anchorId);

  const bool miss = p->value == 0;
  const int32_t count = miss ? 1 : int32_t(std::strlen(text));
  NdxgTexture* image = GetTextureCtrl()->FindByName(miss ? "COMM_EFF_MISS" : "COMM_EFF_NUM");
  // The picture is looked up before anything is allocated, and either failure leaves the effect
  // without entries, which FrameMove reads as ended.
  if (image == nullptr || !prvAllocEntries(count)) {
    Release();
    return false;
  }
  NdxgS2Type record;
  if (miss) {
    ResetTextRecord(record, 64, 16, p->depth);
    record.originX = 32.0f;
    const float blue[4] = {48.0f / 255.0f, 24.0f / 255.0f, 1.0f, 1.0f};
    std::copy(blue, blue + 4, record.color);
  } else {
    ResetTextRecord(record, 16, 16, p->depth);
    record.originX = 8.0f;
    ArgbToColor(record.color, p->colour);
  }
  for (int32_t i = 0; i < count; ++i) {
    // Centres the row on offsetX: three digits lie at -12, 0 and +12 from it, two at -6 and +6.
    const float offsetX = miss ? p->offsetX : p->offsetX - 6.0f * float(count - 1) + kDigitSpacing * float(i);
    EffectSpriteEntry& e = mc_entries[i];
    ResetTextEntry(e, anchor[0] + offsetX, anchor[1] + p->offsetY);
    // The digit's value is the texture index, so the number picture must hold 0 to 9 in that
    // order.
    record.texture = image->GetTexture(miss ? 0 : text[i] - '0');
    // Digits are 16 wide but only 12 apart, so neighbours overlap; a small priority step gives
    // them a fixed order.
    record.priority = kEffectBaseDepth + p->depth + (miss ? 0.0f : kDepthStep * float(i));
    if (!prvCreateSprite(&e, record, nullptr)) return false;
    const NumAnchor a = {p->anchorId, anchor[0], anchor[1], offsetX, p->offsetY};
    // prvRise depends on this data: an anchored sprite without it is skipped and would stay at
    // scale 0.
    GetWorldSpriteCtrl()->SetExData(e.sprite, &a, sizeof a);
  }
  return true;
}

bool A_Effect_Num::FrameMove() { return prvRise(true); }

bool A_Effect_Num::prvRise(bool anchored) {
  if (mc_entries == nullptr) return false;
  ++mc_frame;
  float alpha = 1.0f;
  bool alive = true;
  // Calls 1 to 30 are opaque, call 45 has alpha 1 - 15/30 = 0.5, and call 60 answers false to end
  // the effect.
  if (mc_frame > kShownFrames) {
    const int32_t k = mc_frame - kShownFrames;
    if (k >= kShownFrames) alive = false;
    else alpha = 1.0f - float(k) / float(kShownFrames);
  }
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  for (int32_t i = 0; i < mc_entryCount; ++i) {
    EffectSpriteEntry& e = mc_entries[i];
    if (anchored) {
      NumAnchor* a = static_cast<NumAnchor*>(sprites->GetExData(e.sprite));
      if (a == nullptr) continue;
      A_ObjectBase* object = ObjectRegistry::Get(a->anchorId);
      // Once the object is gone or finished, the stored anchor is left alone and the text goes on
      // rising from the last position seen.
      if (object != nullptr && !object->IsFinished()) {
        float pos[2];
        object->GetPos(pos);
        a->anchorX = pos[0];
        a->anchorY = pos[1];
      }
      // The rise is kept in the offset because the entry's position is rebuilt from the anchor
      // every frame; subtracting from e.y would be lost on the next one.
      a->offsetY -= RiseSpeed();
      e.x = a->anchorX + a->offsetX;
      e.y = a->anchorY + a->offsetY;
    } else {
      e.y -= RiseSpeed();
    }
    float scale[2] = {0.0f, 0.0f};
    sprites->GetScaleVec(scale, e.sprite);
    // Six steps reach 0.9 and the seventh is capped at 1, so the text is full size after seven
    // frames.
    for (float& s : scale) s = std::min(s + kGrowStep, 1.0f);
    sprites->SetScaleVec(e.sprite, scale);
    sprites->SetAlpha(e.sprite, alpha);
    float priority = 0.0f;
    // Every sprite moves by the same step, so the digits keep their order among themselves.
    if (sprites->GetPriority(&priority, e.sprite)) sprites->SetPriority(e.sprite, priority + kDepthStep);
  }
  return alive;
}

bool A_Effect_XXUp::Create(const void* param) {
  const XXUpParam* p = static_cast<const XXUpParam*>(param);
  Release();
  mc_delay = p->delay;
  mc_frame = 0;
  // Guards the table index below: EFFECT_1UP takes row 0, and a kind outside the range would read
  // past the table.
  if (mc_kind < EFFECT_1UP || mc_kind > EFFECT_SP_UP) return false;
  const EffectWordColor& caption = kEffectWordColors[mc_kind - EFFECT_1UP];
  NdxgTexture* image = GetTextureCtrl()->FindByName(caption.name);
  if (image == nullptr || !prvAllocEntries(1)) {
    Release();
    return false;
  }
  float offset[2], anchor[2];
  GetPlayerPopupOffset(offset);
  AnchorPos(anchor, p->anchorId);
  EffectSpriteEntry& e = mc_entries[0];
  ResetTextEntry(e, anchor[0] + offset[0], anchor[1] + offset[1]);
  NdxgS2Type record;
  ResetTextRecord(record, 64, 32, p->depth);
  record.texture = image->GetTexture(0);
  record.originX = 32.0f;
  ArgbToColor(record.color, caption.argb);
  if (!prvCreateSprite(&e, record, nullptr)) return false;
  // The popup offset takes the place of the number's own offset, so the base class can move the
  // caption without knowing its kind.
  const NumAnchor a = {p->anchorId, anchor[0], anchor[1], offset[0], offset[1]};
  GetWorldSpriteCtrl()->SetExData(e.sprite, &a, sizeof a);
  return true;
}

bool A_Effect_XXUp::FrameMove() {
  if (mc_entries == nullptr) return false;
  // With a delay of 3, two calls only count, the third plays the sound and the fourth starts the
  // rise. Until then the caption stays at scale 0 and cannot be seen.
  if (mc_delay < 1) return A_Effect_Num::FrameMove();
  if (--mc_delay > 0) return true;
  if (mc_kind == EFFECT_1UP) PlaySe(GetSoundMemory(), "SE_1UP", 1.0f);
  if (mc_kind == EFFECT_LV_UP) PlaySe(GetSoundMemory(), "SE_LV_UP", 1.0f);
  return true;
}

bool A_Effect_Thanks::Create(const void* param) {
  const ThanksParam* p = static_cast<const ThanksParam*>(param);
  Release();
  mc_frame = 0;
  if (!prvAllocEntries(1)) return false;
  EffectSpriteEntry& e = mc_entries[0];
  // The position is taken once, 48 above the given point, and no extra data is attached; FrameMove
  // must therefore ask for the unanchored rise.
  ResetTextEntry(e, p->x, p->y - kThanksRaise);
  NdxgS1Type record;
  ResetTextRecord(record, 128, 32, p->depth);
  record.imageSet = GetTextureCtrl()->FindByName("COMM_EFF_THANKS");
  record.frame = p->alternate ? 1 : 0;
  record.originX = 64.0f;
  record.originY = 16.0f;
  record.color[3] = 0.0f;
  return prvCreateSprite(&e, record, nullptr);
}

bool A_Effect_Thanks::FrameMove() { return prvRise(false); }
