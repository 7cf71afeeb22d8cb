/*
 * Small helpers over C file handles that test, measure and read files; only FileExists opens and
 * closes a file itself.
 */
#include "Util/NFileUtil.h"

#include <string>

#include "Util/NString.h"

bool FileExists(const char* folder, const char* file) {
  std::string path;
  if (!JoinPath(path, folder, file)) return false;
  FILE* handle = std::fopen(path.c_str(), "rb");
  if (!handle) return false;
  std::fclose(handle);
  return true;
}

uint32_t GetFileLength(FILE* file) {
  if (!file) return 0;
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end < 0 ? 0 : static_cast<uint32_t>(end);
}

bool ReadFileUpTo(FILE* file, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  if (!file) return false;
  uint8_t block[16384];
  for (;;) {
    // With limit 10 and nothing read yet, 11 bytes are asked for, and getting all 11 proves the
    // file too long.
    const size_t want = limit - out.size() < sizeof block ? limit - out.size() + 1 : sizeof block;
    const size_t got = std::fread(block, 1, want, file);
    if (got > limit - out.size()) return false;
    out.insert(out.end(), block, block + got);
    // A short read means the end or an error, which ferror tells apart.
    if (got < want) return !std::ferror(file);
  }
}
