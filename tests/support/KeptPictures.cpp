/*
 * Encodes pixels as a PNG in memory and writes it out in one go. WritePng lays out the rows,
 * StoredZlib wraps them without compressing, and Chunk frames each part with its length and
 * checksum.
 */
#include "KeptPictures.h"

#include <windows.h>

#include <algorithm>
#include <fstream>

#include "ByteWriter.h"

namespace {
// The bitwise CRC-32 that PNG uses, low bit first: 0u - (crc & 1) is all ones when the low bit is
// set, so the polynomial is applied only then.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The checksum covers the type and the data but not the length, hence start is taken after the
// length is written.
void Chunk(ByteWriter& out, const char* type, const std::vector<uint8_t>& data) {
  out.U32BE(static_cast<uint32_t>(data.size()));
  const size_t start = out.Size();
  out.Text(type);
  out.Raw(data.data(), data.size());
  out.U32BE(Crc32(out.Bytes().data() + start, out.Size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: a kept picture is small, and no library is needed.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  ByteWriter z;
  z.U8(0x78);
  z.U8(0x01);
  size_t at = 0;
  // A stored block's length has 16 bits, so 70000 bytes become a block of 65535 flagged 0 and a
  // last one of 4465 flagged 1. Empty input still gets its one final block.
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    z.U8(at + n == raw.size() ? 1 : 0);
    z.U16(static_cast<uint32_t>(n));
    z.U16(static_cast<uint32_t>(~n & 0xFFFF));
    z.Raw(raw.data() + at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, which ends a zlib stream.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  z.U32BE(b << 16 | a);
  return z.Bytes();
}
}  // namespace

std::filesystem::path ArtefactFolder(const char* name) {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::filesystem::path folder = std::filesystem::path(exe).parent_path() / name;
  std::filesystem::create_directories(folder);
  return folder;
}

bool WritePng(const std::filesystem::path& path, int32_t width, int32_t height, const std::vector<uint32_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  ByteWriter header;
  header.U32BE(static_cast<uint32_t>(width));
  header.U32BE(static_cast<uint32_t>(height));
  for (uint32_t v : {8, 2, 0, 0, 0}) header.U8(v);  // 8 bits, RGB, deflate, no filter, not interlaced
  std::vector<uint8_t> rows;
  // Three bytes a pixel plus one filter byte a row: 640 x 480 takes 1921 * 480 = 922080 bytes.
  rows.reserve((static_cast<size_t>(width) * 3 + 1) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    rows.push_back(0);  // no filter on the row
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      for (int shift : {16, 8, 0}) rows.push_back(static_cast<uint8_t>(p >> shift));
    }
  }
  ByteWriter png;
  png.Raw("\x89PNG\r\n\x1a\n", 8);
  Chunk(png, "IHDR", header.Bytes());
  Chunk(png, "IDAT", StoredZlib(rows));
  Chunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.Bytes().data()), static_cast<std::streamsize>(png.Size()));
  return static_cast<bool>(file);
}
