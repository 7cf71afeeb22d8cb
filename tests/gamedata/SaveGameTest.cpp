#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/AllocationWatch.h"
#include "Container/NChunkCtrl.h"
#include "Container/NEncryptCtrl.h"
#include "SaveGame.h"
#include "StageFixture.h"

namespace {
// A record as the title has it after LoadStageInfo.
void Fresh(CommParamType& record) { ASSERT_TRUE(LoadStages(record, StageBank())); }

// A save file that passes the container's checks whatever its chunks hold.
void WriteSave(const TempFolder& dir, const NChunkCtrl& chunks) {
  std::vector<uint8_t> image(chunks.GetSerializedSize());
  ASSERT_TRUE(chunks.Serialize(image.data()));
  NEncryptCtrl packer;
  ASSERT_TRUE(packer.SetData(image.data(), static_cast<uint32_t>(image.size()), NEncryptCtrl::kPlain));
  const uint8_t* packed;
  uint32_t size;
  ASSERT_TRUE(packer.GetData(packed, size, NEncryptCtrl::kPacked));
  WriteBytes(dir.File("save_jy.dat"), std::vector<uint8_t>(packed, packed + size));
}

void Add(NChunkCtrl& chunks, const char* name, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(chunks.Add(name, bytes.data(), static_cast<uint32_t>(bytes.size()), true));
}

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
  std::vector<uint8_t> b;
  for (int32_t w : words) PutI32(b, w);
  return b;
}
}  // namespace

TEST(SaveGame, RoundTripRestoresTheDynamicState) {
  TempFolder dir;
  CommParamType saved;
  Fresh(saved);
  saved.lives = 99;
  saved.coins = 99;
  saved.mapPosition = 17;
  saved.openedWorlds = 2;
  saved.savedSecond = 1234;
  saved.progress = {50, 7, 2, 3, {}, {}};
  StageRecord& first = saved.stages[0];
  first.lists[kListExit][0].flag = 1;
  for (size_t k = 0; k < first.lists[kListDance].size(); ++k) {
    first.lists[kListDance][k].value = uint8_t(k % 4);
    first.lists[kListDance][k].flag = k % 2;
  }
  saved.stages[5].lists[kListFriends].back().flag = 1;  // value 41: special technique 1
  saved.stages[2].lists[kListSavePoints][0].flag = 1;
  saved.stages[0].lists[kListPictures][0].flag = 1;
  saved.stages[1].lists[kListHpCapsules][0].flag = 1;
  ASSERT_TRUE(SaveGame(saved, dir.Dir().c_str()));
  EXPECT_TRUE(SaveFileExists(dir.Dir().c_str()));
  // The player chunk's words in the file's order: level first, then level points, HP and SP levels.
  NEncryptCtrl packer;
  const uint8_t* image = nullptr;
  uint32_t imageSize = 0;
  ASSERT_TRUE(packer.LoadFile(dir.Dir().c_str(), "save_jy.dat", NEncryptCtrl::kPacked));
  ASSERT_TRUE(packer.GetData(image, imageSize, NEncryptCtrl::kPlain));
  NChunkCtrl chunks;
  ASSERT_TRUE(chunks.Deserialize(image, imageSize));
  const uint8_t* player = nullptr;
  uint32_t playerSize = 0;
  ASSERT_TRUE(chunks.Find(player, playerSize, "JYCK_PLAYER_STATE"));
  EXPECT_EQ(std::vector<uint8_t>(player, player + playerSize), Words({7, 50, 2, 3}));

  CommParamType loaded;
  Fresh(loaded);
  ASSERT_TRUE(LoadGame(loaded, dir.Dir().c_str()));
  EXPECT_EQ(loaded.lives, 99u);
  EXPECT_EQ(loaded.coins, 99u);
  EXPECT_EQ(loaded.mapPosition, 17u);
  EXPECT_EQ(loaded.openedWorlds, 2u);
  EXPECT_EQ(loaded.savedSecond, 1234);
  EXPECT_EQ(loaded.progress.levelPoints, 50u);
  EXPECT_EQ(loaded.progress.level, 7u);
  EXPECT_EQ(loaded.progress.hpLevel, 2u);
  EXPECT_EQ(loaded.progress.spLevel, 3u);
  const StageRecord& back = loaded.stages[0];
  EXPECT_EQ(back.lists[kListExit][0].flag, 1);
  for (size_t k = 0; k < back.lists[kListDance].size(); ++k) {
    EXPECT_EQ(back.lists[kListDance][k].value, k % 4);
    EXPECT_EQ(back.lists[kListDance][k].flag, k % 2);
  }
  EXPECT_EQ(loaded.stages[2].lists[kListSavePoints][0].flag, 1);
  EXPECT_EQ(back.lists[kListPictures][0].flag, 0);    // pictures are counted only
  EXPECT_EQ(loaded.stages[1].lists[kListHpCapsules][0].flag, 0);  // HP capsules are never saved
  EXPECT_EQ(back.lists[kListExit][0].x, 1000);        // static data stays the bank's
  // Derived: the rescued friend of value 41 owns and selects technique 1; two worlds give two abilities.
  EXPECT_EQ(loaded.progress.ownedSpecial[1], 1);
  EXPECT_EQ(loaded.progress.ownedSpecial[3], 0);
  EXPECT_EQ(loaded.selectedSpecial, 1);
  EXPECT_EQ(loaded.progress.ability[0], 1);
  EXPECT_EQ(loaded.progress.ability[1], 1);
  EXPECT_EQ(loaded.progress.ability[2], 0);

  // The map's last position comes back too, not only one inside the range.
  saved.mapPosition = kMaxMapPosition;
  ASSERT_TRUE(SaveGame(saved, dir.Dir().c_str()));
  ASSERT_TRUE(LoadGame(loaded, dir.Dir().c_str()));
  EXPECT_EQ(loaded.mapPosition, uint32_t(kMaxMapPosition));
}

