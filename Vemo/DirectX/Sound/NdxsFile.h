#pragma once
// 64-bit file positions on every platform: bank files may pass 2 GiB, where a 32-bit long would wrap.
#include <cstdint>
#include <cstdio>

inline int NdxsFileSeek(FILE* file, int64_t offset, int whence) {
#ifdef _WIN32
  return _fseeki64(file, offset, whence);
#else
  return fseeko(file, off_t(offset), whence);
#endif
}

inline int64_t NdxsFileTell(FILE* file) {
#ifdef _WIN32
  return _ftelli64(file);
#else
  return int64_t(ftello(file));
#endif
}
