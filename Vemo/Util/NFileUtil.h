#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// Whether folder + file (joined as they are) can be opened for reading; false for a null file.
bool FileExists(const char* folder, const char* file);
// The length of an open file, leaving its position where it was; 0 for a null handle.
uint32_t GetFileLength(FILE* file);
// Reads an open file from its position to its end into out when that is at most limit bytes; false when
// reading fails or the file holds more. Reading stops one byte past the limit, so a huge or endless file
// (a special file) costs no more than a legal one.
bool ReadFileUpTo(FILE* file, std::vector<uint8_t>& out, size_t limit);
