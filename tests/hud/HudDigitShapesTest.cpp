// The HUD's number fonts as the game loaded them from the built banks, and every number as the screen shows
// it: each digit reads as its own digit, not as another digit's shape nor as its own mirror image. Edges,
// colours and spacing stay the same in a mirrored or reshuffled font, so only the strokes' places tell these
// faults apart. Every number font keeps one stroke width across and one down at each size the screen shows it
// at, each font its own, and its 1 stands on its foot: the foot reaches as far each side of the stem, the
// flag only to the left and no farther than the foot.
#include <array>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "A_GmSP_CountNumPatrs.h"
#include "A_GmSP_ExpCountNumParts.h"
#include "A_Menu_FrameCtrl.h"
#include "A_Window_HelpFriendNum.h"
#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTexture.h"
#include "GraphicsBench.h"
#include "NQV_DirectXPac.h"
#include "SceneChecks.h"
#include "ScreenSprite.h"
#include "WidgetBench.h"

namespace {

// A glyph read in zones of its own bounding box: three across (the left edge, the middle, the right edge)
// and seven bands down, a band per row of a 5 x 7 dot font (the counters' font, five rows of bars and
// strokes, has its bars in bands 0, 3 and 6). A zone holds '#' when a stroke covers it, '.' when it is clear.
using Zones = std::array<std::string, 7>;

// Each digit's shape in those zones; '?' leaves a zone to the font's design: a slashed or plain zero, round
// or square corners, a slanting or upright stroke.
const Zones kShapes[10] = {
    {"?#?", "#.#", "#?#", "#?#", "#?#", "#.#", "?#?"},  // 0
    {"?#.", "?#.", ".#.", ".#.", ".#.", ".#.", "###"},  // 1: the stem in the middle, any flag on its left
    {"?#?", "?.#", "..#", ".?.", "??.", "??.", "###"},  // 2: down the right, then to the bottom left
    {"##?", ".??", ".??", ".?.", "..#", "?.#", "?#?"},  // 3: open on the left
    {"???", "???", "???", "#??", "??#", ".??", ".??"},  // 4: the bar from the left, the stem right of it
    {"###", "#..", "#?.", "???", "..#", "?.#", "?#?"},  // 5: down the left, then round the right
    {"?#.", "??.", "#..", "##.", "#.#", "#.#", "?#?"},  // 6: a loop at the bottom, open at the top right
    {"###", "..#", ".??", ".#.", ".#.", ".#.", ".#."},  // 7: from the top right down the middle
    {"?#?", "#.#", "#.#", ".#.", "#.#", "#.#", "?#?"},  // 8
    {"?#?", "#.#", "#.#", ".##", "..#", ".??", ".#?"},  // 9: a loop at the top, open at the bottom left
};

// The zones of a width x height picture that hold a stroke, stroke(x, y) telling the pixels of one.
Zones ReadZones(int width, int height, const std::function<bool(int, int)>& stroke) {
  std::vector<bool> lit(size_t(width) * height);
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!stroke(x, y)) continue;
      lit[size_t(y) * width + x] = true;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  Zones zones;
  zones.fill("...");
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!lit[size_t(y) * width + x]) continue;
      // The pixel's centre across and down the box, 0 to 1. Across, the edges are the outer fifths and the
      // middle spans 0.3 to 0.7: in a font five dots wide the outer dots and the three between them. A pixel
      // in the gaps counts for neither, so that the half of a dot two pixels wide that lies next to an edge
      // dot does not count as the edge.
      const double across = (x - x0 + 0.5) / (x1 - x0 + 1), down = (y - y0 + 0.5) / (y1 - y0 + 1);
      const int zone = across < 0.2 ? 0 : across > 0.8 ? 2 : across >= 0.3 && across <= 0.7 ? 1 : -1;
      if (zone >= 0) zones[size_t(down * 7)][size_t(zone)] = '#';
    }
  return zones;
}

