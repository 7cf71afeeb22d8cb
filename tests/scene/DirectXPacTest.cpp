// The device owner on a real window, filled from the sample banks and the common-data stand-in by the
// asset-name tables, emptied again by table and by group; a broken bank entry stops a load, whether the
// rows are loaded at once or read and unpacked beforehand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AssetTables.h"
#include "Bank/NBNCtrl.h"
#include "Bank/NBNWriter.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "DistPath.h"
#include "Format/Anim/NAniCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "NQV_FW_SceneServices.h"
#include "NQV_UnpackedRows.h"

namespace {
const std::string kGameData = DistPath("plugins/Korvamo/GameData/");
const std::string kHostDir = DistPath("");

LRESULT CALLBACK PacProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// A window and the device owner on it, also installed as the module's device owner.
class PacBench {
 public:
  PacBench() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PacProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QvPacBench";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "QvPacBench", "pac", WS_OVERLAPPEDWINDOW, 0, 0, 660, 520, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    const ModuleStartupBlock block = {640, 800, 22050, 16, 2, 22050, 16, 0, 0, 16, 2};
    ready = window && pac.Init(window, &block, true);
    DirectXPac = &pac;
  }
  ~PacBench() {
    DirectXPac = nullptr;
    pac.Release();
    if (window) DestroyWindow(window);
  }
  // Whether the row's asset is registered under its name.
  bool Has(const AssetNameEntry& row) {
    switch (row.type) {
      case ASSET_IMAGE: return pac.GetTextureCtrl()->FindByName(row.name) != nullptr;
      case ASSET_ANIMATION: return pac.GetAniCtrl()->Find(row.name) != nullptr;
      case ASSET_SOUND: return pac.GetSoundMemory()->Find(row.name) != nullptr;
      default: return false;
    }
  }
  // The common-data rows hold resource indices, not types: all of them are images.
  int CountCommonImages() {
    int n = 0;
    for (const AssetNameEntry& row : kCommDataTable) n += pac.GetTextureCtrl()->FindByName(row.name) != nullptr;
    return n;
  }
  int CountPresent(const AssetNameEntry* rows, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += Has(rows[i]);
    return n;
  }

  HWND window = nullptr;
  NQV_DirectXPac pac;
  bool ready = false;
};

std::vector<uint8_t> EntryBytes(const char* file, int32_t index) {
  NBNCtrl bank;
  NBNEntryData entry;
  if (!bank.Load(kGameData.c_str(), file, true) || !bank.GetEntry(&entry, index)) return {};
  return std::vector<uint8_t>(entry.data, entry.data + entry.size);
}
}  // namespace

TEST(NQV_DirectXPac, LoadsTheSampleDataByTheTablesAndRemovesIt) {
  PacBench bench;
  ASSERT_TRUE(bench.ready);
  NQV_DirectXPac& pac = bench.pac;
  ASSERT_TRUE(pac.LoadBank(1, kGameData.c_str(), "comm.nbn", kCommBankTable, 54, D3DFMT_A8R8G8B8, "common"));
  ASSERT_TRUE(pac.LoadCommonData(1, kHostDir.c_str(), kCommDataTable, 7, D3DFMT_A8R8G8B8, "common data"));
  EXPECT_EQ(bench.CountPresent(kCommBankTable, 54), 54);
  EXPECT_EQ(bench.CountCommonImages(), 7);
  ASSERT_TRUE(pac.HasSoundEffectDevice());
  ASSERT_TRUE(pac.LoadBank(1, kGameData.c_str(), "se.nbn", kSoundEffectTable, 65, D3DFMT_A8R8G8B8, "se"));
  EXPECT_EQ(bench.CountPresent(kSoundEffectTable, 65), 65);
  ASSERT_TRUE(pac.HasMusicDevice());
  ASSERT_TRUE(pac.LoadMusicBank(kGameData.c_str(), "bgm.nbn", kMusicTable, 14, "music"));
  for (const MusicNameEntry& row : kMusicTable) EXPECT_NE(pac.GetSoundStream()->Find(row.name), nullptr) << row.name;

  pac.RemoveResources(kCommBankTable, 54);
  pac.RemoveResources(kSoundEffectTable, 65);
  EXPECT_EQ(bench.CountPresent(kCommBankTable, 54), 0);
  EXPECT_EQ(bench.CountPresent(kSoundEffectTable, 65), 0);
  EXPECT_EQ(bench.CountCommonImages(), 7);

  // A scene's group goes with the scene; the common group stays.
  ASSERT_TRUE(pac.LoadBank(7, kGameData.c_str(), "comm.nbn", kCommBankTable, 54, D3DFMT_A8R8G8B8, "scene"));
  EXPECT_EQ(bench.CountPresent(kCommBankTable, 54), 54);
  ReleaseSceneGroup(7);
  EXPECT_EQ(bench.CountPresent(kCommBankTable, 54), 0);
  EXPECT_EQ(bench.CountCommonImages(), 7);
}

