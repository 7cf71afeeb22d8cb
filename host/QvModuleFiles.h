#pragma once
#include <string>
#include <vector>

#include "Format/dll/NDllCtrl.h"

// The version keys the host reads (GetFileVersionString's key numbers).
enum QvVersionKey : int {
  kLegalCopyright = 2,
  kComments = 3,
  kProductName = 4,
  kFileVersion = 7,
  kProductVersion = 8,
  kPrivateBuild = 10,
  kSpecialBuild = 11,
};

// Every name matching pattern except "." and "..", prefixed with the pattern's folder ("\\" written as "/")
// when withFolder; out is cleared first unless append, and left alone when nothing matches.
bool FindFiles(std::vector<std::string>& out, const char* pattern, bool withFolder, bool append);