bool Fits(const Zones& shape, const Zones& zones) {
  for (size_t band = 0; band < zones.size(); ++band)
    for (size_t zone = 0; zone < 3; ++zone)
      if (shape[band][zone] != '?' && shape[band][zone] != zones[band][zone]) return false;
  return true;
}

// The digits whose shapes the zones fit.
std::string ReadsAs(const Zones& zones) {
  std::string digits;
  for (int d = 0; d < 10; ++d)
    if (Fits(kShapes[d], zones)) digits += char('0' + d);
  return digits;
}

Zones Mirrored(Zones zones) {
  for (std::string& band : zones) std::swap(band[0], band[2]);
  return zones;
}

std::string Show(const Zones& zones) {
  std::string text;
  for (const std::string& band : zones) text += "\n  " + band;
  return text;
}

// How thick a digit's strokes are on the screen: the shortest run of stroke pixels across a row (the width of
// its upright strokes) and down a column (the height of its bars), and a block of stroke pixels one wider and
// one taller than a given stroke, if there is one anywhere (a stroke thicker than the rest, which the
// shortest runs do not see). A seven-segment "8" with strokes 2 pixels wide and bars 2 tall has runs of 2
// both ways and no 3 x 3 block; with one stroke 1 pixel wide its shortest run across is 1, with one 3 wide
// (and at least 3 tall) it holds a 3 x 3 block.
struct Strokes {
  int across = 0, down = 0;
  std::string thicker;  // where a block of across + 1 by down + 1 stroke pixels lies; empty when none does
};

// The shortest run of stroke pixels along any of lines lines, each length long; at(line, k) tells whether
// the k-th pixel of a line is a stroke's. length when there is none.
int ShortestRun(int lines, int length, const std::function<bool(int, int)>& at) {
  int shortest = length;
  for (int line = 0; line < lines; ++line)
    for (int k = 0, run = 0; k <= length; ++k) {
      if (k < length && at(line, k)) {
        ++run;
      } else if (run > 0) {
        shortest = std::min(shortest, run), run = 0;
      }
    }
  return shortest;
}

