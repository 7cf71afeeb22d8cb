/*
 * Reads asset rows from a bank file or the common-data library and unpacks each into a buffer that
 * its row owns. Both readers start with Clear, pass every row through prvUnpack and set
 * mc_complete only after the last one, so an early return leaves a usable but incomplete list.
 */
#include "NQV_UnpackedRows.h"

#include <new>
#include <string>

#include "DirectX/Graphics/NQV_CommDataResCtrl.h"
#include "Format/Ncmp/NcmpDecode.h"

NQV_BankFile::~NQV_BankFile() {
  if (mc_file) std::fclose(mc_file);
}

bool NQV_BankFile::Open(const char* folder, const char* file) {
  if (!mc_bank.Load(folder, file, false)) return false;
  // The two parts are joined as they are, so folder must end with its own separator.
  const std::string path = std::string(folder ? folder : "") + (file ? file : "");
  mc_file = std::fopen(path.c_str(), "rb");
  return mc_file != nullptr;
}

bool NQV_BankFile::Read(int32_t index, std::unique_ptr<uint8_t[]>* bytes, uint32_t* size) {
  // The directory was checked against the file's length when the bank was loaded.
  NBNEntryRange range;
  if (!mc_file || !mc_bank.GetEntryRange(&range, index)) return false;
  // An empty entry still gets one byte.
  bytes->reset(new (std::nothrow) uint8_t[range.size ? range.size : 1]);
  *size = range.size;
  return *bytes && std::fseek(mc_file, static_cast<long>(range.offset), SEEK_SET) == 0 &&
         std::fread(bytes->get(), 1, range.size, mc_file) == range.size;
}

// The buffer was allocated by DecodeNcmp, so it goes back through FreeNcmp and not through delete.
void NQV_UnpackedRows::FreeUnpacked::operator()(void* data) const { FreeNcmp(&data); }

void NQV_UnpackedRows::Clear() {
  mc_rows.clear();
  mc_complete = false;
}

bool NQV_UnpackedRows::prvUnpack(const char* name, uint32_t type, const void* packed, uint32_t packedSize) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!DecodeNcmp(&buffer, &size, packed, packedSize)) return false;
  // Only the name's pointer is kept, so the table's strings must outlive the rows.
  mc_rows.push_back(Row{name, type, std::unique_ptr<void, FreeUnpacked>(buffer), size});
  return true;
}

void NQV_UnpackedRows::ReadBank(const char* folder, const char* file, const AssetNameEntry* rows, int32_t count) {
  Clear();
  NQV_BankFile bank;
  if (!rows || !bank.Open(folder, file)) return;
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;
  for (int32_t i = 0; i < count; ++i) {
    // A skipped row still uses up its index: for image, skip, image the entries 0 and 2 are read.
    if (rows[i].type == ASSET_SKIP) continue;
    if (rows[i].type == ASSET_SOUND || !bank.Read(i, &bytes, &size) ||
        !prvUnpack(rows[i].name, rows[i].type, bytes.get(), size))
      return;
  }
  mc_complete = true;
}

void NQV_UnpackedRows::ReadCommonData(const char* folder, const AssetNameEntry* rows, int32_t count) {
  Clear();
  NQV_CommDataResCtrl library;
  if (!rows || !library.Load(folder)) return;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    // Here the type column holds a resource number, which is why the row is stored as ASSET_IMAGE.
    const uint8_t* image = library.GetResource(static_cast<int32_t>(rows[i].type), &size);
    if (!image || !prvUnpack(rows[i].name, ASSET_IMAGE, image, size)) return;
  }
  mc_complete = true;
}
