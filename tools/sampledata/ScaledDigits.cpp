#include "ScaledDigits.h"

#include <algorithm>
#include <array>

namespace {
const uint32_t kWhite = 0xFFFFFFFFu, kPlate = 0xFF101010u;

// Where a scaled picture's texels land. A sprite at a whole pixel, scaled by s and sampled by point, shows in
// screen column k the texel under the column's centre, (k + 1/2) / s: at 0.6 texel columns 0, 2, 4, 5, 7, 9,
// 10, 12, 14 and 15, never 1, 3, 6, 8, 11 or 13; at 0.8 texel rows 0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14 and
// 15, never 2, 7 or 12. A stroke two texels wide (or tall) that holds exactly one texel never shown is 2
// pixels as it is and 1 scaled; one whose texels are both shown would be 2 scaled, and one whose texels are
// both never shown would vanish.
//
// "COMM_NUM_00": the lives, HP and SP show it as it is (8 pixels apart), the experience counter at 0.6 x 0.8
// (5 apart), sampled by point. Each character is 7 x 12 texels from texel (3, 2): upright strokes two texels
// wide, each pair holding one of the columns 3, 6 and 8, and bars two tall on rows 2-3, 7-8 and 12-13, each
// pair holding one of the rows 2, 7 and 12, which 0.6 x 0.8 never shows. As they are, every stroke is 2
// pixels wide and every bar 2 tall, a 7 x 12 seven-segment digit; at 0.6 x 0.8 the same frames show 4 x 9,
// every stroke and bar 1 pixel, on columns 2 to 5 and rows 2 to 10 of the cell. Where a digit turns, its
// strokes meet corner to corner, so that no bend is thicker than the strokes it joins. Where a digit's shape
// wants a bar short of a side (the middle bars of the 2, 3, 8 and 9, the 6's top and middle bars) it stops
// short of it at both sizes.
constexpr int kCounterLeft = 3, kCounterTop = 2, kCounterWidth = 7, kCounterHeight = 12;
constexpr const char* kCounterGlyphs[11][kCounterHeight] = {
    {"#######", "#######", "##...##", "##...##", "##...##", "##...##",
     "##...##", "##...##", "##...##", "##...##", "#######", "#######"},  // 0
    {"####...", "####...", "..##...", "..##...", "..##...", "..##...",
     "..##...", "..##...", "..##...", "..##...", "######.", "######."},  // 1
    {"#######", "#######", ".....##", ".....##", ".....##", "..####.",
     "..####.", "##.....", "##.....", "##.....", "#######", "#######"},  // 2
    {"#######", "#######", ".....##", ".....##", ".....##", "..###..",
     "..###..", ".....##", ".....##", ".....##", "#######", "#######"},  // 3
    {"##...##", "##...##", "##...##", "##...##", "##...##", "#######",
     "#######", ".....##", ".....##", ".....##", ".....##", ".....##"},  // 4
    {"#######", "#######", "##.....", "##.....", "##.....", "#######",
     "#######", ".....##", ".....##", ".....##", "#######", "#######"},  // 5
    {"#####..", "#####..", "##.....", "##.....", "##.....", "#####..",
     "#####..", "##...##", "##...##", "##...##", "#######", "#######"},  // 6
    {"#######", "#######", ".....##", ".....##", ".....##", "...##..",
     "...##..", "...##..", "...##..", "...##..", "...##..", "...##.."},  // 7
    {"#######", "#######", "##...##", "##...##", "##...##", "..###..",
     "..###..", "##...##", "##...##", "##...##", "#######", "#######"},  // 8
    {"#######", "#######", "##...##", "##...##", "##...##", "..#####",
     "..#####", ".....##", ".....##", ".....##", "..#####", "..#####"},  // 9
    {".....##", ".....##", ".....##", "....##.", "....##.", "....##.",
     "....##.", "..##...", "..##...", "##.....", "##.....", "##....."},  // the separator
};
// The plate behind a character: one texel beyond its strokes all round (columns 2 to 10, rows 1 to 14), so
// that every stroke has a dark edge at both sizes. As they are, the plates of neighbouring digits overlap on
// one column, the dark seam between their strokes. A plate stands in the middle of the frame's 16 rows, a
// row clear above it and one below: the HP number's frames lie on the HP gauge's 16 rows, so that its plate
// is centred in the gauge. At 0.6 x 0.8 a plate shows on columns 1 to 6 and rows 1 to 11 of the cell, its
// last column under the next cell's first.
constexpr int kCounterPlate[2][2] = {{2, 11}, {1, 15}};  // columns, rows: first, end

// "COMM_NUM_01": the level shows it at 0.6 x 1 from a whole pixel, filtered linearly, the rescued friends'
// box at 0.8 x 1 from 0.6 past a whole pixel, sampled by point. Its digits are seven rows of four dots, two
// texel rows a dot from row 1, bit 3 the leftmost dot, whose columns are texel 7, texels 8 and 9, texels 10
// and 11, and texel 12. At 0.6, filtered linearly, screen column k blends the texels either side of
// (k + 1/2) / 0.6 - 1/2: columns 4, 5, 6 and 7 blend texel 7 alone, 8 and 9, 10 and 11, and 12 alone, so that
// each dot is one whole column and no column takes a part of another dot. The friends' box shows from the
// pixel the cell's edge lies in texels 1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13 and 14 (never 0, 5, 10 or 15):
// the dots on texel 7, texels 10 and 11 and texel 12 are 1 pixel wide there, the second dot (texels 8 and 9)
// 2. That dot is therefore never an upright stroke of its own: it only lengthens a bar (or the 1's flag), so
// that every upright stroke is 1 pixel wide at both sizes and every bar 2 tall. The level and the box draw
// the 1 apart (kLevelOne); the 1 here is the time's.
constexpr uint8_t kLevelGlyphs[10][7] = {
    {0x6, 0x9, 0x9, 0x9, 0x9, 0x9, 0x6}, {0x6, 0x2, 0x2, 0x2, 0x2, 0x2, 0x7}, {0x6, 0x9, 0x1, 0x6, 0x8, 0x8, 0xF},
    {0xE, 0x1, 0x1, 0x6, 0x1, 0x1, 0xE}, {0x9, 0x9, 0x9, 0xF, 0x1, 0x1, 0x1}, {0xF, 0x8, 0x8, 0xE, 0x1, 0x1, 0xE},
    {0x6, 0x8, 0x8, 0xE, 0x9, 0x9, 0x6}, {0xF, 0x1, 0x1, 0x2, 0x2, 0x2, 0x2}, {0x6, 0x9, 0x9, 0x6, 0x9, 0x9, 0x6},
    {0x6, 0x9, 0x9, 0x7, 0x1, 0x1, 0x6}};
// The four dots' columns, and a fifth (texels 13 and 14) that only the 1 below uses.
constexpr int kLevelDotColumns[5][2] = {{7, 8}, {8, 10}, {10, 12}, {12, 13}, {13, 15}};  // first, end
constexpr int kLevelFirstRow = 1;

// The level's and the box's 1, five dots wide, bit 4 the leftmost dot, whose columns are the four dots' and
// texels 13 and 14 (at 0.6 one whole column, in the box 2 pixels). Its stem stands on the third dot, texels
// 10 and 11, 1 pixel wide at both sizes, its flag slants down to the left from the stem's top (the second
// dot, then the first), and its foot reaches two dots each side of the stem: 2 pixels at 0.6 and 3 in the
// box (texels 7, 8 and 9 left of texel 11, 12, 13 and 14 right of it). On the four dots alone no stem has a
// foot as long each side in the box: the 1 stood there on a foot 2 pixels left and 1 right, and its flag too
// reached left, a "]". The level's digits are 8 pixels apart at 0.6 (its 1 keeps 3 clear columns from a
// digit left of it), the box's 13.
constexpr uint8_t kLevelOne[7] = {0x0C, 0x14, 0x04, 0x04, 0x04, 0x04, 0x1F};

// "GM_NUM_TIME": the level's digits as they are (the 1 on the four dots: a flag on the top row, a dot of foot
// each side of the stem), dots of 2 x 2 pixels, 8 x 14 from (4, 1). The time sets its digits 10 pixels
// apart, which leaves two clear columns between any two.
constexpr int kTimeLeft = 4, kTimeTop = 1, kTimeDot = 2;

// Fills the dots of a digit of seven rows, each a byte of `dots` dots with the leftmost the highest bit,
// each dot where place(dot, row) puts it: {x, y, width, height}.
template <class Place>
void DrawDots(Canvas& c, const uint8_t* rows, int dots, Place place) {
  for (int row = 0; row < 7; ++row)
    for (int dot = 0; dot < dots; ++dot)
      if (rows[row] >> (dots - 1 - dot) & 1) {
        const std::array<int, 4> r = place(dot, row);
        c.FillRect(r[0], r[1], r[2], r[3], kWhite);
      }
}

// Fills the dots of the level's digit for frame, as DrawDots.
template <class Place>
void DrawLevelDots(Canvas& c, uint32_t frame, Place place) {
  DrawDots(c, kLevelGlyphs[frame % 10], 4, place);
}
}  // namespace

