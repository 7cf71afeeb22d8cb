// The HUD's parts and counter panels on a real device with the sample banks, stepped frame by frame.
// Fonts and icons of the stage's own banks are not loaded here but where a test loads them: their parts are
// sprites without image, whose state reads back all the same.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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

class HudPartsTest : public WidgetBench {
 protected:
  // The screen drawn over magenta with the number's shown digits and without them.
  static bool ShotsWithAndWithout(const A_GmSP_CountNumPatrs& number, GraphicsBench& with, GraphicsBench& without) {
    std::vector<NTLSPRITEID> shown;
    for (NTLSPRITEID digit : number.mc_digitSprites)
      if (Visible(digit)) shown.push_back(digit);
    if (!Snapshot(kMagenta, with)) return false;
    for (NTLSPRITEID digit : shown) Sprites()->SetVisible(digit, false);
    const bool ok = Snapshot(kMagenta, without);
    for (NTLSPRITEID digit : shown) Sprites()->SetVisible(digit, true);
    return ok;
  }
};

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

// A box of screen pixels, its edges included.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
};

std::string Show(const Box& b) {
  return "(" + std::to_string(b.left) + ", " + std::to_string(b.top) + ") to (" + std::to_string(b.right) + ", " +
         std::to_string(b.bottom) + ")";
}

// A number and its gauge's frame, found by their shape on the screen drawn with the number and without it
// (over magenta): the number as every pixel its digits change, the frame as the lines nearest round the
// number's middle, each a row (across the number's columns) or a column (down the frame's rows) of one colour
// that is neither the ground behind the number (the gauge's fill or the magenta an empty gauge shows) nor the
// magenta. The frame's box runs over its lines. Empty when both are found, else what is not.
std::string FindNumberInFrame(const GraphicsBench& with, const GraphicsBench& without, Box* number, Box* frame) {
  int left = with.Width(), top = with.Height(), right = -1, bottom = -1;
  for (int y = 0; y < with.Height(); ++y)
    for (int x = 0; x < with.Width(); ++x)
      if (with.Pixel(x, y) != without.Pixel(x, y))
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  if (right < 0) return "the number is not drawn";
  *number = {left, top, right, bottom};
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
  if (frameTop < 0 || frameBottom >= with.Height()) return "no line above and below the number";
  int frameLeft = middleX, frameRight = middleX;
  const int rows = frameBottom - frameTop + 1;
  while (frameLeft >= 0 && !line(frameLeft, frameTop, 0, 1, rows)) --frameLeft;
  while (frameRight < with.Width() && !line(frameRight, frameTop, 0, 1, rows)) ++frameRight;
  if (frameLeft < 0 || frameRight >= with.Width()) return "no line left and right of the number";
  *frame = {frameLeft, frameTop, frameRight, frameBottom};
  return "";
}

// The HP and SP numbers, digits and plate, stand inside their gauges' frames, over the gauge empty and full,
// each centred in its frame: as many rows of the gauge above its plate as below. Both are found by their shape
// on the screen (FindNumberInFrame).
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
      ASSERT_TRUE(ShotsWithAndWithout(*g.number, with, without));
      Box number, frame;
      ASSERT_EQ(FindNumberInFrame(with, without, &number, &frame), "");
      const std::string where = "the digits and their plate over " + Show(number) + ", the frame's lines at x " +
                                std::to_string(frame.left) + " and " + std::to_string(frame.right) + ", y " +
                                std::to_string(frame.top) + " and " + std::to_string(frame.bottom);
      EXPECT_TRUE(frame.left < number.left && number.right < frame.right && frame.top < number.top &&
                  number.bottom < frame.bottom)
          << where;
      EXPECT_EQ(number.top - frame.top, frame.bottom - number.bottom)
          << "as many rows of the gauge above the number as below it: " << where;
    }
}

