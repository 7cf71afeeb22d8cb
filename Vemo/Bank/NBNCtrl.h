#pragma once
#include <cstddef>
#include <cstdint>

// Directory record of one bank entry: where its bytes lie in the bank file.
struct NBNEntryRange {
  uint32_t offset;  // from the start of the file
  uint32_t size;
};

// One entry's bytes inside a bank loaded with its data.
struct NBNEntryData {
  uint32_t size;
  const uint8_t* data;
};

// Reader of "VEMOBIN_" bank files: a numbered list of opaque entries. The directory is checked against the
// real length of the input when the bank is loaded, so every range handed out lies inside the file.
class NBNCtrl {
 public:
  NBNCtrl();
  virtual ~NBNCtrl();

  // Opens folder + fileName (a null folder counts as empty); with loadData also reads the data area.
  bool Load(const char* folder, const char* fileName, bool loadData);
  // The same from a bank image already in memory; the bytes are copied.
  bool LoadFromMemory(const uint8_t* bytes, size_t length, bool loadData);
  void Close();

  bool GetEntry(NBNEntryData* out, int32_t index) const;
  bool GetEntryRange(NBNEntryRange* out, int32_t index) const;
  int32_t GetCount() const { return mc_count; }
  bool IsDataLoaded() const { return mc_dataLoaded != 0; }

  class Source;  // bounded random access to a bank's bytes (file or memory)

 private:
  bool prvLoad(Source& source, bool loadData);

  NBNEntryRange* mc_directory;
  uint8_t* mc_data;
  int32_t mc_count;
  uint8_t mc_dataLoaded;
  uint32_t mc_dataStart;  // file offset of the data area: 16 + 8 x count
};

class NMpcCtrl;

// The folder (ending with a path separator) in which LoadBankEntry looks for banks.
void SetBankDataDir(const char* folder);
// Reads entry index of bank folder + fileName into a new buffer that the caller frees with delete[];
// *buffer is null on failure. size, when given, receives the entry's length.
bool LoadBankEntry(uint8_t** buffer, const char* fileName, int32_t index, uint32_t* size = nullptr);
// Reads entry index of bank folder + fileName, decompresses it and loads it into map as a tile map.
bool LoadTileMapFromBank(NMpcCtrl* map, const char* fileName, int32_t index);
