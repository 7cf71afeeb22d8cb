#pragma once
#include <string>
#include <vector>

// Index of the first occurrence of pattern in text at or after start; -1 when there is none.
int FindSubstring(const char* text, const char* pattern, int start);
int FindChar(const char* text, char c, int start);
// Replaces every occurrence of from, scanning on after each inserted replacement.
void ReplaceAll(std::string& s, const char* from, const char* to);
// Parts between separators, in order, including empty parts and the last part.
void SplitString(std::vector<std::string>& parts, const char* text, char separator);
void JoinPath(std::string& out, const char* folder, const char* file);
