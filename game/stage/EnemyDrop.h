#pragma once
// Hands a killed enemy's drop to the stage's items. Items are not built yet: the hook takes the code and
// the place and makes nothing, so the drop draws (and a demo's random sequence) are already as they will be.
#include <cstdint>

class A_ItemCtrl;

// code 0-2 coin, 3-5 SP recovery, 6 key, 7 invincibility.
void DropEnemyItem(A_ItemCtrl* items, int32_t code, const float pos[2]);
