// The key-name table, what a binding field captures from the keyboard and the pads, and the pulse of
// the capturing field's colour.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FocusEditColor.h"
#include "KeyCapture.h"
#include "KeyNameTable.h"

namespace {
// Looks up known rows of the key-name table, runs both capture searches on made-up input, and
// steps the colour pulse tick by tick. The keyboard search takes a callback, so IsHeld answers
// from g_held, which each case refills before searching; the pad search is handed its states
// directly. Both return a key code, or 0 for nothing.
std::set<int32_t> g_held;
bool IsHeld(int32_t key) { return g_held.count(key) != 0; }

// Scans up to the null that ends the names; a missing name gives -1, which matches no expected
// row.
int32_t Row(const char* name) {
  const char* const* names = KeyNameTableNames();
  for (int32_t i = 0; names[i]; ++i) {
    if (std::strcmp(names[i], name) == 0) return i;
  }
  return -1;
}
}  // namespace

TEST(KeyNameTable, KeyboardRowsThenEightPadsOfButtonsAndDirections) {
  const int32_t* codes = KeyNameTableCodes();
  const char* const* names = KeyNameTableNames();
  EXPECT_EQ(codes[kKeyNameCount], 0);
  EXPECT_EQ(names[kKeyNameCount], nullptr);
  // A repeated code would shrink the set below the row count. Zero must stay unused because both
  // searches return it for no key.
  std::set<int32_t> unique(codes, codes + kKeyNameCount);
  EXPECT_EQ(unique.size(), size_t(kKeyNameCount));
  EXPECT_EQ(unique.count(0), 0u);
  // A pad takes 36 rows, 32 buttons then 4 directions, so pad 2 starts at 81 + 36 = 117 and pad 8
  // ends at 81 + 7 * 36 + 35 = 368. Its code holds the pad index from bit 28, the direction from
  // bit 24 and the button from bit 16.
  const struct {
    const char* name;
    int32_t row;
    int32_t code;
  } rows[] = {{"1", 0, 0x31},         {"\\", 12, 0xdc},
              {"_", 47, 0xe2},        {"NUMPAD 9", 62, 0x69},
              {"↓", 80, 0x28},        {"Pad 1 Bt 01", 81, 1 << 16},
              {"Pad 1 Bt 32", 112, 32 << 16}, {"Pad 1 ↑", 113, 1 << 24},
              {"Pad 2 Bt 01", 117, (1 << 28) | (1 << 16)}, {"Pad 8 →", 368, (7 << 28) | (4 << 24)}};
  for (const auto& r : rows) {
    EXPECT_EQ(Row(r.name), r.row) << r.name;
    EXPECT_EQ(codes[r.row], r.code) << r.name;
  }
}

TEST(KeyCapture, TheFirstHeldKeyInTableOrderWins) {
  const struct {
    std::vector<int32_t> held;
    int32_t expected;
  } cases[] = {{{}, 0},
               {{0x5a}, 0x5a},
               {{0x5a, 0x31}, 0x31},    // digits before letters
               {{0x60, 0x41}, 0x41},    // letters before the numeric pad
               {{0x25, 0x1b}, 0x1b},    // arrows last
               {{0x10000, 0x07}, 0}};   // pad codes and keys without a name never answer
  for (const auto& c : cases) {
    g_held = std::set<int32_t>(c.held.begin(), c.held.end());
    EXPECT_EQ(FindHeldKeyCode(IsHeld), c.expected) << c.held.size();
  }
}

TEST(KeyCapture, PadButtonsBeforeDirectionsYBeforeXFirstPadFirst) {
  auto pad = [](int32_t x, int32_t y, int button) {
    NdxiJoyStateType s = {};
    s.lX = x;
    s.lY = y;
    // Buttons count from 1 here, so button 32 sets rgbButtons[31], and 0 presses none.
    if (button) s.rgbButtons[button - 1] = 0x80;
    return s;
  };
  const NdxiJoyStateType idle = pad(0, 0, 0);
  const struct {
    const char* what;
    NdxiJoyStateType first;
    bool firstReadable;
    NdxiJoyStateType second;
    int32_t expected;
  } cases[] = {
      {"nothing", idle, true, idle, 0},
      {"button 3 over a pushed stick", pad(1000, 0, 3), true, idle, 3 << 16},
      {"diagonal up-left is up", pad(-1000, -1000, 0), true, idle, 1 << 24},
      {"exactly -300 is nothing", pad(-300, -300, 0), true, idle, 0},
      {"301 right", pad(301, 0, 0), true, idle, 4 << 24},
      {"down", pad(0, 301, 0), true, idle, 2 << 24},
      {"second pad's button 32", idle, true, pad(0, 0, 32), (1 << 28) | (32 << 16)},
      {"first pad wins", pad(0, -500, 0), true, pad(0, 0, 1), 1 << 24},
      {"an unreadable first pad keeps the second's codes", pad(0, 0, 1), false, pad(-400, 0, 0),
       (1 << 28) | (3 << 24)},
  };
  for (const auto& c : cases) {
    // A null entry keeps its slot, so the second pad stays index 1 and its codes keep 1 << 28.
    const NdxiJoyStateType* pads[2] = {c.firstReadable ? &c.first : nullptr, &c.second};
    EXPECT_EQ(FindPadCode(pads, 2), c.expected) << c.what;
  }
  EXPECT_EQ(FindPadCode(nullptr, 0), 0);
}

TEST(FocusEditColor, PulsesFromPaleToDarkAndBackClampedToBytes) {
  FocusEditColor color;
  color.Init(false);
  EXPECT_EQ(color.GetColor(), 127u | (255u << 8) | (127u << 16));
  std::vector<int> turns;
  for (int tick = 1; tick <= 80; ++tick) {
    const int32_t before = color.step;
    color.Step();
    if (color.step != before) turns.push_back(tick);
    EXPECT_GE(color.phase, -1);
    EXPECT_LE(color.phase, 135);
  }
  // The first leg takes 16 ticks and the later ones 17, so a fifth turn would fall on tick 84,
  // past the loop.
  EXPECT_EQ(turns, (std::vector<int>{16, 33, 50, 67}));
  color.Init(true);
  EXPECT_EQ(color.GetColor(), 127u | (127u << 8) | (255u << 16));
  for (int tick = 0; tick < 33; ++tick) color.Step();  // the brightest point: blue beyond 255
  // No mask follows the shift, so an unclamped blue would show up here as more than 255.
  EXPECT_EQ(color.GetColor() >> 16, 255u);
}
