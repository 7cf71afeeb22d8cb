/*
 * Loads a bank, either whole or directory only, and hands out its entries by index. Both loaders
 * wrap their input in a bounded Source and pass it to prvLoad, which checks header and directory
 * before an entry becomes reachable. After a successful load GetEntryRange works, while GetEntry
 * also needs the data area. LoadBankEntry joins these steps for a single entry: it loads just the
 * directory, looks the range up and then reads those bytes straight from the file into a buffer
 * for the caller.
 */
#include "Bank/NBNCtrl.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "Bank/NBNFormat.h"
#include "Container/NLittleEndian.h"

namespace {
// The length of an open file, or -1 when it cannot be told.
int64_t FileLength(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(f);
  // Rewinds as well, so a measured file is left at its start.
  if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return end;
}

std::string g_bankDataDir;
}  // namespace

// Random access to the bank's bytes, bounded by their real length.
class NBNCtrl::Source {
 public:
  virtual ~Source() {}
  virtual uint64_t Length() const = 0;
  // Fills dst with n bytes at offset; false when they are not all there.
  virtual bool Read(uint64_t offset, void* dst, uint64_t n) = 0;
};

namespace {
class FileSource : public NBNCtrl::Source {
 public:
  FileSource(FILE* f, uint64_t length) : mc_file(f), mc_length(length) {}
  uint64_t Length() const override { return mc_length; }
  bool Read(uint64_t offset, void* dst, uint64_t n) override {
    // Subtracting after the first test avoids an overflowing sum: with length 100 and offset 90, n
    // may be at most 10, however large the value passed in.
    if (offset > mc_length || n > mc_length - offset) return false;
    if (n == 0) return true;
    // fseek takes a long, which has only 32 bits on Windows; the cast below would cut a larger
    // offset.
    if (offset > uint64_t(std::numeric_limits<long>::max())) return false;
    if (std::fseek(mc_file, long(offset), SEEK_SET) != 0) return false;
    return std::fread(dst, 1, size_t(n), mc_file) == size_t(n);
  }

 private:
  // Borrowed: whoever opened the file closes it, after the source's last use.
  FILE* mc_file;
  uint64_t mc_length;
};

class MemorySource : public NBNCtrl::Source {
 public:
  MemorySource(const uint8_t* bytes, size_t length) : mc_bytes(bytes), mc_length(length) {}
  uint64_t Length() const override { return mc_length; }
  bool Read(uint64_t offset, void* dst, uint64_t n) override {
    if (offset > mc_length || n > mc_length - offset) return false;
    if (n != 0) std::memcpy(dst, mc_bytes + offset, size_t(n));
    return true;
  }

 private:
  const uint8_t* mc_bytes;
  uint64_t mc_length;
};
}  // namespace

NBNCtrl::NBNCtrl() : mc_directory(nullptr), mc_data(nullptr), mc_count(0), mc_dataLoaded(0), mc_dataStart(0) {}

NBNCtrl::~NBNCtrl() { Close(); }

void NBNCtrl::Close() {
  // Nulling the pointers makes a repeated call harmless, which matters because prvLoad closes on
  // failure and the destructor closes again.
  delete[] mc_directory;
  mc_directory = nullptr;
  delete[] mc_data;
  mc_data = nullptr;
  mc_count = 0;
  mc_dataLoaded = 0;
  mc_dataStart = 0;
}

bool NBNCtrl::Load(const char* folder, const char* fileName, bool loadData) {
  // The earlier bank is dropped first, so a failed load leaves the object empty instead of showing
  // old entries.
  Close();
  if (fileName == nullptr) return false;
  std::string path = folder != nullptr ? folder : "";
  path += fileName;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  int64_t length = FileLength(f);
  bool ok = false;
  if (length >= 0) {
    FileSource source(f, uint64_t(length));
    ok = prvLoad(source, loadData);
  }
  std::fclose(f);
  return ok;
}

bool NBNCtrl::LoadFromMemory(const uint8_t* bytes, size_t length, bool loadData) {
  Close();
  if (bytes == nullptr) return false;
  MemorySource source(bytes, length);
  return prvLoad(source, loadData);
}

