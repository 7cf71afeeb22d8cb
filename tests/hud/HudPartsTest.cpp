// The HUD's parts and counter panels on a real device with the sample banks, stepped frame by frame.
// Fonts and icons of the stage's own banks are not loaded here but where a test loads them: their parts are
// sprites without image, whose state reads back all the same.
#include <algorithm>
#include <iterator>
#include <string>

#include "A_GmSP_CountNumPatrs.h"
#include "A_GmSP_ExpCountNumParts.h"
#include "A_GmSP_ItemParts.h"
#include "A_GmSP_SpecialIconParts.h"
#include "A_GmS_Coin.h"
#include "A_GmS_Heart.h"
#include "A_GmS_HpSpBar.h"
#include "AssetTables.h"
#include "Base/NEasing.h"
#include "GraphicsBench.h"
#include "HudSprites.h"
#include "WidgetBench.h"

namespace {

using HudPartsTest = WidgetBench;

// The digits a counter shows, units first; -1 for a hidden digit.
std::vector<int32_t> Shown(const std::vector<NTLSPRITEID>& digits) {
  std::vector<int32_t> out;
  for (NTLSPRITEID id : digits) out.push_back(WidgetBench::Sprites()->IsVisible(id) ? WidgetBench::FrameOf(id) : -1);
  return out;
}

TEST_F(HudPartsTest, CounterShowsTheLowestDigitsWithoutLeadingZeros) {
  struct Case {
    int32_t row;
    bool showZero;
    int32_t value;
    std::vector<int32_t> shown;
  };
  const Case cases[] = {
      {3, true, 999, {9, 9, 9}},         {3, true, 1234, {4, 3, 2}},    {3, true, 7, {7, -1, -1}},
      {3, true, 0, {0, -1, -1}},         {3, true, -5, {0, -1, -1}},    {3, false, 0, {-1, -1, -1}},
      {3, false, -5, {-1, -1, -1}},      {8, false, 305, {5, 0, 3, -1}}, {5, true, 12, {2, 1}},
  };
  const float offset[2] = {0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.value);
    A_GmSP_CountNumPatrs counter;
    ASSERT_TRUE(counter.Create(kGroup, offset, 0.0f, c.row, c.showZero, false));
    counter.SetNumber(c.value);
    EXPECT_EQ(Shown(counter.mc_digitSprites), c.shown);
  }
  // Right-aligned at the font's units place, advance apart.
  A_GmSP_CountNumPatrs time;
  ASSERT_TRUE(time.Create(kGroup, offset, 0.0f, 3, true, false));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(X(time.mc_digitSprites[k]), 624.0f - 10 * k);
    EXPECT_EQ(Y(time.mc_digitSprites[k]), 2.0f);
  }
  A_GmSP_CountNumPatrs none;
  EXPECT_FALSE(none.Create(kGroup, offset, 0.0f, 11, true, false));
  EXPECT_TRUE(none.mc_digitSprites.empty());
}

TEST_F(HudPartsTest, CentredCounterStandsInTheMiddleOfItsField) {
  const float offset[2] = {10, 20};
  A_GmSP_CountNumPatrs counter;
  ASSERT_TRUE(counter.Create(kGroup, offset, 0.0f, 8, true, true));  // four places, advance 8
  counter.SetNumber(7);
  EXPECT_EQ(X(counter.mc_digitSprites[0]), 10 + 172 - 12.0f);
  EXPECT_EQ(Y(counter.mc_digitSprites[0]), 20 + 18.0f);
  counter.SetNumber(12345);  // longer than the field: its lowest digits, in the field's own places
  EXPECT_EQ(Shown(counter.mc_digitSprites), (std::vector<int32_t>{5, 4, 3, 2}));
  EXPECT_EQ(X(counter.mc_digitSprites[0]), 10 + 172.0f);
  EXPECT_EQ(X(counter.mc_digitSprites[3]), 10 + 172 - 24.0f);
}

TEST_F(HudPartsTest, ExperienceCounterFillsBothSidesOfTheSeparator) {
  A_GmSP_ExpCountNumParts exp;
  const float pos[2] = {100, 50};
  ASSERT_TRUE(exp.Create(kGroup, pos, 0.0f));
  for (int i = 0; i < 11; ++i) EXPECT_EQ(X(exp.mc_cells[i]), 100 + 121 - 5.0f * i) << i;
  EXPECT_EQ(Y(exp.mc_cells[0]), 56.0f);
  std::vector<NTLSPRITEID> cells(exp.mc_cells, exp.mc_cells + 11);
  exp.SetValue(42, false);
  exp.SetValue(100, true);
  EXPECT_EQ(Shown(cells), (std::vector<int32_t>{-1, -1, 0, 0, 1, 10, 2, 4, -1, -1, -1}));
  // A doctored save: more digits than the cells hold shows the largest value that fits.
  exp.SetValue(123456, true);
  exp.SetValue(7654321, false);
  EXPECT_EQ(Shown(cells), (std::vector<int32_t>{9, 9, 9, 9, 9, 10, 9, 9, 9, 9, 9}));
  exp.SetValue(-3, false);
  EXPECT_EQ(Shown(cells), (std::vector<int32_t>{9, 9, 9, 9, 9, 10, 0, -1, -1, -1, -1}));
}

