#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Index of the first occurrence of pattern in text at or after start; -1 when there is none.
int FindSubstring(const char* text, const char* pattern, int start);
int FindChar(const char* text, char c, int start);
// FindSubstring, or with last the index of the last character of the last occurrence at or after start
// (occurrences counted without overlapping). -1 when not found, for a null text or pattern, or an empty
// pattern.
int32_t FindText(const char* text, const char* pattern, uint32_t start, bool last);
// Replaces every occurrence of from, scanning on after each inserted replacement, so a replacement that
// contains from is not replaced again. False for a null from or to, or an empty from.
bool ReplaceAll(std::string& s, const char* from, const char* to);
// Parts between separators, in order, including empty parts and the last part.
void SplitString(std::vector<std::string>& parts, const char* text, char separator);
// out = folder + file as they are (no separator added); false for a null file.
bool JoinPath(std::string& out, const char* folder, const char* file);

enum : uint8_t { kPadZero = 0, kPadBlank = 1 };
// The decimal text of value with pad characters in front up to width characters. False (out empty) when
// the digits alone are longer than width or the pad kind is unknown.
bool FormatPaddedNumber(std::string& out, int32_t value, int32_t width, uint8_t padKind);
