#pragma once
// The HUD's two number fonts that the game draws scaled, each drawn for the size it shows at: every texel
// holds what the screen pixel that shows it should, so that each stroke fills whole screen pixels.
#include <cstdint>
#include <string>

#include "Canvas.h"

// "COMM_NUM_00": white digits (and the separator as frame 10) on an opaque dark plate, 16 x 16 a frame, drawn
// for the experience counter's 0.6 x 0.8 (cells 5 apart) and legible as they are for the lives, HP and SP
// (8 apart); the plates of a number join into one band behind it.
void DrawCounterDigit(Canvas& c, const std::string& name, uint32_t frame);
// "COMM_NUM_01": white digits (drawn tinted), 16 x 16 a frame, for the level's 0.6 x 1 and the rescued
// friends' box's 0.8 x 1.
void DrawLevelAndFriendsDigit(Canvas& c, const std::string& name, uint32_t frame);