// Drawn where the HUD sets them, the HP counter's "1000", the SP counter's "500", the experience counter's
// "0/100" and the time's digits in every pair (the numbers 100 to 199, stacked down the screen) keep a whole
// column free of their light strokes between every two neighbouring digits, so that the strokes never run
// together (the dark plates behind the counters' digits join into one band); and every digit is drawn. Read
// by their shape, the light strokes of a number fall apart into as many runs of columns as it has digits.
TEST_F(HudPartsTest, NeighbouringDigitsKeepAClearColumnOnTheScreen) {
  // The time's font is the stage's own.
  ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"));
  const float offset[2] = {0, 0};
  A_GmSP_CountNumPatrs hp, sp;
  ASSERT_TRUE(hp.Create(kGroup, offset, 0.0f, 8, true, false));
  ASSERT_TRUE(sp.Create(kGroup, offset, 0.0f, 9, true, false));
  hp.SetNumber(1000);
  sp.SetNumber(500);
  A_GmSP_ExpCountNumParts exp;
  const float at[2] = {2, 100};
  ASSERT_TRUE(exp.Create(kGroup, at, 0.0f));
  exp.SetValue(0, false);
  exp.SetValue(100, true);
  GraphicsBench pixels;
  auto clearColumn = [&](int x, int top, int height) {
    for (int y = top; y < top + height; ++y) {
      const uint32_t p = pixels.Pixel(x, y);
      if ((p >> 16 & 255) >= 128 && (p >> 8 & 255) >= 128 && (p & 255) >= 128) return false;  // a stroke
    }
    return true;
  };
  // The shown digits of a run, right to left, each width x height on the screen.
  auto apart = [&](const std::string& what, const std::vector<NTLSPRITEID>& run, float width, int height) {
    for (size_t k = 0; k < run.size(); ++k) {
      ASSERT_TRUE(Visible(run[k])) << what << " " << k;
      const int left = int(X(run[k])), top = int(Y(run[k]));
      int drawn = 0;
      for (int x = left; x < left + int(width); ++x) drawn += !clearColumn(x, top, height);
      EXPECT_GE(drawn, 2) << what << ": digit " << k << " is drawn";
      if (k == 0) continue;
      // Between the middles of this digit and its right neighbour.
      bool gap = false;
      const int rightMiddle = int(X(run[k - 1]) + width / 2);
      for (int x = left + int(width / 2); x < rightMiddle && !gap; ++x) gap = clearColumn(x, top, height);
      EXPECT_TRUE(gap) << what << ": digits " << k << " and " << k - 1 << " run together";
    }
    // The runs of columns that hold a stroke, from the left edge of the leftmost digit's cell to the right
    // edge of the rightmost's.
    const int top = int(Y(run[0]));
    int runs = 0;
    bool inRun = false;
    for (int x = int(X(run.back())); x < int(X(run[0]) + width); ++x) {
      const bool stroke = !clearColumn(x, top, height);
      runs += stroke && !inRun;
      inRun = stroke;
    }
    EXPECT_EQ(runs, int(run.size())) << what << ": its digits, told apart by the columns clear between them";
  };
  ASSERT_TRUE(Snapshot(kMagenta, pixels));
  apart("HP 1000", hp.mc_digitSprites, 16, 16);
  apart("SP 500", {sp.mc_digitSprites.begin(), sp.mc_digitSprites.begin() + 3}, 16, 16);
  apart("experience 0/100", {exp.mc_cells + 2, exp.mc_cells + 7}, 16 * 0.6f, 13);
  hp.Release();
  sp.Release();
  exp.Release();
  // The time's row, moved down the screen 16 pixels a number.
  const int kStacked = 25;
  for (int first = 100; first < 200; first += kStacked) {
    A_GmSP_CountNumPatrs times[kStacked];
    for (int k = 0; k < kStacked; ++k) {
      const float down[2] = {0.0f, 16.0f * k};
      ASSERT_TRUE(times[k].Create(kGroup, down, 0.0f, 3, true, false));
      times[k].SetNumber(first + k);
    }
    ASSERT_TRUE(Snapshot(kMagenta, pixels));
    for (int k = 0; k < kStacked; ++k) apart("time " + std::to_string(first + k), times[k].mc_digitSprites, 16, 16);
  }
}