// The "SP" label, left of the SP gauge, stands beside it (within its frame's rows) and clear of the face
// box's bottom line and of the SP frame's left line: no row of it is level with the face box's line or next to
// it, and as many columns stand clear between it and the frame's left line as rows between "HP" and the top
// line of the HP gauge's frame under it. Found by their shape on the screen: the labels as the white the plate
// shows with the face and every number hidden, a label to each run of rows that hold white; the face box as
// every pixel the face changes, its bottom line the box's last row; the gauges' frames round their numbers
// (FindNumberInFrame).
TEST_F(HudPartsTest, SpLabelStandsClearOfTheFaceBoxAndOfItsGaugeFrame) {
  float depth = 100.0f;
  A_GmS_HpSpBar bar;
  ASSERT_TRUE(bar.Create(kGroup, &depth, 0));
  const int32_t hp[2] = {8888, 9999}, sp[2] = {8888, 9999};
  bar.Update(3, hp, sp);
  Box hpFrame, spFrame;
  for (const auto& [number, frame] : {std::pair{bar.mc_hpCounter, &hpFrame}, {bar.mc_spCounter, &spFrame}}) {
    GraphicsBench with, without;
    ASSERT_TRUE(ShotsWithAndWithout(*number, with, without));
    Box digits;
    ASSERT_EQ(FindNumberInFrame(with, without, &digits, frame), "");
  }
  for (const A_GmSP_CountNumPatrs* number : {bar.mc_hpCounter, bar.mc_spCounter, bar.mc_livesCounter})
    for (NTLSPRITEID digit : number->mc_digitSprites) Sprites()->SetVisible(digit, false);
  GraphicsBench withFace, plate;
  ASSERT_TRUE(Snapshot(kMagenta, withFace));
  Sprites()->SetVisible(bar.mc_face, false);
  ASSERT_TRUE(Snapshot(kMagenta, plate));
  Box face{plate.Width(), plate.Height(), -1, -1};
  std::vector<Box> labels;
  for (int y = 0; y < plate.Height(); ++y) {
    bool white = false;
    for (int x = 0; x < plate.Width(); ++x) {
      if (withFace.Pixel(x, y) != plate.Pixel(x, y))
        face = {std::min(face.left, x), std::min(face.top, y), std::max(face.right, x), std::max(face.bottom, y)};
      if (!Near(plate.Pixel(x, y), kWhite, 2)) continue;
      if (!white && (labels.empty() || labels.back().bottom < y - 1)) labels.push_back({x, y, x, y});
      Box& label = labels.back();
      white = true;
      label = {std::min(label.left, x), label.top, std::max(label.right, x), y};
    }
  }
  ASSERT_GE(face.right, 0) << "the face is drawn";
  // The HP label: the nearest above the HP frame, over its columns; the SP label: the nearest left of the SP
  // frame, within its rows.
  const Box* hpLabel = nullptr;
  const Box* spLabel = nullptr;
  for (const Box& label : labels) {
    if (label.bottom < hpFrame.top && label.right >= hpFrame.left && label.left <= hpFrame.right &&
        (!hpLabel || label.bottom > hpLabel->bottom))
      hpLabel = &label;
    if (label.right < spFrame.left && label.bottom >= spFrame.top && label.top <= spFrame.bottom &&
        (!spLabel || label.right > spLabel->right))
      spLabel = &label;
  }
  ASSERT_TRUE(hpLabel && spLabel) << "a label above the HP frame " << Show(hpFrame) << " and one left of the SP frame "
                                  << Show(spFrame);
  SCOPED_TRACE("the HP label over " + Show(*hpLabel) + ", the SP label over " + Show(*spLabel) + ", the HP frame " +
               Show(hpFrame) + ", the SP frame " + Show(spFrame) + ", the face box " + Show(face));
  const int hpClear = hpFrame.top - hpLabel->bottom - 1;
  ASSERT_GE(hpClear, 1) << "rows clear between the HP label and its frame";
  EXPECT_TRUE(spFrame.top < spLabel->top && spLabel->bottom < spFrame.bottom) << "the SP label beside its gauge";
  EXPECT_GE(spFrame.left - spLabel->right - 1, hpClear)
      << "columns clear between the SP label and its frame's left line, as rows between HP and its frame";
  EXPECT_TRUE(spLabel->top > face.bottom + 1 || spLabel->bottom < face.bottom - 1)
      << "a clear row between the SP label and the face box's bottom line, none level with it";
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
