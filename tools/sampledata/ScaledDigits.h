#pragma once
// The HUD's two counter fonts, each drawn for every size the game shows it at: every stroke is two texels
// wide that hold exactly one texel the scaled size never shows, so that it is 2 pixels wide as it is and 1
// scaled, whole pixels at both. And the time's digits, in the level's shapes.
#include <cstdint>
#include <string>

#include "Canvas.h"

// "COMM_NUM_00": white digits (and the separator as frame 10) on an opaque dark plate, 16 x 16 a frame, for
// the lives, HP and SP as they are (8 apart, strokes 2 pixels) and the experience counter's 0.6 x 0.8 (cells 5
// apart, strokes 1 pixel); the plates of a number join into one band behind it.
void DrawCounterDigit(Canvas& c, const std::string& name, uint32_t frame);
// "COMM_NUM_01": white digits (drawn tinted), 16 x 16 a frame, for the level's 0.6 x 1 and the rescued
// friends' box's 0.8 x 1: upright strokes 1 pixel wide and bars 2 tall at both.
void DrawLevelAndFriendsDigit(Canvas& c, const std::string& name, uint32_t frame);
// "GM_NUM_TIME": the same white digits as the level's, shown as they are with strokes 2 pixels wide, narrow
// enough that the time's digits, 10 pixels apart, keep clear columns between them.
void DrawTimeDigit(Canvas& c, const std::string& name, uint32_t frame);
