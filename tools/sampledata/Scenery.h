#pragma once
// The stages' scenery, a look of its own for each of the five worlds: the chip sheets (ground with its top
// edge, earth, blocks for walls and platforms; behind them rock and the sky's decoration) and the
// backgrounds (a meadow under the sky, a canyon at dusk, a cave, a castle hall, mountains at night). The
// backgrounds stay dim and plain so that figures and chips stand out; at the floor's height they are
// redder than green, the earth chips never are, so a gap in the ground shows on screen by its colour.
#include <cstdint>

#include "Canvas.h"

const int kSceneryWorlds = 5;

// The sheet of 8 x 8 chips of 32 pixels the sample maps use (StageLayout.h's chip numbers); chips no map
// uses stay clear.
Canvas ChipSheetPicture(int world, bool back);
// The 1024 x 1024 background of a world.
Canvas BackgroundPicture(int world);
