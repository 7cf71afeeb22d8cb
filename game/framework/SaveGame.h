#pragma once
// The saved game "save_jy.dat": the dynamic part of the game-wide record as a chunk image inside the
// scrambled container, whose checksum detects damage. Static stage data is never saved, so LoadGame
// overlays a record freshly filled from "stgif0.nbn".
#include "CommParam.h"

extern const char kSaveFileName[];  // "save_jy.dat"

// The largest save this program writes (every saved list at 255 items); a larger file is not read.
extern const uint32_t kSaveFileMaxSize;

// Writes the save into a new file beside the old one ("save_jy.dat.new"), checks every write, flushes it to
// the disk and only then replaces the old save with it; false (and the old save untouched) when anything
// fails. An empty folder in the new file's place is cleared; any other is kept and the save fails.
bool SaveGame(const CommParamType& record, const char* folder);
// The file steps of SaveGame in their order. A test's hook is asked before each (ClearFolder only when a
// folder is in the way) and makes that step fail by answering false; null removes it.
enum class SaveStep { ClearFolder, Open, Write, Flush, Close, Replace };
using SaveStepHook = bool (*)(SaveStep step);
void SetSaveStepHook(SaveStepHook hook);
// Reads, unscrambles and checks the save, overlays the record and derives the owned specials and the
// abilities. False, with the record untouched, for a missing or damaged file. Values outside their
// tables are kept out: lives and coins above 99 read as 99, more than four opened worlds as four, a map
// position past 44 and a stage list whose stored items do not fit keep the fresh values, and a saved
// selection is taken only when it names a special that the loaded record owns; the level reads as 0-9
// with fewer points than the next level needs, the HP and SP levels as no more than the stage set's HP-up
// and SP-up blocks and the HUD can show.
bool LoadGame(CommParamType& record, const char* folder);
// LoadGame's work on the unscrambled chunk image of size bytes.
bool LoadGameImage(CommParamType& record, const uint8_t* image, uint32_t size);
// The save can be opened for reading, whatever it holds.
bool SaveFileExists(const char* folder);
