#include "EnemyDrop.h"

void DropEnemyItem(A_ItemCtrl*, int32_t, const float*) {}
