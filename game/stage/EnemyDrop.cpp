/*
 * Passes a drop code and its position on to the items.
 */
#include "EnemyDrop.h"

#include "A_Item_Drop.h"

void DropEnemyItem(A_ItemCtrl* items, int32_t code, const float pos[2]) { AddDropItem(items, code, pos); }
