#pragma once
// Whether a world sprite lies in or near the play area, and the world sprites of stage devices.
#include <cstdint>

#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class NdxgSBaseType;
class NdxgS1Type;

// The sprite's unscaled, unrotated rectangle in world-sprite space (position minus origin, the size of its
// source rectangle) against the play area, 640 x 416 above the bottom of the view, widened by margin on
// every side; edges that touch count.
bool IsSpriteInView(const NdxgSBaseType* sprite, float margin);

// A world sprite of the image set `name` with an animation player on the bank of the same name in the
// current resource group, playing `animation` from its start; -1 without a world sprite controller.
NLSPRITEID CreateDeviceSprite(NdxgS1Type* record, const char* name, int32_t animation);
// The sprite's animation has ended; a sprite without one counts as ended, so no wait hangs on it.
bool IsDeviceAnimationDone(NLSPRITEID sprite);