TEST(SaveGame, SavedSelectionWinsAmongOwnedSpecials) {
  TempFolder dir;
  CommParamType saved;
  Fresh(saved);
  saved.stages[5].lists[kListFriends].back().flag = 1;  // 41
  saved.stages[7].lists[kListFriends].back().flag = 1;  // 43
  saved.selectedSpecial = 3;
  ASSERT_TRUE(SaveGame(saved, dir.Dir().c_str()));
  CommParamType loaded;
  Fresh(loaded);
  ASSERT_TRUE(LoadGame(loaded, dir.Dir().c_str()));
  EXPECT_EQ(loaded.selectedSpecial, 3);
}

TEST(SaveGame, DamagedOrTruncatedFilesAreRefused) {
  TempFolder dir;
  CommParamType saved;
  Fresh(saved);
  saved.lives = 42;
  ASSERT_TRUE(SaveGame(saved, dir.Dir().c_str()));
  const std::vector<uint8_t> good = ReadBytes(dir.File("save_jy.dat"));
  ASSERT_GT(good.size(), 20u);

  // Cut short anywhere: refused.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    WriteBytes(dir.File("save_jy.dat"), std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
    CommParamType record;
    Fresh(record);
    EXPECT_FALSE(LoadGame(record, dir.Dir().c_str())) << cut;
    EXPECT_EQ(record.lives, 3u);
  }
  // One byte changed anywhere: the checksum covers only every eighth plain byte, so some changes pass it;
  // those must still leave every value inside its table.
  size_t refused = 0;
  for (size_t at = 0; at < good.size(); at += 3) {
    std::vector<uint8_t> bytes = good;
    bytes[at] ^= 0x5A;
    WriteBytes(dir.File("save_jy.dat"), bytes);
    CommParamType record;
    Fresh(record);
    if (!LoadGame(record, dir.Dir().c_str())) {
      ++refused;
      EXPECT_EQ(record.lives, 3u) << at;
      continue;
    }
    EXPECT_LE(record.lives, 99u) << at;
    EXPECT_LE(record.coins, 99u) << at;
    EXPECT_LE(record.mapPosition, 44u) << at;
    EXPECT_LE(record.openedWorlds, 4u) << at;
    EXPECT_GE(record.selectedSpecial, -1) << at;
    EXPECT_LT(record.selectedSpecial, 4) << at;
    for (const StageRecord& stage : record.stages) {
      for (const std::vector<StageItem>& list : stage.lists) {
        for (const StageItem& item : list) EXPECT_LE(item.flag, 1) << at;
      }
      for (const StageItem& capsule : stage.lists[kListDance]) EXPECT_LT(capsule.value, kDanceMarks) << at;
    }
  }
  EXPECT_GT(refused, 0u);
  // A file of any content counts as a save to continue from.
  WriteBytes(dir.File("save_jy.dat"), {'x'});
  EXPECT_TRUE(SaveFileExists(dir.Dir().c_str()));
  std::filesystem::remove(dir.File("save_jy.dat"));
  EXPECT_FALSE(SaveFileExists(dir.Dir().c_str()));
  CommParamType record;
  Fresh(record);
  EXPECT_FALSE(LoadGame(record, dir.Dir().c_str()));
}

