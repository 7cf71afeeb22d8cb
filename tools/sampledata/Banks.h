#pragma once
#include <string>
#include <vector>

#include "Bank.h"

struct SpriteArt;

// Every bank the builder writes. Adding a bank: its table and art in a file of its own, a function here,
// and one line in the list of main.cpp.
BuiltBank BuildCommBank();
BuiltBank BuildSoundEffectBank();
BuiltBank BuildMusicBank();
BuiltBank BuildStageInfoBank();

// An image and animation bank from its table and the art of every name the table holds; rows of type 0
// become image sets, rows of type 1 animation banks.
BuiltBank BuildAssetBank(const char* file, const AssetRow* rows, size_t rowCount, const std::vector<SpriteArt>& art);

// Failures of the builder: a message and a non-zero exit.
[[noreturn]] void Fail(const std::string& message);
// Writes a whole file, or Fail()s.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
