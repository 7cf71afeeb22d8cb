#pragma once
// A screenshot of the game's 640 x 480 picture as a 24-bit bottom-up bitmap file (the module's own, or one
// a test took of the game window), read pixel by pixel, and what the stage select's screens and the stage
// show in it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "GameDataTestUtil.h"

inline int Red(uint32_t c) { return int(c >> 16); }
inline int Green(uint32_t c) { return int(c >> 8 & 0xFF); }
inline int Blue(uint32_t c) { return int(c & 0xFF); }
// Colour c (0xRRGGBB) is colour in each channel within a few steps (the screen may round).
inline bool NearColour(uint32_t c, uint32_t color) {
  return std::abs(Red(c) - Red(color)) <= 12 && std::abs(Green(c) - Green(color)) <= 12 &&
         std::abs(Blue(c) - Blue(color)) <= 12;
}

struct ShotRect {
  int x0, y0, x1, y1;
};

struct ShotPixels {
  // Empty unless the file is such a bitmap.
  explicit ShotPixels(const std::string& path) : ShotPixels(ReadBytes(path)) {}
  explicit ShotPixels(std::vector<uint8_t> file) : bmp(std::move(file)) {
    if (bmp.size() != 54u + 640u * 480u * 3u) bmp.clear();
  }
  bool Valid() const { return !bmp.empty(); }
  // The pixel as 0xRRGGBB.
  uint32_t operator()(int x, int y) const {
    const size_t at = 54 + (size_t(479 - y) * 640 + size_t(x)) * 3;
    return uint32_t(bmp[at + 2]) << 16 | uint32_t(bmp[at + 1]) << 8 | bmp[at];
  }
  // Some pixel of the rectangle differs between the two shots.
  bool Differs(const ShotPixels& other, int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if ((*this)(x, y) != other(x, y)) return true;
    return false;
  }
  bool Differs(const ShotPixels& other, const ShotRect& r) const { return Differs(other, r.x0, r.y0, r.x1, r.y1); }
  // The pixel is near colour (0xRRGGBB).
  bool Is(int x, int y, uint32_t color) const { return NearColour((*this)(x, y), color); }
  std::vector<uint8_t> bmp;
};

// The stage's colours at its floor: its earth (the chips under the ground's top row) is greener than red,
// the lowest row of the ground's top chip is not, and where a gap in the ground shows the background at the
// floor's height it is redder than green.
inline bool IsEarthColour(uint32_t c) { return Green(c) > Red(c); }
inline bool IsGapColour(uint32_t c) { return Red(c) > Green(c) + 10; }

// The stage select's map (its heading band dark above the map's violet) and its stage menu, whose panel
// covers the map's middle and lists a row per stage that can be played.
const ShotRect kStageMenuRows[2] = {{140, 110, 400, 140}, {140, 150, 400, 190}};

inline bool ShowsStageMap(const ShotPixels& p) {
  return p.Valid() && p.Is(8, 8, 0x000000) && p.Is(320, 240, 0x4D488D);
}
inline bool ShowsStageMenu(const ShotPixels& p) {
  return p.Valid() && p.Is(8, 8, 0x000000) && p.Is(320, 240, 0x4A7088);
}
// A row of the open stage menu that lists a stage carries the rows' green.
inline bool ShowsStageRow(const ShotPixels& p, int row) {
  const ShotRect& r = kStageMenuRows[row];
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (p.Is(x, y, 0x4C7A4D)) return true;
  return false;
}

// The middle of the player's body on a stage, by its tunic's blue (no stage tint comes near it, the
// afterimages are drawn in another colour, and it is darker than the blue of a potion lying on the ground);
// {-1, -1} while it is not shown.
const uint32_t kPlayerTunic = 0x3060B0;
struct ShotSpot {
  int x = -1, y = -1;
};
inline ShotSpot PlayerSpot(const ShotPixels& p) {
  ShotSpot spot;
  if (!p.Valid()) return spot;
  int64_t sumX = 0, sumY = 0, count = 0;
  for (int y = 64; y < 470; ++y)
    for (int x = 0; x < 640; ++x) {
      if (p.Is(x, y, kPlayerTunic)) {
        sumX += x;
        sumY += y;
        ++count;
      }
    }
  if (count > 100) spot = {int(sumX / count), int(sumY / count)};
  return spot;
}
inline int PlayerColumn(const ShotPixels& p) { return PlayerSpot(p).x; }

// A stage in play: the HUD's gold coin icon at the top right and the player on the ground.
inline bool ShowsStage(const ShotPixels& p) { return p.Valid() && p.Is(600, 50, 0xF0C030) && PlayerColumn(p) >= 0; }

// The light menu windows (the stage's pause menu and its quit question among them), which span x 192 to
// 447 with a dark edge, and their black cursor, whose halves stand 50 pixels either side of the screen's
// middle on the row at y.
const uint32_t kMenuPanel = 0xD8DCE8, kMenuPanelEdge = 0x303850;
inline bool MenuWindowAcross(const ShotPixels& p, int y) {
  return p.Valid() && p.Is(192, y, kMenuPanelEdge) && p.Is(447, y, kMenuPanelEdge) && p.Is(200, y, kMenuPanel) &&
         p.Is(440, y, kMenuPanel);
}
inline bool MenuCursorOn(const ShotPixels& p, int y) {
  return p.Is(270 - 5, y, 0x000000) && p.Is(370 + 5, y, 0x000000);
}
// The pause menu's window (below the screen's middle, y 240 to 367) and the taller window of the question it
// asks before quitting (y 142 to 337, in its place), as they open too: each opens from its middle row.
inline bool ShowsQuitQuestionPanel(const ShotPixels& p) { return MenuWindowAcross(p, 200); }
inline bool ShowsPausePanel(const ShotPixels& p) { return MenuWindowAcross(p, 304) && !ShowsQuitQuestionPanel(p); }
// The open pause menu with its cursor on row 0 (quit) or 1 (resume).
inline bool ShowsPauseMenu(const ShotPixels& p, int row) {
  return ShowsPausePanel(p) && MenuCursorOn(p, 308 + 30 * row);
}
// The open quit question with its cursor on row 0 (yes) or 1 (no).
inline bool ShowsQuitQuestion(const ShotPixels& p, int row) {
  return ShowsQuitQuestionPanel(p) && MenuCursorOn(p, 280 + 30 * row);
}
