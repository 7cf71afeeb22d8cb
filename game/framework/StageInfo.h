#pragma once
// The static part of the stages, read from the bank "stgif0.nbn": entry i describes stage record i.
#include <cstdint>
#include <functional>

#include "CommParam.h"

// Reads one entry of size bytes into stage: u16 time limit, three u8 image indices, the exit {u8 value,
// u16 x, u16 y}, six dance capsules {u16 x, u16 y} (each dealt a random mark 0-3), then lists 2-7 as a
// u8 count and that many items (5 bytes with a value; 4 for the HP-up and SP-up blocks). Every item
// starts with flag 0. False, with stage untouched, when the bytes end early.
bool ParseStageEntry(StageRecord& stage, const uint8_t* data, uint32_t size);

// Hands out entry index of the open bank; false when it cannot.
using StageEntrySource = std::function<bool(int32_t index, const uint8_t** data, uint32_t* size)>;

// Starts a new game's record (3 lives, nothing else held or selected) and, when the bank holds exactly
// 45 entries that all read well, replaces the 45 stages with them. A missing, short or malformed bank
// changes no stage and returns false.
bool LoadStageInfoEntries(CommParamType& record, int32_t entryCount, const StageEntrySource& entry);

// The same from the bank "stgif0.nbn" in folder (the game's "GameData/" folder).
bool LoadStageInfo(CommParamType& record, const char* folder);