// The HP and SP numbers, digits and plate, stand inside their gauges' frames, over the gauge empty and full.
// Both are found by their shape on the screen: the number as every pixel its digits change (the screen drawn
// with them and without them, over magenta), the frame as the lines nearest round the number's middle, each
// a row (across the number's columns) or a column (down the frame's rows) of one colour that is neither the
// ground behind the number (the gauge's fill or the magenta an empty gauge shows) nor the magenta.
TEST_F(HudPartsTest, HpAndSpNumbersStandInsideTheirGaugeFrames) {
  float depth = 100.0f;
  A_GmS_HpSpBar bar;
  ASSERT_TRUE(bar.Create(kGroup, &depth, 0));
  const int32_t hp[2] = {8888, 9999}, sp[2] = {8888, 9999};  // every place of both numbers, the widest digit
  bar.Update(3, hp, sp);
  const struct {
    const char* name;
    const A_GmSP_CountNumPatrs* number;
    NTLSPRITEID gauge;
  } gauges[] = {{"HP", bar.mc_hpCounter, bar.mc_hpGauge}, {"SP", bar.mc_spCounter, bar.mc_spGauge}};
  for (const auto& g : gauges)
    for (const float fill : {0.0f, 174 / 32.0f}) {
      SCOPED_TRACE(testing::Message() << "the " << g.name << " number over its gauge "
                                      << (fill > 0 ? "full" : "empty"));
      SetHudBarLength(g.gauge, fill);
      GraphicsBench with, without;
      ASSERT_TRUE(Snapshot(kMagenta, with));
      for (NTLSPRITEID digit : g.number->mc_digitSprites) Sprites()->SetVisible(digit, false);
      ASSERT_TRUE(Snapshot(kMagenta, without));
      for (NTLSPRITEID digit : g.number->mc_digitSprites) Sprites()->SetVisible(digit, true);
      int left = with.Width(), top = with.Height(), right = -1, bottom = -1;
      for (int y = 0; y < with.Height(); ++y)
        for (int x = 0; x < with.Width(); ++x)
          if (with.Pixel(x, y) != without.Pixel(x, y))
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      ASSERT_GE(right, 0) << "the number is drawn";
      const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
      const uint32_t ground = without.Pixel(middleX, middleY);
      // A line of one colour from (x, y), count pixels on by (dx, dy), that is neither ground nor magenta.
      auto line = [&](int x, int y, int dx, int dy, int count) {
        const uint32_t colour = without.Pixel(x, y);
        if (colour == ground || colour == kMagenta) return false;
        for (int k = 1; k < count; ++k)
          if (without.Pixel(x + k * dx, y + k * dy) != colour) return false;
        return true;
      };
      int frameTop = middleY, frameBottom = middleY;
      while (frameTop >= 0 && !line(left, frameTop, 1, 0, right - left + 1)) --frameTop;
      while (frameBottom < with.Height() && !line(left, frameBottom, 1, 0, right - left + 1)) ++frameBottom;
      ASSERT_TRUE(frameTop >= 0 && frameBottom < with.Height()) << "a line above and below the number";
      int frameLeft = middleX, frameRight = middleX;
      const int rows = frameBottom - frameTop + 1;
      while (frameLeft >= 0 && !line(frameLeft, frameTop, 0, 1, rows)) --frameLeft;
      while (frameRight < with.Width() && !line(frameRight, frameTop, 0, 1, rows)) ++frameRight;
      ASSERT_TRUE(frameLeft >= 0 && frameRight < with.Width()) << "a line left and right of the number";
      EXPECT_TRUE(frameLeft < left && right < frameRight && frameTop < top && bottom < frameBottom)
          << "the digits and their plate over (" << left << ", " << top << ") to (" << right << ", " << bottom
          << "), the frame's lines at x " << frameLeft << " and " << frameRight << ", y " << frameTop << " and "
          << frameBottom;
    }
}

