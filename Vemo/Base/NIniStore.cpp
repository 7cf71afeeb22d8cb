/*
 * Keeps registered ini values in a map of sections and keys between reading them from the file and
 * writing them back. Open binds the path and must come first; AddString and AddInt then register
 * keys, fetching each value through the read hook. Getters and setters work on the map alone, so a
 * change reaches the file only through Save. Integers travel as decimal text through the string
 * methods.
 */
#include "Base/NIniStore.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "Util/NString.h"

bool NIniStore::Open(const char* dir, const char* file) {
  Clear();
  if (!file) return false;
  try {
    JoinPath(mc_path, dir, file);
  } catch (const std::bad_alloc&) {
    // An empty path is what marks the store as unbound, so no partial one may stay.
    mc_path.clear();
    return false;
  }
  return true;
}

void NIniStore::Clear() {
  mc_sections.clear();
  mc_path.clear();
}

bool NIniStore::AddString(const char* section, const char* key, const char* defaultText) {
  if (mc_path.empty() || !section || !key || !defaultText) return false;
  char buffer[kValueBufferSize] = {};
  prvReadProfile(section, key, defaultText, buffer, sizeof buffer, mc_path.c_str());
  buffer[sizeof buffer - 1] = '\0';  // whatever the hook did, the value ends inside the buffer
  try {
    const auto found = mc_sections.find(section);
    // emplace leaves an existing key alone and reports false, which keeps a value already changed
    // in memory.
    if (found != mc_sections.end()) return found->second.emplace(key, buffer).second;
    // A section exists only with a key in it: it goes in whole or, when memory runs out, not at all.
    std::map<std::string, std::string> keys;
    keys.emplace(key, buffer);
    mc_sections.emplace(section, std::move(keys));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool NIniStore::AddInt(const char* section, const char* key, int defaultValue) {
  char text[kValueBufferSize];
  std::snprintf(text, sizeof text, "%d", defaultValue);
  return AddString(section, key, text);
}

bool NIniStore::GetString(std::string& out, const char* section, const char* key) const {
  if (mc_path.empty() || !section || !key) return false;
  try {
    // The lookup builds a std::string from the name, so even a search can run out of memory.
    const auto s = mc_sections.find(section);
    if (s == mc_sections.end()) return false;
    const auto k = s->second.find(key);
    if (k == s->second.end()) return false;
    out = k->second;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool NIniStore::GetInt(int& out, const char* section, const char* key) const {
  std::string text;
  if (!GetString(text, section, key)) return false;
  // atoi's reading, clamped where atoi's overflow would be undefined.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Text such as 3000000000 gives 2147483647 whether long has 32 or 64 bits.
  out = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
  return true;
}

bool NIniStore::SetString(const char* section, const char* key, const char* value) {
  if (mc_path.empty() || !section || !key || !value) return false;
  try {
    const auto s = mc_sections.find(section);
    // Uses find because operator[] would register the missing section.
    if (s == mc_sections.end()) return false;
    const auto k = s->second.find(key);
    if (k == s->second.end()) return false;
    k->second = value;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool NIniStore::SetInt(const char* section, const char* key, int value) {
  char text[kValueBufferSize];
  std::snprintf(text, sizeof text, "%d", value);
  return SetString(section, key, text);
}

bool NIniStore::Save() {
  if (mc_path.empty()) return false;
  for (const auto& section : mc_sections) {
    for (const auto& entry : section.second) {
      // Values handed to the hook before a failure are not taken back.
      if (!prvWriteProfile(section.first.c_str(), entry.first.c_str(), entry.second.c_str(), mc_path.c_str())) {
        return false;
      }
    }
  }
  return true;
}
