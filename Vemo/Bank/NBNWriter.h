#pragma once
#include <cstdint>
#include <vector>

// Writes a "VEMOBIN_" bank image into out: the entries in index order, packed right after the directory.
// False when the bank would not fit the format's 32-bit sizes.
bool EncodeBank(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& entries);
