#pragma once
// Hands a killed enemy's drop to the stage's items.
#include <cstdint>

class A_ItemCtrl;

// code 0-2 coin, 3-5 SP recovery, 6 key, 7 invincibility; any other code drops nothing.
void DropEnemyItem(A_ItemCtrl* items, int32_t code, const float pos[2]);