TEST_F(HudPartsTest, IconPopsOnceOvershootingAndSettling) {
  A_GmSP_ItemParts icon;
  const float pos[2] = {418, 13};
  ASSERT_TRUE(icon.Create(kGroup, pos, 32, 32, 50.0f, "SS_ST_COIN", 0, true));
  const int32_t id = icon.mc_sprite;
  EXPECT_FALSE(Visible(id));
  float origin[2] = {0, 0};
  Sprites()->GetOriginVec(origin, id);
  EXPECT_EQ(origin[0], 16.0f);
  icon.FrameMove();
  EXPECT_FALSE(Visible(id)) << "a waiting icon stays hidden until its pop";

  icon.ShowPop();
  float priority = 0;
  Sprites()->GetPriority(&priority, id);
  EXPECT_EQ(priority, 49.5f);
  EXPECT_TRUE(Visible(id));
  EXPECT_EQ(ScaleX(id), 0.0f);
  for (int k = 1; k <= 15; ++k) {
    icon.FrameMove();
    if (k < 10) icon.ShowPop();  // a second pop during the first changes nothing
    const float expected = k < 10 ? Interpolate(0, 1.5f, k / 10.0f, 1)
                           : k == 10 ? 1.5f
                           : k < 15  ? Interpolate(1.5f, 1, (k - 10) / 5.0f, 5)
                                     : 1.0f;
    EXPECT_FLOAT_EQ(ScaleY(id), expected) << k;
  }
  Sprites()->GetPriority(&priority, id);
  EXPECT_EQ(priority, 50.0f);
  EXPECT_EQ(icon.mc_waiting, 0u);
  icon.ShowPop();
  EXPECT_EQ(icon.mc_mode, A_GmSP_ItemParts::MODE_STILL) << "an icon pops only once";
}

TEST_F(HudPartsTest, CoinAndHeartPanelsRedrawOnlyOnChange) {
  float depth = 200.0f;
  A_GmS_Coin coin;
  ASSERT_TRUE(coin.Create(kGroup, true, &depth));
  A_GmS_Heart heart;
  ASSERT_TRUE(heart.Create(kGroup, &depth));
  EXPECT_EQ(depth, 196.0f);
  EXPECT_EQ(X(coin.mc_icon->mc_sprite), 604.0f);
  EXPECT_EQ(Y(coin.mc_icon->mc_sprite), 44.0f);
  EXPECT_EQ(Y(heart.mc_icon->mc_sprite), 14.0f);
  EXPECT_EQ(X(coin.mc_counter->mc_digitSprites[0]), 627.0f);
  EXPECT_EQ(Y(coin.mc_counter->mc_digitSprites[0]), 41.0f);
  EXPECT_EQ(Y(heart.mc_counter->mc_digitSprites[0]), 7.0f);

  const std::vector<NTLSPRITEID>& digits = coin.mc_counter->mc_digitSprites;
  coin.SetValue(0);
  EXPECT_EQ(Shown(digits), (std::vector<int32_t>{0, -1}));
  // A repeated value leaves the sprites alone: a mark put on them stays.
  Sprites()->SetFrame(digits[0], 8);
  coin.SetValue(0);
  coin.FrameMove();
  EXPECT_EQ(FrameOf(digits[0]), 8);
  coin.SetValue(37);
  EXPECT_EQ(Shown(digits), (std::vector<int32_t>{7, 3}));
  heart.SetValue(5);
  EXPECT_EQ(Shown(heart.mc_counter->mc_digitSprites), (std::vector<int32_t>{5, -1}));

  const int32_t before = LiveSprites();
  coin.ReleaseParts();
  heart.ReleaseParts();
  EXPECT_EQ(LiveSprites(), before - 6);
  EXPECT_EQ(coin.mc_icon, nullptr);
}

TEST_F(HudPartsTest, SpecialIconGlidesAndFades) {
  A_GmSP_SpecialIconParts icon;
  EXPECT_FALSE(icon.Create({10.0f, 100, 200, kGroup, "NO_SUCH_IMAGE"}));
  EXPECT_EQ(icon.mc_sprite, -1);
  ASSERT_TRUE(icon.Create({10.0f, 100, 200, kGroup, "SS_WORLD_POINT"}));
  const int32_t id = icon.mc_sprite;
  EXPECT_EQ(Alpha(id), 0.0f);
  EXPECT_FLOAT_EQ(ScaleX(id), 0.6f);
  const float target[2] = {140, 180};
  icon.MoveTo(target, true);
  for (int k = 1; k <= 4; ++k) {
    icon.Update(true, k != 2);
    const float t = k * 0.25f;
    EXPECT_FLOAT_EQ(X(id), k == 4 ? 140.0f : Interpolate(100, 140, t, 1)) << k;
    EXPECT_FLOAT_EQ(ScaleY(id), k == 4 ? 1.0f : Interpolate(0.6f, 1, t, 1)) << k;
    EXPECT_NEAR(Alpha(id), 0.05f * k, 1e-5f) << k;
    float color[4];
    Sprites()->GetColor(color, id);
    EXPECT_EQ(color[0], k == 2 ? 0.3f : 1.0f) << k;
  }
  EXPECT_EQ(icon.mc_moving, 0);
  float priority = 0;
  Sprites()->GetPriority(&priority, id);
  EXPECT_EQ(priority, 8.0f);
  for (int k = 0; k < 10; ++k) icon.Update(false, true);
  EXPECT_EQ(Alpha(id), 0.0f);
}

}  // namespace
