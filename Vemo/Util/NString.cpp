#include "Util/NString.h"

#include <cstring>

int FindSubstring(const char* text, const char* pattern, int start) {
  if (!text || !pattern || start < 0) return -1;
  const size_t len = std::strlen(text);
  if (static_cast<size_t>(start) > len) return -1;
  const char* hit = std::strstr(text + start, pattern);
  return hit ? static_cast<int>(hit - text) : -1;
}

int FindChar(const char* text, char c, int start) {
  const char pattern[2] = {c, '\0'};
  return c ? FindSubstring(text, pattern, start) : -1;
}

void ReplaceAll(std::string& s, const char* from, const char* to) {
  const size_t fromLen = std::strlen(from);
  if (fromLen == 0) return;
  const size_t toLen = std::strlen(to);
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + toLen)) {
    s.replace(pos, fromLen, to);
  }
}

void SplitString(std::vector<std::string>& parts, const char* text, char separator) {
  parts.clear();
  if (!text) return;
  const char* begin = text;
  for (const char* p = text;; ++p) {
    if (*p == separator || *p == '\0') {
      parts.emplace_back(begin, p);
      if (*p == '\0') break;
      begin = p + 1;
    }
  }
}

void JoinPath(std::string& out, const char* folder, const char* file) {
  out = folder ? folder : "";
  out += file ? file : "";
}