TEST(SaveGame, DoctoredValuesStayInsideTheirTables) {
  TempFolder dir;
  NChunkCtrl chunks;
  Add(chunks, "JYCK_COMM", {200, 150, 77, 9});
  Add(chunks, "JYCK_COMM_2", Words({2, 5}));  // technique 2 is not owned
  std::vector<uint8_t> stage0 = {1, 1,                                       // exit cleared
                                 6, 9, 1, 0, 1, 1, 1, 2, 1, 3, 1, 0, 1};  // a mark of 9
  Add(chunks, "JYCK_STAGE00", stage0);
  Add(chunks, "JYCK_STAGE05", {1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200});  // 200 save points
  // Stage 7: exit, dance, save points as saved, then its friend list cut short.
  CommParamType fresh;
  Fresh(fresh);
  std::vector<uint8_t> stage7 = {1, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  stage7.push_back(static_cast<uint8_t>(fresh.stages[7].lists[kListSavePoints].size()));
  stage7.insert(stage7.end(), fresh.stages[7].lists[kListSavePoints].size(), 5);
  stage7.push_back(static_cast<uint8_t>(fresh.stages[7].lists[kListFriends].size()));
  Add(chunks, "JYCK_STAGE07", stage7);
  Add(chunks, "JYCK_PLAYER_STATE", {1, 2, 3});  // shorter than its four words
  WriteSave(dir, chunks);

  CommParamType record;
  Fresh(record);
  record.progress.level = 6;
  ASSERT_TRUE(LoadGame(record, dir.Dir().c_str()));
  EXPECT_EQ(record.lives, 99u);
  EXPECT_EQ(record.coins, 99u);
  EXPECT_EQ(record.mapPosition, 0u);
  EXPECT_EQ(record.openedWorlds, 4u);
  EXPECT_EQ(record.progress.ability[2], 1);
  EXPECT_EQ(record.selectedSpecial, -1);
  EXPECT_EQ(record.savedSecond, 5);
  EXPECT_EQ(record.progress.level, 6u);
  EXPECT_EQ(record.stages[0].lists[kListExit][0].flag, 1);
  EXPECT_EQ(record.stages[0].lists[kListDance][1].flag, 0);  // the whole dance list kept fresh
  EXPECT_EQ(record.stages[5].lists[kListExit][0].flag, 0);
  EXPECT_EQ(record.stages[7].lists[kListExit][0].flag, 1);
  for (const StageItem& item : record.stages[7].lists[kListSavePoints]) EXPECT_EQ(item.flag, 1);  // 5 reads as 1
  for (const StageItem& item : record.stages[7].lists[kListFriends]) EXPECT_EQ(item.flag, 0);
  EXPECT_EQ(record.progress.ownedSpecial[3], 0);
}

TEST(SaveGame, AFailedSaveKeepsTheOldOne) {
  TempFolder dir;
  CommParamType saved;
  Fresh(saved);
  saved.lives = 42;
  ASSERT_TRUE(SaveGame(saved, dir.Dir().c_str()));
  const std::vector<uint8_t> good = ReadBytes(dir.File("save_jy.dat"));

  // The new file cannot be written: a folder that holds something stands where it would go, and stays.
  std::filesystem::create_directory(dir.File("save_jy.dat.new"));
  WriteBytes(dir.File("save_jy.dat.new/keep.txt"), {'k'});
  saved.lives = 7;
  EXPECT_FALSE(SaveGame(saved, dir.Dir().c_str()));
  EXPECT_EQ(ReadBytes(dir.File("save_jy.dat")), good);
  EXPECT_EQ(ReadBytes(dir.File("save_jy.dat.new/keep.txt")), std::vector<uint8_t>{'k'});
  CommParamType record;
  Fresh(record);
  ASSERT_TRUE(LoadGame(record, dir.Dir().c_str()));
  EXPECT_EQ(record.lives, 42u);

  // An empty folder there is cleared and the save goes through.
  std::filesystem::remove(dir.File("save_jy.dat.new/keep.txt"));
  ASSERT_TRUE(SaveGame(saved, dir.Dir().c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir.File("save_jy.dat.new")));
  ASSERT_TRUE(LoadGame(record, dir.Dir().c_str()));
  EXPECT_EQ(record.lives, 7u);

  EXPECT_FALSE(SaveGame(saved, (dir.Dir() + "missing/").c_str()));
}

namespace {
std::vector<SaveStep> g_steps;
SaveStep g_failing;
// The new file as another reader finds it when the flush is about to run and once it has run (the close
// comes next): the bytes must be in the file before it replaces the old save.
std::string g_newFile;
std::vector<uint8_t> g_beforeFlush, g_afterFlush;
bool RecordStep(SaveStep step) {
  g_steps.push_back(step);
  if (step == SaveStep::Flush) g_beforeFlush = ReadBytes(g_newFile);
  if (step == SaveStep::Close) g_afterFlush = ReadBytes(g_newFile);
  return step != g_failing;
}
}  // namespace

TEST(SaveGame, AFailureAtAnyStepKeepsTheOldSaveAndTheNewOneIsOnDiskBeforeItReplacesIt) {
  TempFolder dir;
  CommParamType saved;
  Fresh(saved);
  saved.lives = 42;
  ASSERT_TRUE(SaveGame(saved, dir.Dir().c_str()));
  const std::vector<uint8_t> good = ReadBytes(dir.File("save_jy.dat"));
  saved.lives = 7;
  SetSaveStepHook(&RecordStep);
  g_failing = SaveStep::ClearFolder;  // no folder in the way: never asked
  g_steps.clear();
  g_newFile = dir.File("save_jy.dat.new");
  ASSERT_TRUE(SaveGame(saved, dir.Dir().c_str()));
  const std::vector<SaveStep> order = {SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Close,
                                       SaveStep::Replace};
  EXPECT_EQ(g_steps, order);
  const std::vector<uint8_t> seven = ReadBytes(dir.File("save_jy.dat"));
  // The written bytes wait in the program's buffer until the flush puts all of them into the file.
  EXPECT_LT(g_beforeFlush.size(), seven.size());
  EXPECT_EQ(g_afterFlush, seven);

  std::filesystem::create_directory(dir.File("save_jy.dat.new"));
  for (SaveStep failing : {SaveStep::ClearFolder, SaveStep::Open, SaveStep::Write, SaveStep::Flush,
                           SaveStep::Close, SaveStep::Replace}) {
    g_failing = failing;
    saved.lives = 5;
    EXPECT_FALSE(SaveGame(saved, dir.Dir().c_str())) << int(failing);
    EXPECT_EQ(ReadBytes(dir.File("save_jy.dat")), seven) << int(failing);
    EXPECT_EQ(std::filesystem::exists(dir.File("save_jy.dat.new")), failing == SaveStep::ClearFolder)
        << int(failing);
  }
  SetSaveStepHook(nullptr);
  CommParamType record;
  Fresh(record);
  ASSERT_TRUE(LoadGame(record, dir.Dir().c_str()));
  EXPECT_EQ(record.lives, 7u);
  EXPECT_NE(seven, good);
}

TEST(SaveGame, FilesLargerThanTheLargestSaveAreNotRead) {
  TempFolder dir;
  // The largest save: every saved list of every stage at 255 items.
  CommParamType largest;
  for (StageRecord& stage : largest.stages) {
    for (auto& list : stage.lists) list.assign(255, StageItem());
  }
  ASSERT_TRUE(SaveGame(largest, dir.Dir().c_str()));
  const std::vector<uint8_t> bytes = ReadBytes(dir.File("save_jy.dat"));
  ASSERT_EQ(bytes.size(), kSaveFileMaxSize);
  EXPECT_TRUE(LoadGame(largest, dir.Dir().c_str()));

  for (size_t extra : {size_t(1), size_t(4) << 20}) {
    std::vector<uint8_t> longer = bytes;
    longer.resize(bytes.size() + extra);
    WriteBytes(dir.File("save_jy.dat"), longer);
    CommParamType record;
    const AllocationWatch watch;
    EXPECT_FALSE(LoadGame(record, dir.Dir().c_str())) << extra;
    if (AllocationWatch::Available()) {
      EXPECT_LT(watch.PeakBytes(), 4u * kSaveFileMaxSize) << extra;
    }
  }
#ifndef _WIN32
  // The save is an endless special file.
  std::filesystem::remove(dir.File("save_jy.dat"));
  std::filesystem::create_symlink("/dev/zero", dir.File("save_jy.dat"));
  CommParamType record;
  const AllocationWatch watch;
  EXPECT_FALSE(LoadGame(record, dir.Dir().c_str()));
  if (AllocationWatch::Available()) {
    EXPECT_LT(watch.PeakBytes(), 4u * kSaveFileMaxSize);
  }
#endif
}

// The level indexes the stat rows and the HP and SP levels size the player's maxima: doctored words are
// kept to what play can reach (the fixture's stage set holds 45 HP-up and 45 SP-up blocks).
TEST(SaveGame, DoctoredPlayerStateIsKeptInRange) {
  struct Case {
    std::initializer_list<int32_t> words;  // level, level points, HP level, SP level as stored
    PlayerProgress expected;               // level points, level, HP level, SP level
  } cases[] = {
      {{4, 60, 12, 30}, {60, 4, 12, 30, {}, {}}},
      {{20, 5, 1, 1}, {0, 9, 1, 1, {}, {}}},
      {{9, 50, 0, 0}, {0, 9, 0, 0, {}, {}}},
      {{3, 250, 45, 45}, {99, 3, 45, 45, {}, {}}},
      {{-1, -1, -1, -1}, {0, 9, 45, 45, {}, {}}},
      {{0, 0, 2000000000, 46}, {0, 0, 45, 45, {}, {}}},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    NChunkCtrl chunks;
    Add(chunks, "JYCK_PLAYER_STATE", Words(c.words));
    WriteSave(dir, chunks);
    CommParamType record;
    Fresh(record);
    ASSERT_TRUE(LoadGame(record, dir.Dir().c_str()));
    const PlayerProgress& p = record.progress;
    EXPECT_EQ(p.level, c.expected.level) << *c.words.begin();
    EXPECT_EQ(p.levelPoints, c.expected.levelPoints) << *c.words.begin();
    EXPECT_EQ(p.hpLevel, c.expected.hpLevel) << *c.words.begin();
    EXPECT_EQ(p.spLevel, c.expected.spLevel) << *c.words.begin();
  }
}
