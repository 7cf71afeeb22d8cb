#pragma once
// A fresh folder per test and whole-file helpers, for the tests of the game's files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder() {
    static int serial = 0;
    mc_path = std::filesystem::temp_directory_path() /
              ("qv_gamedata_" + std::to_string(reinterpret_cast<uintptr_t>(this) & 0xFFFFFF) + "_" +
               std::to_string(++serial));
    std::filesystem::remove_all(mc_path);
    std::filesystem::create_directories(mc_path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mc_path, ignored);
  }
  // The folder as the game passes folders: '/' separators and a closing '/'.
  std::string Dir() const {
    std::string dir = mc_path.generic_string();
    return dir + "/";
  }
  std::string File(const char* name) const { return Dir() + name; }

 private:
  std::filesystem::path mc_path;
};

// The whole file in one read (empty if it cannot be read): tests read a screenshot every frame they steer
// by, and a read byte by byte costs more than the frame.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size <= 0) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutI32(std::vector<uint8_t>& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
