#pragma once
// The inputs the configuration dialog can capture, by binding code and display name: the keyboard keys
// it knows, then for each of the eight pads 32 buttons and 4 directions.
#include <cstdint>

enum { kKeyNameCount = 369, kKeyNameKeyboardCount = 81, kKeyNamePadCodes = 36 };

// Codes and names in table order, each followed by a terminating code 0 / null name.
const int32_t* KeyNameTableCodes();
const char* const* KeyNameTableNames();
