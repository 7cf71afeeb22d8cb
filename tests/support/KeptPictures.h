#pragma once
// Pictures and files the tests keep for a person to look at, beside the test program.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A folder beside the test program for the screenshots a test keeps; made when missing.
std::filesystem::path ArtefactFolder(const char* name);

// Writes width x height pixels (0xRRGGBB, the top byte ignored, top row first) as an RGB PNG, which any
// viewer opens; false when the file cannot be written or the pixels do not match the size.
bool WritePng(const std::filesystem::path& path, int32_t width, int32_t height, const std::vector<uint32_t>& rgb);