void DrawCounterDigit(Canvas& c, const std::string&, uint32_t frame) {
  c.FillRect(kCounterPlate[0][0], kCounterPlate[1][0], kCounterPlate[0][1] - kCounterPlate[0][0],
             kCounterPlate[1][1] - kCounterPlate[1][0], kPlate);
  const char* const* rows = kCounterGlyphs[std::min(frame, 10u)];
  for (int y = 0; y < kCounterHeight; ++y)
    for (int x = 0; x < kCounterWidth; ++x)
      if (rows[y][x] == '#') c.Set(kCounterLeft + x, kCounterTop + y, kWhite);
}

void DrawLevelAndFriendsDigit(Canvas& c, const std::string&, uint32_t frame) {
  const auto place = [](int dot, int row) {
    const int* columns = kLevelDotColumns[dot];
    return std::array<int, 4>{columns[0], kLevelFirstRow + 2 * row, columns[1] - columns[0], 2};
  };
  if (frame % 10 == 1) {
    DrawDots(c, kLevelOne, 5, place);
  } else {
    DrawLevelDots(c, frame, place);
  }
}

void DrawTimeDigit(Canvas& c, const std::string&, uint32_t frame) {
  DrawLevelDots(c, frame, [](int dot, int row) {
    return std::array<int, 4>{kTimeLeft + kTimeDot * dot, kTimeTop + kTimeDot * row, kTimeDot, kTimeDot};
  });
}
