// The HUD's number fonts as the game loaded them from the built banks: each digit's picture reads as its own
// digit, not as another digit's shape nor as its own mirror image. Edges, colours and spacing stay the same
// in a mirrored or reshuffled font, so only the strokes' places tell these faults apart.
#include <array>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "AssetTables.h"
#include "DirectX/Graphics/NdxgTexture.h"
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

// The zones of a frame of an image set that hold a stroke: its opaque, light pixels (the fonts are white;
// the counters' dark plates are not strokes).
Zones ReadZones(const char* font, int32_t frame, int width, int height) {
  std::vector<bool> lit(size_t(width) * height);
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t argb = TexturePixel(font, frame, x, y);
      if ((argb >> 24) < 128 || (argb >> 16 & 255) < 128 || (argb >> 8 & 255) < 128 || (argb & 255) < 128) continue;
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

class HudDigitShapesTest : public WidgetBench {
 protected:
  void SetUp() override {
    WidgetBench::SetUp();
    // The stage's own fonts (time, items, stage number); the common and stage select banks are loaded.
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"));
  }
};

// Every font of the number-font table (stage numbers, lives, time, coins, keys, HP, SP, level; the
// experience counter draws with the lives' COMM_NUM_00): frame d shows the digit d, and its mirror image
// would not pass for it (but for a zero or an eight, which a mirror leaves alike).
TEST_F(HudDigitShapesTest, EveryNumberFontDrawsEachDigitInItsOwnShape) {
  std::set<std::string> fonts;
  for (const NumFontDesc& font : kNumFontTable) fonts.insert(font.name);
  for (const std::string& font : fonts) {
    NdxgTexture* set = FindImageSet(font.c_str());
    ASSERT_TRUE(set && set->GetFrameCount() >= 10) << font;
    for (int32_t digit = 0; digit < 10; ++digit) {
      const NdxgTData* frame = set->GetTData(digit);
      const Zones zones = ReadZones(font.c_str(), digit, int(frame->width), int(frame->height));
      EXPECT_EQ(ReadsAs(zones), std::to_string(digit)) << font << ", frame " << digit << ":" << Show(zones);
      if (Mirrored(kShapes[digit]) != kShapes[digit]) {
        EXPECT_FALSE(Fits(kShapes[digit], Mirrored(zones)))
            << font << ", frame " << digit << ": mirrored, it passes for a " << digit << " too:" << Show(zones);
      }
    }
  }
}

}  // namespace
