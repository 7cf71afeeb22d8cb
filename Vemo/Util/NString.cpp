/*
 * Searches, splits, joins and formats byte strings. FindSubstring is the base of the searches:
 * FindChar and FindText reduce their arguments to a call of it, and -1 means not found throughout.
 * The functions that build text write into a caller's object and replace what it held.
 */
#include "Util/NString.h"

#include <climits>
#include <cstring>

int FindSubstring(const char* text, const char* pattern, int start) {
  if (!text || !pattern || start < 0) return -1;
  const size_t len = std::strlen(text);
  // Must precede text + start, which would otherwise point past the terminator. start equal to the
  // length is allowed.
  if (static_cast<size_t>(start) > len) return -1;
  const char* hit = std::strstr(text + start, pattern);
  return hit ? static_cast<int>(hit - text) : -1;
}

int FindChar(const char* text, char c, int start) {
  const char pattern[2] = {c, '\0'};
  return c ? FindSubstring(text, pattern, start) : -1;
}

int32_t FindText(const char* text, const char* pattern, uint32_t start, bool last) {
  // A larger start would turn negative in the cast to int.
  if (!pattern || !*pattern || start > static_cast<uint32_t>(INT32_MAX)) return -1;
  int pos = FindSubstring(text, pattern, static_cast<int>(start));
  if (!last) return pos;
  const int length = static_cast<int>(std::strlen(pattern));
  int32_t lastEnd = -1;
  while (pos >= 0) {
    // For "ab" in "abab" lastEnd becomes 1, then 3, and 3 is returned.
    lastEnd = pos + length - 1;
    pos = FindSubstring(text, pattern, pos + length);
  }
  return lastEnd;
}

bool ReplaceAll(std::string& s, const char* from, const char* to) {
  if (!from || !to) return false;
  const size_t fromLen = std::strlen(from);
  if (fromLen == 0) return false;  // every position would match and the scan would never end
  const size_t toLen = std::strlen(to);
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + toLen)) {
    s.replace(pos, fromLen, to);
  }
  return true;
}

void SplitString(std::vector<std::string>& parts, const char* text, char separator) {
  parts.clear();
  if (!text) return;
  const char* begin = text;
  for (const char* p = text;; ++p) {
    // The terminator closes a part too, so "a,,b" gives "a", "", "b" and an empty text gives one
    // empty part.
    if (*p == separator || *p == '\0') {
      parts.emplace_back(begin, p);
      if (*p == '\0') break;
      begin = p + 1;
    }
  }
}

bool JoinPath(std::string& out, const char* folder, const char* file) {
  if (!file) return false;
  out = folder ? folder : "";
  out += file;
  return true;
}

bool FormatPaddedNumber(std::string& out, int32_t value, int32_t width, uint8_t padKind) {
  out.clear();
  if (padKind != kPadZero && padKind != kPadBlank) return false;
  const std::string digits = std::to_string(value);
  // A minus sign counts toward the width, and padding goes before it: -5 at width 4 with zeros
  // gives "00-5".
  if (static_cast<int64_t>(digits.size()) > width) return false;
  out.assign(static_cast<size_t>(width) - digits.size(), padKind == kPadZero ? '0' : ' ');
  out += digits;
  return true;
}
