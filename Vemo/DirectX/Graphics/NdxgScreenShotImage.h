#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Pixel layouts of a back buffer that a screenshot accepts.
enum class NdxgShotPixel { kBgrx32, kRgb565 };

// A whole 24-bit BMP file from top-down rows of a back buffer: bottom row first, every row filled to a
// multiple of 4 bytes so that readers accept any width. Empty when the size is not positive or too large.
std::vector<uint8_t> NdxgBuildScreenShotBmp(const uint8_t* rows, uint32_t pitch, int32_t width, int32_t height,
                                            NdxgShotPixel kind);
