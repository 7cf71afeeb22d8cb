#pragma once
// Checks shared by the scene tests on the bench: the picture on screen against the image it should show,
// what a scene left registered, and banks cut short.
#include <cstdint>
#include <string>
#include <vector>

#include "WPGM006.h"

// The back buffer of one drawn frame, read back from the game's own screenshot file.
struct Shot {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
  uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// Asks the game for a screenshot and draws the frame it is taken of; empty when none was written. With
// keepAs, the picture is also kept under that name in "scene_shots/" beside the test program.
Shot TakeShot(WPGM006& game, const char* keepAs = nullptr);

// Pixel (x, y) of level 0 of frame `frame` of the named image set as 0xAARRGGBB; 0 when it cannot be read.
uint32_t TexturePixel(const char* image, int32_t frame, int32_t x, int32_t y);
// Whether two colours agree in red, green and blue within tolerance (the texture format rounds).
bool SameColor(uint32_t a, uint32_t b, int32_t tolerance = 24);

// World and screen sprites of the group that are still registered.
int32_t CountGroupSprites(int32_t group);

// Writes into folder a copy of dist's bank file that holds only its first `entries` entries.
void WriteBankPrefix(const std::string& folder, const char* file, int32_t entries);
