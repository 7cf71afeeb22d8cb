#pragma once
#include <string>
#include <vector>

#include "Bank.h"

struct AssetNameEntry;
struct SpriteArt;

// Every bank the builder writes, each from the game's own table. Adding a bank: the art of its names in a
// file of its own, a function here, and one line in the list of main.cpp.
BuiltBank BuildCommBank();
BuiltBank BuildSoundEffectBank();
BuiltBank BuildMusicBank();
BuiltBank BuildStageInfoBank();
BuiltBank BuildGameStartBank();
BuiltBank BuildGameOverBank();
BuiltBank BuildStageSelectBank();
BuiltBank BuildEndingBank();
BuiltBank BuildGalleryBank();
BuiltBank BuildGalleryViewerBank();
BuiltBank BuildTalkEventBank();
BuiltBank BuildStageMapBank();
BuiltBank BuildStageImageBank();
BuiltBank BuildStageCommonBank();
BuiltBank BuildStageNormalBank();
BuiltBank BuildEventImageBank();
BuiltBank BuildBossImageBank();
BuiltBank BuildFriendBank();
BuiltBank BuildTitleBank();
BuiltBank BuildTutorialBank();
BuiltBank BuildDemoBank();

// The art of the common bank's and the boss bank's names, which the checks of the pictures look at too.
std::vector<SpriteArt> CommArt();
std::vector<SpriteArt> BossArt();

// An image and animation bank from its table and the art of every name the table holds: image rows become
// image sets, animation rows animation banks, skip rows empty entries; a name without art, or a row of
// another type, Fail()s.
BuiltBank BuildAssetBank(const char* file, const AssetNameEntry* rows, size_t rowCount,
                         const std::vector<SpriteArt>& art);

// Failures of the builder: a message and a non-zero exit.
[[noreturn]] void Fail(const std::string& message);
// Writes a whole file, or Fail()s.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