// Reads and checks header and directory: the count must fit the input, the total size must cover the
// directory and lie within the input, and every entry must lie within the data area. A bank that breaks
// any of these is refused whole, so no caller ever sees a range outside the file.
bool NBNCtrl::prvLoad(Source& source, bool loadData) {
  uint8_t header[nbn::kHeaderSize];
  if (!source.Read(0, header, sizeof header)) return false;
  if (std::memcmp(header, nbn::kMagic, sizeof nbn::kMagic) != 0) return false;
  const uint64_t total = NGetLE32(header + 8);
  const uint64_t count = NGetLE32(header + 12);
  const uint64_t length = source.Length();
  // The header was read in full, so length is at least 16 and the subtraction cannot wrap. An
  // input of 40 bytes has room for (40 - 16) / 8 = 3 records; testing this before allocating keeps
  // the directory no larger than the input can fill.
  if (count > (length - nbn::kHeaderSize) / nbn::kDirRecordSize) return false;
  if (count > uint64_t(std::numeric_limits<int32_t>::max())) return false;
  const uint64_t dataStart = nbn::kHeaderSize + nbn::kDirRecordSize * count;
  if (total < dataStart || total > length) return false;

  uint8_t* raw = new (std::nothrow) uint8_t[size_t(count * nbn::kDirRecordSize)];
  mc_directory = new (std::nothrow) NBNEntryRange[size_t(count)];
  bool ok = raw != nullptr && mc_directory != nullptr &&
            source.Read(nbn::kHeaderSize, raw, count * nbn::kDirRecordSize);
  for (uint64_t i = 0; ok && i < count; ++i) {
    NBNEntryRange& e = mc_directory[i];
    e.offset = NGetLE32(raw + i * 8);
    e.size = NGetLE32(raw + i * 8 + 4);
    // Added in 64 bits, since offset 4294967290 plus size 10 would wrap to 4 in 32 bits and pass
    // the test.
    ok = e.offset >= dataStart && uint64_t(e.offset) + e.size <= total;
  }
  delete[] raw;
  if (!ok) {
    Close();
    return false;
  }
  // Set only once every record has passed, so the getters cannot index a half-filled directory.
  mc_count = int32_t(count);
  mc_dataStart = uint32_t(dataStart);

  if (loadData) {
    const uint64_t dataSize = total - dataStart;
    mc_data = new (std::nothrow) uint8_t[size_t(dataSize)];
    if (mc_data == nullptr || !source.Read(dataStart, mc_data, dataSize)) {
      Close();
      return false;
    }
    mc_dataLoaded = 1;
  }
  return true;
}

bool NBNCtrl::GetEntry(NBNEntryData* out, int32_t index) const {
  if (out == nullptr) return false;
  out->size = 0;
  out->data = nullptr;
  if (!mc_dataLoaded || index < 0 || index >= mc_count) return false;
  const NBNEntryRange& e = mc_directory[index];
  out->size = e.size;
  // Offsets count from the start of the file but mc_data begins at mc_dataStart: with 3 entries
  // that is 40, so an entry at offset 50 starts at byte 10. The pointer is valid until Close or
  // the next load.
  out->data = mc_data + (e.offset - mc_dataStart);
  return true;
}

bool NBNCtrl::GetEntryRange(NBNEntryRange* out, int32_t index) const {
  if (out == nullptr) return false;
  out->offset = 0;
  out->size = 0;
  if (index < 0 || index >= mc_count) return false;
  *out = mc_directory[index];
  return true;
}

void SetBankDataDir(const char* folder) { g_bankDataDir = folder != nullptr ? folder : ""; }

bool LoadBankEntry(uint8_t** buffer, const char* fileName, int32_t index, uint32_t* size) {
  if (buffer == nullptr) return false;
  *buffer = nullptr;
  if (size != nullptr) *size = 0;
  NBNCtrl bank;
  NBNEntryRange range;
  // Load refuses a null fileName, so the concatenation further down never meets one.
  if (!bank.Load(g_bankDataDir.c_str(), fileName, false) || !bank.GetEntryRange(&range, index)) return false;
  uint8_t* data = new (std::nothrow) uint8_t[range.size];
  if (data == nullptr) return false;
  // Opened anew: a file that changed since its directory was checked fails the bounded read.
  std::string path = g_bankDataDir + fileName;
  FILE* f = std::fopen(path.c_str(), "rb");
  bool ok = false;
  if (f != nullptr) {
    int64_t length = FileLength(f);
    // An unknown length counts as 0; a checked offset is at least 16, so the read then fails.
    FileSource source(f, length < 0 ? 0 : uint64_t(length));
    ok = source.Read(range.offset, data, range.size);
    std::fclose(f);
  }
  if (!ok) {
    delete[] data;
    return false;
  }
  *buffer = data;
  if (size != nullptr) *size = range.size;
  return true;
}
