/*
 * Keeps one animated world sprite and fades it through its own alpha. Create makes it transparent,
 * Update moves it with the owner and steps the alpha, and Release deletes it and clears the
 * handle.
 */
#include "A_StateEffectCtrl.h"

#include <algorithm>

#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTexture.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"

namespace {
const int32_t kAnimationGroup = 20;
const float kFadeStep = 0.05f;
}  // namespace

bool A_StateEffectCtrl::Create(int32_t group, const char* name, float yOffset, float depth) {
  Release();
  mc_yOffset = yOffset;
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = GetTextureCtrl()->FindByName(name);
  // The first frame's size centres the origin; without an image set or frame, no sprite is made.
  NdxgTData* frame = record.imageSet ? record.imageSet->GetTData(0) : nullptr;
  if (frame == nullptr) return false;
  record.originX = frame->width * 0.5f;
  record.originY = frame->height * 0.5f;
  record.color[3] = 0.0f;
  record.priority = depth;
  NAniPlayerCtrl player;
  player.Initialize(kAnimationGroup, GetAniCtrl(), name);
  player.Play(0, true, false);
  GetWorldSpriteCtrl()->CreateSprite(&mc_sprite, record, &player);
  return mc_sprite >= 0;
}

void A_StateEffectCtrl::Update(const float spritePos[2], bool shown) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  sprites->SetPosition(mc_sprite, spritePos[0], spritePos[1] + mc_yOffset);
  float a = 0.0f;
  if (!sprites->GetAlpha(&a, mc_sprite)) return;
  // The alpha is read back from the sprite, so a change of shown midway turns the fade around
  // without a jump. A full fade takes 20 frames.
  a = shown ? std::min(a + kFadeStep, 1.0f) : std::max(a - kFadeStep, 0.0f);
  sprites->SetAlpha(mc_sprite, a);
}

void A_StateEffectCtrl::Release() {
  // The sprite controller may be absent here; the handle is cleared either way.
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->DeleteSprite(&mc_sprite);
  mc_sprite = NLSPRITEID(-1);
}
