#include "ScaledDigits.h"

#include <algorithm>

namespace {
// A scale as a fraction, so that where a texel lands is exact.
struct Scale {
  int num, den;
};

// The screen pixel, counted from the sprite's corner on a whole pixel, whose sample lands on texel t of a
// sprite drawn at scale s and sampled by point. Screen pixel i samples the picture at its centre, (i + 1/2)
// / s texels in: it shows the texel whose centre, (t + 1/2) * s pixels in, lies in pixel i. A texel whose
// centre lies on the edge between two pixels is shown by neither; it takes the pixel before it.
int PixelOfTexel(int t, Scale s) { return ((2 * t + 1) * s.num - 1) / (2 * s.den); }

// Every texel of the frame written with the colour that design(x, y) gives the screen pixel showing it.
template <class Design>
void DrawForScale(Canvas& c, Scale across, Scale down, Design design) {
  for (int y = 0; y < int(c.Height()); ++y)
    for (int x = 0; x < int(c.Width()); ++x) c.Set(x, y, design(PixelOfTexel(x, across), PixelOfTexel(y, down)));
}

bool In(int v, const int span[2]) { return v >= span[0] && v < span[1]; }

const uint32_t kWhite = 0xFFFFFFFFu, kPlate = 0xFF101010u;

// The HUD counters' characters (the digits, then the separator) in five rows of four dots, bit 3 the leftmost:
// a top, middle and bottom bar and the strokes between them, the shapes of a seven-segment display.
constexpr uint8_t kCounterGlyphs[11][5] = {
    {0x6, 0x9, 0x9, 0x9, 0x6}, {0x6, 0x2, 0x2, 0x2, 0x7}, {0xE, 0x1, 0x6, 0x8, 0xF}, {0xE, 0x1, 0x6, 0x1, 0xE},
    {0x9, 0x9, 0xF, 0x1, 0x1}, {0xF, 0x8, 0xE, 0x1, 0xE}, {0x6, 0x8, 0xE, 0x9, 0x6}, {0xF, 0x1, 0x2, 0x4, 0x4},
    {0x6, 0x9, 0x6, 0x9, 0x6}, {0x6, 0x9, 0x7, 0x1, 0x6}, {0x1, 0x2, 0x2, 0x4, 0x8}};

// A character of the experience counter on the screen (a cell of 10 x 13 pixels, the next one 5 pixels
// on): its dots one column each from column 1, its bars one row each (2, 6 and 10) and the strokes between
// them three, on a plate over columns 0 to 5 (where the next one begins) and rows 1 to 11 (row 0 clear, so
// that the top of a gauge behind shows). The texel rows that no screen row shows (2, 7 and 12) go with the
// plate and the strokes above the bars, so that as they are the same frames show bars 1 pixel tall and
// strokes 4, on rows 3 to 13, and dots 1, 2, 2 and 1 pixels wide.
constexpr int kCounterFirstColumn = 1;
constexpr int kCounterDotRows[5][2] = {{2, 3}, {3, 6}, {6, 7}, {7, 10}, {10, 11}};  // first, end
constexpr int kCounterPlate[2][2] = {{0, 6}, {1, 12}};                              // columns, rows

// The level's and the rescued friends' digits in seven rows of four dots, bit 3 the leftmost.
constexpr uint8_t kLevelGlyphs[10][7] = {
    {0x6, 0x9, 0x9, 0x9, 0x9, 0x9, 0x6}, {0x4, 0xC, 0x4, 0x4, 0x4, 0x4, 0xF}, {0x6, 0x9, 0x1, 0x2, 0x4, 0x8, 0xF},
    {0xE, 0x1, 0x1, 0x6, 0x1, 0x1, 0xE}, {0x9, 0x9, 0x9, 0xF, 0x1, 0x1, 0x1}, {0xF, 0x8, 0x8, 0xE, 0x1, 0x1, 0xE},
    {0x6, 0x8, 0x8, 0xE, 0x9, 0x9, 0x6}, {0xF, 0x1, 0x1, 0x2, 0x2, 0x2, 0x2}, {0x6, 0x9, 0x9, 0x6, 0x9, 0x9, 0x6},
    {0x6, 0x9, 0x9, 0x7, 0x1, 0x1, 0x6}};

// A digit as the level shows it (0.6 x 1 from a whole pixel, filtered linearly): its dots one column each
// from column 4 of the cell (texels 7, 8 and 9, 10 and 11, 12), each row two pixels tall from row 1; each
// screen column blends texels of its own only. The friends' box shows the same frames at 0.8 x 1, sampled
// by point, with the cell's edge 0.6 past a whole pixel: from that pixel its columns 6 to 10 show the texels
// at 7.375, 8.625, 9.875, 11.125 and 12.375, the four dots with the second one twice.
constexpr int kLevelFirstColumn = 4;
constexpr int kLevelFirstRow = 1;
}  // namespace

void DrawCounterDigit(Canvas& c, const std::string&, uint32_t frame) {
  const uint8_t* rows = kCounterGlyphs[std::min(frame, 10u)];
  DrawForScale(c, {3, 5}, {4, 5}, [rows](int x, int y) {
    const int dot = x - kCounterFirstColumn;
    for (int row = 0; row < 5; ++row)
      if (In(y, kCounterDotRows[row]) && dot >= 0 && dot < 4 && (rows[row] >> (3 - dot) & 1)) return kWhite;
    return In(x, kCounterPlate[0]) && In(y, kCounterPlate[1]) ? kPlate : 0u;
  });
}

void DrawLevelAndFriendsDigit(Canvas& c, const std::string&, uint32_t frame) {
  const uint8_t* rows = kLevelGlyphs[frame % 10];
  DrawForScale(c, {3, 5}, {1, 1}, [rows](int x, int y) {
    const int dot = x - kLevelFirstColumn, row = (y - kLevelFirstRow) / 2;
    const bool in = dot >= 0 && dot < 4 && y >= kLevelFirstRow && row < 7;
    return in && (rows[row] >> (3 - dot) & 1) ? kWhite : 0u;
  });
}
