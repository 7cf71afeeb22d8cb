#pragma once
#include <string>

// A path inside dist/<build>/ as Wine sees it: the Unix path on drive Z: with Windows separators.
std::string DistPath(const char* relative);
