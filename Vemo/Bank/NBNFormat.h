#pragma once
#include <cstdint>

// Layout of a "VEMOBIN_" bank file (little-endian): magic, u32 total size, u32 entry count, then per entry
// {u32 offset from the file start, u32 size}, then the data area.
namespace nbn {
constexpr char kMagic[8] = {'V', 'E', 'M', 'O', 'B', 'I', 'N', '_'};
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kDirRecordSize = 8;
}  // namespace nbn
