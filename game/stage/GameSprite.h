#pragma once
// Whether a world sprite lies in or near the play area.
class NdxgSBaseType;

// The sprite's unscaled, unrotated rectangle in world-sprite space (position minus origin, the size of its
// source rectangle) against the play area, 640 x 416 above the bottom of the view, widened by margin on
// every side; edges that touch count.
bool IsSpriteInView(const NdxgSBaseType* sprite, float margin);
