#pragma once
#include <string>

#include "Bank.h"

// Every bank the builder writes. Adding a bank: its table and art in a file of its own, a function here,
// and one line in the list of main.cpp.
BuiltBank BuildCommBank();
BuiltBank BuildSoundEffectBank();
BuiltBank BuildMusicBank();
BuiltBank BuildStageInfoBank();

// Failures of the builder: a message and a non-zero exit.
[[noreturn]] void Fail(const std::string& message);