TEST(NQV_DirectXPac, BrokenEntryStopsTheLoadAndSkipRowsAreNotRead) {
  PacBench bench;
  ASSERT_TRUE(bench.ready);
  const std::vector<uint8_t> image1 = EntryBytes("comm.nbn", 24), image2 = EntryBytes("comm.nbn", 25);
  ASSERT_FALSE(image1.empty());
  ASSERT_FALSE(image2.empty());
  std::vector<uint8_t> bank;
  ASSERT_TRUE(EncodeBank(bank, {image1, {'b', 'r', 'o', 'k', 'e', 'n'}, image2}));
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  const std::string path = std::string(folder) + "qv_broken.nbn";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bank.data(), 1, bank.size(), f);
  std::fclose(f);

  // Loaded at once, or read and unpacked first (as the start-up does aside) and added afterwards: the same
  // rows arrive. Each way gives its images names of its own.
  const struct {
    const char* suffix;
    bool unpackFirst;
  } ways[] = {{"", false}, {"_U", true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.unpackFirst ? "unpacked first" : "at once");
    const auto load = [&](const AssetNameEntry* rows) {
      if (!way.unpackFirst) return bench.pac.LoadBank(3, folder, "qv_broken.nbn", rows, 3, D3DFMT_A8R8G8B8, "bank");
      NQV_UnpackedRows unpacked;
      unpacked.ReadBank(folder, "qv_broken.nbn", rows, 3);
      return bench.pac.AddUnpacked(3, unpacked, D3DFMT_A8R8G8B8);
    };
    const std::string names[5] = {"FIRST", "BROKEN", "THIRD", "FIRST_2", "THIRD_2"};
    std::vector<std::string> named;
    for (const std::string& name : names) named.push_back(name + way.suffix);
    const AssetNameEntry rows[3] = {
        {ASSET_IMAGE, named[0].c_str()}, {ASSET_IMAGE, named[1].c_str()}, {ASSET_IMAGE, named[2].c_str()}};
    EXPECT_FALSE(load(rows));
    EXPECT_TRUE(bench.Has(rows[0]));
    EXPECT_FALSE(bench.Has(rows[1]));
    EXPECT_FALSE(bench.Has(rows[2]));
    const AssetNameEntry skipping[3] = {
        {ASSET_IMAGE, named[3].c_str()}, {ASSET_SKIP, named[1].c_str()}, {ASSET_IMAGE, named[4].c_str()}};
    EXPECT_TRUE(load(skipping));
    EXPECT_TRUE(bench.Has(skipping[0]));
    EXPECT_TRUE(bench.Has(skipping[2]));
  }
  // Sounds are not read ahead: their players load them on their own.
  NQV_UnpackedRows sounds;
  sounds.ReadBank(kGameData.c_str(), "se.nbn", kSoundEffectTable, 1);
  EXPECT_FALSE(sounds.IsComplete());

  const AssetNameEntry rows[3] = {{ASSET_IMAGE, "FIRST"}, {ASSET_IMAGE, "BROKEN"}, {ASSET_IMAGE, "THIRD"}};
  // One entry alone, by its index.
  EXPECT_TRUE(bench.pac.AddBankEntry(3, folder, "qv_broken.nbn", &rows[2], 2, D3DFMT_A8R8G8B8, "one"));
  EXPECT_TRUE(bench.Has(rows[2]));
  // An index the bank does not have is refused.
  const AssetNameEntry beyond = {ASSET_IMAGE, "BEYOND"};
  EXPECT_FALSE(bench.pac.AddBankEntry(3, folder, "qv_broken.nbn", &beyond, 3, D3DFMT_A8R8G8B8, "beyond"));
  std::remove(path.c_str());
}
