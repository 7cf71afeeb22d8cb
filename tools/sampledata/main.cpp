// The sample-data builder: writes every bank the game module reads at start-up, with placeholder content,
// and reads each back through the runtime library's loaders.
//   qv_sampledata GAMEDATA_DIR STANDINS_DIR
// GAMEDATA_DIR receives the banks; STANDINS_DIR the resource scripts and files of the stand-in libraries.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Bank/NBNWriter.h"
#include "Banks.h"
#include "DrawnSizes.h"
#include "NcmpEncode.h"
#include "StandIns.h"
#include "Verify.h"

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "qv_sampledata: %s\n", message.c_str());
  std::exit(1);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) Fail("cannot write " + path);
}

namespace {

void WriteBank(const std::string& folder, const BuiltBank& bank) {
  std::vector<std::vector<uint8_t>> entries;
  for (const BankEntry& e : bank.entries) entries.push_back(e.bytes);
  std::vector<uint8_t> image;
  if (!EncodeBank(image, entries)) Fail(bank.file + ": too large for a bank");
  WriteFile(folder + bank.file, image);
  VerifyBank(folder, bank);
  std::printf("%s: %zu entries, %zu bytes", bank.file.c_str(), bank.entries.size(), image.size());
  // How well its pictures compress: their containers against the images they decode to.
  size_t packed = 0, unpacked = 0;
  for (const BankEntry& e : bank.entries)
    if (e.kind == EntryKind::Image) packed += e.bytes.size(), unpacked += NcmpDecodedSize(e.bytes);
  if (unpacked)
    std::printf("; images %zu of %zu bytes (%.1f%%)", packed, unpacked, 100.0 * double(packed) / double(unpacked));
  std::printf("\n");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: qv_sampledata GAMEDATA_DIR STANDINS_DIR");
  std::string gameData = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(gameData, ec);
  if (ec) Fail("cannot create " + gameData);
  if (gameData.back() != '/') gameData += '/';

  std::vector<BankEntry> images;  // without their bytes
  for (BuiltBank (*build)() : {BuildCommBank, BuildSoundEffectBank, BuildMusicBank, BuildStageInfoBank,
                               BuildGameStartBank, BuildGameOverBank, BuildStageSelectBank, BuildEndingBank,
                               BuildGalleryBank, BuildGalleryViewerBank, BuildTalkEventBank, BuildStageMapBank,
                               BuildStageImageBank, BuildStageCommonBank, BuildStageNormalBank,
                               BuildEventImageBank, BuildBossImageBank, BuildFriendBank, BuildTitleBank,
                               BuildTutorialBank, BuildDemoBank}) {
    const BuiltBank bank = build();
    WriteBank(gameData, bank);
    for (const BankEntry& e : bank.entries) {
      if (e.kind != EntryKind::Image) continue;
      images.push_back(e);
      images.back().bytes.clear();
    }
  }
  CheckDrawnSizes(images);
  WriteStandIns(argv[2]);
  return 0;
}
