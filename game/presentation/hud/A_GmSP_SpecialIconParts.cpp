/*
 * Moves and fades one icon, two effects that run independently. MoveTo records the start and end
 * of position and scale, and Update, called once a frame, advances that glide and shifts the
 * opacity towards shown or hidden. The icon is created small and fully transparent, so it appears
 * only through calls of Update with shown set.
 */
#include "A_GmSP_SpecialIconParts.h"

#include <algorithm>

#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "ScreenSprite.h"

namespace {
const float kSmallScale = 0.6f;
const int32_t kMoveFrames = 4;
const float kFadeStep = 0.05f;
const float kDimmed = 0.3f;
const float kSelectedFront = 2.0f;
}  // namespace

bool A_GmSP_SpecialIconParts::Create(const SpecialIconDesc& desc) {
  Release();
  mc_depth = desc.depth;
  mc_moving = mc_counter = 0;
  NdxgS2Type record;
  record.Reset(desc.group);
  record.x = desc.x;
  record.y = desc.y;
  record.originX = 16.0f;
  record.originY = 22.0f;
  record.scaleX = record.scaleY = kSmallScale;
  record.color[3] = 0.0f;
  record.priority = desc.depth;
  return CreateScreenTexture(&mc_sprite, record, desc.imageSet);
}

void A_GmSP_SpecialIconParts::MoveTo(const float target[2], bool selected) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (sprites) {
    // The start is read from the sprite itself, so a new target given in the middle of a glide
    // continues from the current place and size without a jump.
    sprites->GetPositionVec(mc_from, mc_sprite);
    sprites->GetScaleVec(mc_fromScale, mc_sprite);
    sprites->SetPriority(mc_sprite, selected ? mc_depth - kSelectedFront : mc_depth);
  }
  mc_to[0] = target[0];
  mc_to[1] = target[1];
  mc_toScale[0] = mc_toScale[1] = selected ? 1.0f : kSmallScale;
  mc_counter = 0;
  mc_moving = 1;
}

void A_GmSP_SpecialIconParts::Update(bool shown, bool usable) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites) return;
  if (mc_moving) {
    // The target is the default, so the fourth call lands exactly on it; the first three use t =
    // 0.25, 0.5 and 0.75.
    float pos[2] = {mc_to[0], mc_to[1]};
    float scale[2] = {mc_toScale[0], mc_toScale[1]};
    if (++mc_counter >= kMoveFrames) {
      mc_moving = 0;
    } else {
      const float t = mc_counter / static_cast<float>(kMoveFrames);
      for (int i = 0; i < 2; ++i) {
        pos[i] = Interpolate(mc_from[i], mc_to[i], t, 1);
        scale[i] = Interpolate(mc_fromScale[i], mc_toScale[i], t, 1);
      }
    }
    sprites->SetPositionVec(mc_sprite, pos);
    sprites->SetScaleVec(mc_sprite, scale);
  }
  float color[4] = {1, 1, 1, 0};
  sprites->GetColor(color, mc_sprite);
  // The sprite's own alpha is the state of the fade: a reversal goes on from the current value,
  // and a full fade takes about 20 calls.
  color[3] = shown ? std::min(1.0f, color[3] + kFadeStep) : std::max(0.0f, color[3] - kFadeStep);
  color[0] = color[1] = color[2] = usable ? 1.0f : kDimmed;
  sprites->SetColor(mc_sprite, color);
}

void A_GmSP_SpecialIconParts::Release() { DeleteScreenSprite(&mc_sprite); }
