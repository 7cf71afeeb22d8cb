#pragma once
// The stage select's two map pictures (1024 x 512): the five worlds as islands in a sea of the picture's
// tint, each drawn as its stages look (a meadow, a canyon, a cave, a castle, snowy peaks), joined by a
// dotted route in their order.
#include <string>

#include "Canvas.h"

// Map 0 holds worlds 1 to 4, map 1 world 5.
void DrawWorldMap(Canvas& c, const std::string& name, int map);
