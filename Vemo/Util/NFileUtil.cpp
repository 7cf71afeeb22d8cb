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
