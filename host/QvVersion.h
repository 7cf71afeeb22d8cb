#pragma once
#include <string>
#include <vector>

// The text values of a version block, by index.
enum QvVersionValue : unsigned {
  kCompanyName,
  kFileDescription,
  kLegalCopyright,
  kComments,
  kProductName,
  kInternalName,
  kOriginalFilename,
  kFileVersion,
  kProductVersion,
  kLegalTrademarks,
  kPrivateBuild,
  kSpecialBuild,
  kVersionValueCount
};

// The value of the given index for folder + file (folder may be null). False when the file has no version
// block (out is then left alone) or the index is out of range; a block without that value gives "".
bool GetVersionString(std::string& out, const char* folder, const char* file, unsigned index);

// Every name matching pattern except "." and "..", prefixed with the pattern's folder ("\\" written as "/")
// when withFolder; out is cleared first unless append, and left alone when nothing matches.
bool FindFiles(std::vector<std::string>& out, const char* pattern, bool withFolder, bool append);
