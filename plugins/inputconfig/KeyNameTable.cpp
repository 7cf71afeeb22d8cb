/*
 * Builds, on first call, the parallel arrays of codes and names that key capture and the dialog
 * read. Typed-in keyboard rows come first, then pad rows computed with the same bit layout that
 * FindPadCode returns, so a captured code can be looked up by value. Both accessors hand out
 * pointers into one static table that does not change afterwards.
 */
#include "KeyNameTable.h"

#include <cstdio>
#include <string>

namespace {
struct KeyboardRow {
  const char* name;
  int32_t code;
};
// Row order decides which key is captured when several are held: with Q and A both down, Q wins.
// The code is the virtual key passed to isHeld, so a key missing here, such as F1, cannot be
// captured.
const KeyboardRow kKeyboard[kKeyNameKeyboardCount] = {
    {"1", 0x31},        {"2", 0x32},        {"3", 0x33},         {"4", 0x34},           {"5", 0x35},
    {"6", 0x36},        {"7", 0x37},        {"8", 0x38},         {"9", 0x39},           {"0", 0x30},
    {"-", 0xbd},        {"^", 0xde},        {"\\", 0xdc},        {"Q", 0x51},           {"W", 0x57},
    {"E", 0x45},        {"R", 0x52},        {"T", 0x54},         {"Y", 0x59},           {"U", 0x55},
    {"I", 0x49},        {"O", 0x4f},        {"P", 0x50},         {"@", 0xc0},           {"[", 0xdb},
    {"A", 0x41},        {"S", 0x53},        {"D", 0x44},         {"F", 0x46},           {"G", 0x47},
    {"H", 0x48},        {"J", 0x4a},        {"K", 0x4b},         {"L", 0x4c},           {";", 0xbb},
    {":", 0xba},        {"]", 0xdd},        {"Z", 0x5a},         {"X", 0x58},           {"C", 0x43},
    {"V", 0x56},        {"B", 0x42},        {"N", 0x4e},         {"M", 0x4d},           {",", 0xbc},
    {".", 0xbe},        {"/", 0xbf},        {"_", 0xe2},         {"NUMPAD /", 0x6f},    {"NUMPAD *", 0x6a},
    {"NUMPAD -", 0x6d}, {"NUMPAD +", 0x6b}, {"NUMPAD .", 0x6e},  {"NUMPAD 0", 0x60},    {"NUMPAD 1", 0x61},
    {"NUMPAD 2", 0x62}, {"NUMPAD 3", 0x63}, {"NUMPAD 4", 0x64},  {"NUMPAD 5", 0x65},    {"NUMPAD 6", 0x66},
    {"NUMPAD 7", 0x67}, {"NUMPAD 8", 0x68}, {"NUMPAD 9", 0x69},  {"BACK", 0x08},        {"RETURN", 0x0d},
    {"L_SHIFT", 0xa0},  {"R_SHIFT", 0xa1},  {"L_CTRL", 0xa2},    {"R_CTRL", 0xa3},      {"ESCAPE", 0x1b},
    {"SPACE", 0x20},    {"HOME", 0x24},     {"END", 0x23},       {"PAGE UP", 0x21},     {"PAGE DOWN", 0x22},
    {"INSERT", 0x2d},   {"DELETE", 0x2e},   {"←", 0x25},         {"↑", 0x26},           {"→", 0x27},
    {"↓", 0x28}};
// Indexed by direction minus 1, so the order must match the 1 to 4 that FindPadCode assigns to the
// Y axis and then the X axis.
const char* const kArrows[4] = {"↑", "↓", "←", "→"};

// Built once, on first use; the pad rows are generated from their pattern.
struct Table {
  int32_t codes[kKeyNameCount + 1];
  std::string names[kKeyNameCount];
  const char* namePtrs[kKeyNameCount + 1];

  Table() {
    int32_t row = 0;
    for (const KeyboardRow& key : kKeyboard) {
      codes[row] = key.code;
      names[row++] = key.name;
    }
    char text[32];
    for (int32_t pad = 0; pad < 8; ++pad) {
      for (int32_t button = 1; button <= 32; ++button) {
        std::snprintf(text, sizeof(text), "Pad %d Bt %02d", pad + 1, button);
        // "Pad 2 Bt 03" has pad 1 and button 3, giving 0x10030000.
        codes[row] = (pad << 28) | (button << 16);
        names[row++] = text;
      }
      for (int32_t direction = 1; direction <= 4; ++direction) {
        codes[row] = (pad << 28) | (direction << 24);
        names[row++] = std::string("Pad ") + std::to_string(pad + 1) + " " + kArrows[direction - 1];
      }
    }
    codes[kKeyNameCount] = 0;
    // Pointers are taken once every name is in place, since assigning a string can move its
    // characters. A copied Table would still point into its source.
    for (int32_t i = 0; i < kKeyNameCount; ++i) namePtrs[i] = names[i].c_str();
    namePtrs[kKeyNameCount] = nullptr;
  }
};

const Table& prvTable() {
  static const Table table;
  return table;
}
}  // namespace

const int32_t* KeyNameTableCodes() { return prvTable().codes; }
const char* const* KeyNameTableNames() { return prvTable().namePtrs; }
