#pragma once
#include <cstdint>
#include <cstdio>

// Whether folder + file (joined as they are) can be opened for reading; false for a null file.
bool FileExists(const char* folder, const char* file);
// The length of an open file, leaving its position where it was; 0 for a null handle.
uint32_t GetFileLength(FILE* file);