Strokes MeasureStrokes(int width, int height, const std::function<bool(int, int)>& stroke, int across, int down) {
  Strokes measured;
  measured.across = ShortestRun(height, width, [&](int y, int x) { return stroke(x, y); });
  measured.down = ShortestRun(width, height, stroke);
  for (int y = 0; y + down < height && measured.thicker.empty(); ++y)
    for (int x = 0; x + across < width && measured.thicker.empty(); ++x) {
      bool all = true;
      for (int j = 0; j <= down && all; ++j)
        for (int i = 0; i <= across && all; ++i) all = stroke(x + i, y + j);
      if (all) measured.thicker = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return measured;
}

// The box that holds a picture's stroke pixels: {x0, y0, x1, y1}, x1 -1 when there is none.
std::array<int, 4> StrokeBox(int width, int height, const std::function<bool(int, int)>& stroke) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (stroke(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return {x0, y0, x1, y1};
}

// The stroke pixels of a picture as text, one line a row, over the box that holds them.
std::string ShowStrokes(int width, int height, const std::function<bool(int, int)>& stroke) {
  const auto [x0, y0, x1, y1] = StrokeBox(width, height, stroke);
  std::string text;
  for (int y = y0; y <= y1; ++y) {
    text += "\n  ";
    for (int x = x0; x <= x1; ++x) text += stroke(x, y) ? '#' : '.';
  }
  return text;
}

// Each number font's stroke width on the screen, across and down alike: where it is shown as it is, and where
// it is scaled down (0 where the HUD never shows it so). The counters' fonts are drawn for both: COMM_NUM_00
// (the lives, HP and SP as it is, the experience counter at 0.6 x 0.8) and COMM_NUM_01 (the level at 0.6 x 1
// and the rescued friends' box at 0.8 x 1, as it is only down) are 2 pixels as they are and 1 scaled. The
// time's digits are dots of 2 x 2 pixels, the stage's the sample font's dots 2 pixels a dot, the coins' and
// keys' the same dots 1 pixel a dot. Every font of the number-font table has a row.
struct FontStrokes {
  const char* font;
  int asItIs, scaled;
};
const FontStrokes kFontStrokes[] = {
    {"COMM_NUM_00", 2, 1},  {"COMM_NUM_01", 2, 1}, {"GM_NUM_TIME", 2, 0},
    {"GM_NUM_STAGE", 2, 0}, {"GM_NUM_ITEM", 1, 0}, {"SS_NUM_ITEM", 1, 0},
};

// The stroke width font shows on the screen at scale (across or down): a failure, and -1, which no stroke
// matches, for a font or a size the table does not give.
int StrokeAt(const std::string& font, float scale) {
  for (const FontStrokes& row : kFontStrokes) {
    if (font != row.font) continue;
    const int width = scale == 1.0f ? row.asItIs : scale < 1.0f ? row.scaled : 0;
    if (width > 0) return width;
  }
  ADD_FAILURE() << font << " at " << scale << " times its size: no stroke width is given for it";
  return -1;
}

// How a 1 stands, on the screen: its stem is the run of stroke pixels across the middle row of its box, its
// foot the run along the bottom row through the stem, its flag the stroke pixels above the middle row beside
// the stem. A 1 stands on its foot when the foot reaches as far left of the stem as right of it and the flag
// lies left of the stem, over the foot; with its foot and flag reaching left it reads as a "]". Empty when
// it stands so, else what is wrong.
std::string HowTheOneLeans(int width, int height, const std::function<bool(int, int)>& stroke) {
  const auto [x0, y0, x1, y1] = StrokeBox(width, height, stroke);
  if (x1 < 0) return "no stroke";
  const int middle = (y0 + y1) / 2;
  int stem0 = x0;
  while (stem0 <= x1 && !stroke(stem0, middle)) ++stem0;
  int stem1 = stem0;
  while (stem1 < x1 && stroke(stem1 + 1, middle)) ++stem1;
  if (!stroke(stem0, y1)) return "the foot does not meet the stem";
  int foot0 = stem0, foot1 = stem1;
  while (foot0 > x0 && stroke(foot0 - 1, y1)) --foot0;
  while (foot1 < x1 && stroke(foot1 + 1, y1)) ++foot1;
  std::string wrong;
  if (stem0 - foot0 != foot1 - stem1) {
    wrong += "the foot reaches " + std::to_string(stem0 - foot0) + " pixels left of the stem and " +
             std::to_string(foot1 - stem1) + " right; ";
  }
  int right = 0, beyond = 0;
  for (int y = y0; y < middle; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (stroke(x, y) && x > stem1) ++right;
      if (stroke(x, y) && x < foot0) ++beyond;
    }
  if (right > 0) wrong += std::to_string(right) + " pixels of the flag lie right of the stem; ";
  if (beyond > 0) wrong += std::to_string(beyond) + " pixels of the flag reach left of the foot; ";
  return wrong;
}

// The zones read as the digit, and mirrored they would not pass for it (but for a zero or an eight, which a
// mirror leaves alike).
void ExpectReadsAs(const Zones& zones, int32_t digit, const std::string& what) {
  EXPECT_EQ(ReadsAs(zones), std::to_string(digit)) << what << ":" << Show(zones);
  if (Mirrored(kShapes[digit]) != kShapes[digit]) {
    EXPECT_FALSE(Fits(kShapes[digit], Mirrored(zones)))
        << what << ": mirrored, it passes for a " << digit << " too:" << Show(zones);
  }
}

class HudDigitShapesTest : public WidgetBench {
 protected:
  void SetUp() override {
    WidgetBench::SetUp();
    // The stage's own fonts (time, items, stage number); the common and stage select banks are loaded.
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"));
  }

  // The digit that sprite id shows, drawn alone (the only sprite of the group left visible) by the game's
  // sprite drawer over a ground its ink stands out from: black under a light ink, white under a dark one. The
  // ink is the sprite's colour laid over the ground at the sprite's alpha. Every pixel of the screen lies
  // within a tenth of the way from the ground to the ink or from the ink to the ground (a counter's dark
  // plate, 16 of 255, lies within it): strokes at their full ink, gaps clear, none grey. The pixels nearer
  // the ink read as the digit, a 1 standing on its foot. With a stroke width (across and down, 0 for none),
  // its strokes keep it: their shortest runs across and down are that wide, and no block of stroke pixels is
  // one wider and one taller.
  void ExpectDrawnDigit(NTLSPRITEID id, int32_t digit, const std::string& what, int strokeAcross = 0,
                        int strokeDown = 0) {
    SCOPED_TRACE(what + ", the digit " + std::to_string(digit));
    float rgba[4];
    ASSERT_TRUE(Sprites()->GetColor(rgba, id));
    const double colour = Lightness(rgba[0], rgba[1], rgba[2]), ground = colour >= 128 ? 0.0 : 255.0;
    const double ink = ground + rgba[3] * (colour - ground);
    GraphicsBench shot;
    ASSERT_TRUE(Snapshot(ground > 0 ? kWhite : kBlack, shot));
    // How far each pixel lies from the ground towards the ink, 0 to 1.
    auto inked = [&](int x, int y) { return (Lightness(shot.Pixel(x, y)) - ground) / (ink - ground); };
    int grey = 0;
    std::ostringstream first;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) {
        const double part = inked(x, y);
        if (part <= 0.1 || part >= 0.9) continue;
        if (++grey <= 4) first << " (" << x << ", " << y << ") " << int(part * 100 + 0.5) << "% inked;";
      }
    EXPECT_EQ(grey, 0) << "grey pixels:" << first.str();
    const auto stroke = [&](int x, int y) { return inked(x, y) >= 0.5; };
    ExpectReadsAs(ReadZones(shot.Width(), shot.Height(), stroke), digit, what);
    if (digit == 1) {
      const std::string leans = HowTheOneLeans(shot.Width(), shot.Height(), stroke);
      EXPECT_TRUE(leans.empty()) << "the 1 leans: " << leans << ShowStrokes(shot.Width(), shot.Height(), stroke);
    }
    if (strokeAcross == 0) return;
    const Strokes measured = MeasureStrokes(shot.Width(), shot.Height(), stroke, strokeAcross, strokeDown);
    EXPECT_TRUE(measured.across == strokeAcross && measured.down == strokeDown && measured.thicker.empty())
        << "strokes " << strokeAcross << " wide and " << strokeDown << " tall wanted; the thinnest are "
        << measured.across << " wide and " << measured.down << " tall"
        << (measured.thicker.empty() ? "" : ", and " + std::to_string(strokeAcross + 1) + " x " +
                                                std::to_string(strokeDown + 1) + " are all stroke from " +
                                                measured.thicker)
        << ":" << ShowStrokes(shot.Width(), shot.Height(), stroke);
  }
};

// Every font of the number-font table (stage numbers, lives, time, coins, keys, HP, SP, level; the
// experience counter draws with the lives' COMM_NUM_00): frame d shows the digit d, and its mirror image
// would not pass for it.
TEST_F(HudDigitShapesTest, EveryNumberFontDrawsEachDigitInItsOwnShape) {
  std::set<std::string> fonts;
  for (const NumFontDesc& font : kNumFontTable) fonts.insert(font.name);
  for (const std::string& font : fonts) {
    NdxgTexture* set = FindImageSet(font.c_str());
    ASSERT_TRUE(set && set->GetFrameCount() >= 10) << font;
    for (int32_t digit = 0; digit < 10; ++digit) {
      const NdxgTData* frame = set->GetTData(digit);
      // The fonts are white: a stroke's texels are light and opaque (the counters' dark plates are not).
      const Zones zones = ReadZones(int(frame->width), int(frame->height), [&](int x, int y) {
        const uint32_t argb = TexturePixel(font.c_str(), digit, x, y);
        return (argb >> 24) >= 128 && (argb >> 16 & 255) >= 128 && (argb >> 8 & 255) >= 128 && (argb & 255) >= 128;
      });
      ExpectReadsAs(zones, digit, font + ", frame " + std::to_string(digit));
    }
  }
}

// Every number the HUD draws, each digit shown by the part of the game that shows it: the experience counter
// (COMM_NUM_00 at 0.6 x 0.8, sampled by point), every row of the number-font table (among them the lives, HP
// and SP, COMM_NUM_00 as it is, and the level, COMM_NUM_01 at 0.6 x 1 filtered linearly), and the rescued
// friends' box, open (COMM_NUM_01 at 0.8 x 1 from 0.6 past a whole pixel, sampled by point). What the screen
// shows of each reads as the digit, its 1 standing on its foot, in its font's stroke widths at that size
// (kFontStrokes), across and down apart.
TEST_F(HudDigitShapesTest, EveryNumberReadsAsEachDigitOnTheScreenInOneStrokeWidthPerSize) {
  {
    const float panel[2] = {240.0f, 0.0f};
    A_GmSP_ExpCountNumParts counter;
    ASSERT_TRUE(counter.Create(kGroup, panel, 0.0f));
    const NTLSPRITEID units = counter.mc_cells[A_GmSP_ExpCountNumParts::kSeparatorCell + 1];
    for (int32_t digit = 0; digit < 10; ++digit) {
      counter.SetValue(digit, false);  // the points, their units next to the separator
      for (NTLSPRITEID cell : counter.mc_cells) Sprites()->SetVisible(cell, cell == units);
      ExpectDrawnDigit(units, digit, "the experience counter", StrokeAt("COMM_NUM_00", ScaleX(units)),
                       StrokeAt("COMM_NUM_00", ScaleY(units)));
    }
  }
  for (int32_t row = 0; row < int32_t(std::size(kNumFontTable)); ++row) {
    const NumFontDesc& font = kNumFontTable[row];
    // At the row's own place: the panels that show these numbers move them by whole pixels (the HP/SP panel by
    // (5, 1), the player panel by (240, 0)), which sample their pictures alike.
    const float panel[2] = {0.0f, 0.0f};
    A_GmSP_CountNumPatrs number;
    ASSERT_TRUE(number.Create(kGroup, panel, 0.0f, row, true, true));
    const NTLSPRITEID units = number.mc_digitSprites[0];
    for (int32_t digit = 0; digit < 10; ++digit) {
      number.SetNumber(digit);
      ExpectDrawnDigit(units, digit, font.name + " of the number-font table's row " + std::to_string(row),
                       StrokeAt(font.name, ScaleX(units)), StrokeAt(font.name, ScaleY(units)));
    }
  }
  A_Window_HelpFriendNum box;
  ASSERT_TRUE(box.Create(kGroup, "SS_PAUSE_HELP_FRIENDS_WIN", 0.0f));
  for (int32_t digit = 0; digit < 10; ++digit) {
    box.SetNumber(digit);
    for (int step = 0; step < 20 && box.Update(); ++step) {
    }
    ASSERT_EQ(box.mc_state, A_Window_HelpFriendNum::STATE_IDLE) << "the box opens";
    Sprites()->SetVisible(box.mc_frame->mc_sprite, false);
    const NTLSPRITEID units = box.mc_digit[1];
    ExpectDrawnDigit(units, digit, "the rescued friends' box", StrokeAt("COMM_NUM_01", ScaleX(units)),
                     StrokeAt("COMM_NUM_01", ScaleY(units)));
  }
}

}  // namespace
