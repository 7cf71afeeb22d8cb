// The sample pictures keep clear what the game draws over them and stay apart where it sets them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "Banks.h"
#include "Icons.h"
#include "Pictures.h"
#include "Signs.h"

// The builder's own failure exits; here a failure is an exception that fails the test.
[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

namespace {
bool Drawn(const Canvas& c, uint32_t x, uint32_t y) { return (c.At(x, y) >> 24) != 0; }
}  // namespace

// The key panel writes its count at (578, 41), 8 x 16, over the key icon centred at (570, 41): the icon's
// lower right from (24, 16) on stays clear.
TEST(SampleArt, TheKeyIconLeavesItsCountClear) {
  Canvas key(32, 32);
  DrawItemIcon(key, "GM_ITEM_ICON_SET", 6);
  int drawn = 0;
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x) {
      drawn += Drawn(key, x, y);
      if (x >= 24 && y >= 16) EXPECT_FALSE(Drawn(key, x, y)) << x << "," << y;
    }
  EXPECT_GT(drawn, 100) << "a key is drawn";
}

// The HUD's ring sets its six slots about (405, 32); each stays inside half the distance to its nearest
// neighbour, so all six show whole.
TEST(SampleArt, TheRingsSlotsStayApart) {
  const double centres[6][2] = {{418, 13}, {432, 32}, {418, 50}, {393, 50}, {379, 32}, {393, 13}};
  double nearest = 1e9;
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b)
      nearest = std::min(nearest, std::hypot(centres[a][0] - centres[b][0], centres[a][1] - centres[b][1]));
  Canvas slot(32, 32);
  DrawMarkSlot(slot, "GM_DANCE_WINDOW_PARTS", 0);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x)
      if (Drawn(slot, x, y)) EXPECT_LT(std::hypot(x + 0.5 - 16, y + 0.5 - 16), nearest / 2) << x << "," << y;
  EXPECT_TRUE(Drawn(slot, 16, 16)) << "the hollow shows faintly";
}

// Digits drawn over the HUD's light gauges: every white dot lies two dots deep inside a dark edge, for
// every digit and the separator.
TEST(SampleArt, EdgedDigitsAreWhiteInsideADarkEdge) {
  for (uint32_t frame = 0; frame <= 10; ++frame) {
    Canvas digit(16, 16);
    DrawEdgedDigit(digit, "COMM_NUM_00", frame);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (digit.At(uint32_t(x), uint32_t(y)) != 0xFFFFFFFFu) continue;
        for (int d = 1; d <= 2; ++d)
          for (const auto& [dx, dy] : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= 16 || ny >= 16) continue;
            EXPECT_TRUE(Drawn(digit, uint32_t(nx), uint32_t(ny))) << frame << ": " << nx << "," << ny;
          }
      }
  }
}
