/*
 * Tests sprites against the play area, and creates device sprites and watches their animations
 * through the shared services, which must be set for anything to appear.
 */
#include "GameSprite.h"

#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"

bool IsSpriteInView(const NdxgSBaseType* sprite, float margin) {
  const float x0 = sprite->x - sprite->originX;
  const float y0 = sprite->y - sprite->originY;
  // With x0 = 684, a 32-pixel-wide sprite is past the right edge at 640 but passes with a margin
  // of 128, as 684 <= 768.
  const float x1 = x0 + float(sprite->sourceRect.right - sprite->sourceRect.left);
  const float y1 = y0 + float(sprite->sourceRect.bottom - sprite->sourceRect.top);
  return x1 >= -margin && x0 <= 640.0f + margin && y1 >= -margin && y0 <= 416.0f + margin;
}

NLSPRITEID CreateDeviceSprite(NdxgS1Type* record, const char* name, int32_t animation) {
  NLSPRITEID id;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  if (sprites == nullptr) return id;
  record->imageSet = GetTextureCtrl() ? GetTextureCtrl()->FindByName(name) : nullptr;
  NAniPlayerCtrl player;
  // The player is set up and started before CreateSprite receives it along with the record.
  player.Initialize(GetCurrentResourceGroup(), GetAniCtrl(), name);
  player.Play(animation, true, false);
  sprites->CreateSprite(&id, *record, &player);
  return id;
}

bool IsDeviceAnimationDone(NLSPRITEID sprite) {
  const NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  return !sprites || !sprites->HasAnimation(sprite) || sprites->IsAnimationFinished(sprite);
}

