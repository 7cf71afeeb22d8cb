#include "GameSprite.h"

#include "DirectX/Graphics/NdxgSprite.h"

bool IsSpriteInView(const NdxgSBaseType* sprite, float margin) {
  const float x0 = sprite->x - sprite->originX;
  const float y0 = sprite->y - sprite->originY;
  const float x1 = x0 + float(sprite->sourceRect.right - sprite->sourceRect.left);
  const float y1 = y0 + float(sprite->sourceRect.bottom - sprite->sourceRect.top);
  return x1 >= -margin && x0 <= 640.0f + margin && y1 >= -margin && y0 <= 416.0f + margin;
}
