#pragma once
// Asset rows read from a bank or from the common-data library and unpacked ahead of their upload. Reading
// and unpacking need no device, so the start-up does them on its helper thread while Direct3D starts; the
// device owner takes the rows on the game's thread afterwards (NQV_DirectXPac::AddUnpacked).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "AssetTables.h"
#include "Bank/NBNCtrl.h"

// A bank file open for reading its entries by index.
class NQV_BankFile {
 public:
  NQV_BankFile() = default;
  NQV_BankFile(const NQV_BankFile&) = delete;
  NQV_BankFile& operator=(const NQV_BankFile&) = delete;
  ~NQV_BankFile();

  bool Open(const char* folder, const char* file);
  // Entry index as stored.
  bool Read(int32_t index, std::unique_ptr<uint8_t[]>* bytes, uint32_t* size);

 private:
  NBNCtrl mc_bank;
  FILE* mc_file = nullptr;
};

class NQV_UnpackedRows {
 public:
  struct FreeUnpacked {
    void operator()(void* data) const;
  };
  struct Row {
    const char* name;
    uint32_t type;  // ASSET_IMAGE, ASSET_ANIMATION, or a type the device owner ignores
    std::unique_ptr<void, FreeUnpacked> data;
    uint32_t size;
  };

  // Rows 0..count-1 from bank entries 0..count-1 of folder + file; rows of type ASSET_SKIP are not read.
  // Sound rows are refused: the sound players load on their own.
  void ReadBank(const char* folder, const char* file, const AssetNameEntry* rows, int32_t count);
  // The images of the common-data library in folder, row i from resource rows[i].type.
  void ReadCommonData(const char* folder, const AssetNameEntry* rows, int32_t count);
  // Both stop at the first row that cannot be read or unpacked; the rows before it stay.
  bool IsComplete() const { return mc_complete; }
  const std::vector<Row>& Rows() const { return mc_rows; }
  void Clear();

 private:
  bool prvUnpack(const char* name, uint32_t type, const void* packed, uint32_t packedSize);

  std::vector<Row> mc_rows;
  bool mc_complete = false;
};
