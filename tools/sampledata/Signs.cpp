#include "Signs.h"

#include <algorithm>
#include <cmath>

#include "Icons.h"
#include "Scenes.h"

namespace {
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kInk = 0xFF202040u;        // text on the light panels
const uint32_t kPanel = 0xFFD8DCE8u;      // light, so that the black menu cursor shows on it
const uint32_t kPanelEdge = 0xFF303850u;
const uint32_t kGaugeGrey = 0xFF8890A0u;  // the HUD's plates and gauge outlines
const int kGlyphH = Canvas::kGlyphHeight;

// The largest scale at which text fits w x h (at least 1).
int FitScale(const std::string& text, int w, int h, int most = 16) {
  int s = 1;
  while (s < most && Canvas::TextWidth(text, s + 1) <= w && kGlyphH * (s + 1) <= h) ++s;
  return s;
}

void DrawCentred(Canvas& c, int cx, int cy, const std::string& text, uint32_t argb, int scale) {
  c.DrawText(cx - Canvas::TextWidth(text, scale) / 2, cy - kGlyphH * scale / 2, text, argb, scale);
}

void Outline(Canvas& c, int x, int y, int w, int h, uint32_t argb, int thickness = 1) {
  c.FillRect(x, y, w, thickness, argb);
  c.FillRect(x, y + h - thickness, w, thickness, argb);
  c.FillRect(x, y, thickness, h, argb);
  c.FillRect(x + w - thickness, y, thickness, h, argb);
}

// An outline just outside a gauge's rectangle, so the gauge itself stays clear.
void Trough(Canvas& c, int x, int y, int w, int h) { Outline(c, x - 1, y - 1, w + 2, h + 2, kGaugeGrey); }
}  // namespace

DrawFrame WordArt(std::string word) {
  return [word](Canvas& c, const std::string&, uint32_t) {
    const int w = int(c.Width()), h = int(c.Height());
    DrawCentred(c, w / 2, h / 2, word, kWhite, FitScale(word, w - 16, h - 12));
  };
}

DrawFrame LetterCells(std::string letters) {
  return [letters](Canvas& c, const std::string&, uint32_t frame) {
    const int w = int(c.Width()), h = int(c.Height());
    const std::string letter(1, letters[frame % letters.size()]);
    const int s = FitScale(letter, w - 16, h - 24);
    const int cx = w / 2, cy = h / 2;
    DrawCentred(c, cx + s / 3, cy + s / 3, letter, 0xFF202020u, s);  // a shadow, for any ground
    DrawCentred(c, cx, cy, letter, kWhite, s);
  };
}

void DrawGlow(Canvas& c, const std::string&, uint32_t) {
  // Drawn additively: the colour is the light, falling off from the middle.
  const int w = int(c.Width()), h = int(c.Height());
  const double r = std::min(w, h) / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / r;
      const uint32_t v = d >= 1.0 ? 0 : uint32_t(255.0 * (1.0 - d) * (1.0 - d));
      c.Set(x, y, v << 24 | v << 16 | v << 8 | v);
    }
}

DrawFrame MenuWindow(std::vector<std::string> heading, std::vector<MenuRow> rows) {
  return [heading, rows](Canvas& c, const std::string&, uint32_t) {
    const int w = int(c.Width()), h = int(c.Height());
    c.FillRect(0, 0, w, h, kPanel);
    Outline(c, 0, 0, w, h, kPanelEdge, 2);
    int y = 8;
    for (const std::string& line : heading) {
      const int s = FitScale(line, w - 16, 21, 3);
      c.DrawText((w - Canvas::TextWidth(line, s)) / 2, y, line, kInk, s);
      y += kGlyphH * s + 5;
    }
    // Rows fit between the two halves of the cursor (100 pixels apart, each 16 wide).
    for (const MenuRow& row : rows) DrawCentred(c, w / 2, row.y, row.word, kInk, FitScale(row.word, 80, 14));
  };
}

DrawFrame Strip(std::string word) {
  return [word](Canvas& c, const std::string&, uint32_t) {
    const int w = int(c.Width()), h = int(c.Height());
    c.FillRect(0, 0, w, h, kPanel);
    Outline(c, 0, 0, w, h, kPanelEdge);
    const int s = FitScale(word, w - 12, h - 8);
    c.DrawText(6, (h - kGlyphH * s) / 2, word, kInk, s);
  };
}

std::vector<SpriteArt> PauseWindowArt(const std::string& window, const std::string& prefix) {
  return {Image(window, 256, 128, 1, MenuWindow({"PAUSE"}, {{"QUIT", 68}, {"RESUME", 98}})),
          Image(prefix + "_HELP_FRIENDS_WIN", 160, 24, 1, Strip("FRIENDS")),
          Image(prefix + "_SP_MIRETH_WIN", 256, 24, 1, Strip("SKILL: MIRETH")),
          Image(prefix + "_ABILITY_HOVERING", 256, 24, 1, Strip("ABILITY: HOVERING")),
          Image(prefix + "_ABILITY_DASH", 256, 24, 1, Strip("ABILITY: DASH")),
          Image(prefix + "_ABILITY_SEJUMP", 256, 24, 1, Strip("ABILITY: SEJUMP"))};
}

void DrawArrow(Canvas& c, int cx, int cy, int size, int direction, uint32_t argb) {
  const int x0 = cx - size / 2, y0 = cy - size / 2, half = size / 2;
  const double mid = (size - 1) / 2.0;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      // (u, v) in the arrow pointing up: v = 0 is the tip.
      int u = i, v = j;
      if (direction == 1) u = j, v = size - 1 - i;
      if (direction == 2) v = size - 1 - j;
      if (direction == 3) u = j, v = i;
      const double across = std::abs(u - mid);
      if (v < half ? across <= v + 0.5 : across <= size / 8.0) c.Set(x0 + i, y0 + j, argb);
    }
}

void DrawDanceWindow(Canvas& c, const std::string&, uint32_t) {
  const int w = int(c.Width()), h = int(c.Height());
  c.FillRect(0, 0, w, h, 0xFF1C2448u);
  Outline(c, 0, 0, w, h, kWhite, 2);
  DrawCentred(c, w / 2, 26, "DANCE", kWhite, 4);
  // Behind the ring of six slots (the panel's centre is the screen's; the ring's middle is (253, 137) in it).
  c.FillEllipse(253, 137, 66, 58, 0xFF2C3868u);
  DrawCentred(c, w / 2, 204, "ARROW KEYS: ENTER THE MARKS", kWhite, 2);
  DrawCentred(c, w / 2, 224, "ESCAPE: STEP BACK", kWhite, 2);
}

void DrawMarkSlot(Canvas& c, const std::string&, uint32_t) {
  // A round socket with a bold rim around a faint hollow, small enough that the HUD's ring of six (their
  // middles 23 pixels apart and more) shows each whole.
  const int w = int(c.Width()), h = int(c.Height());
  c.FillEllipse(w / 2, h / 2, 10, 10, kWhite);
  c.FillEllipse(w / 2, h / 2, 7, 7, 0x60FFFFFFu);
}

void DrawFace(Canvas& c, const std::string& name, uint32_t) {
  const int w = int(c.Width()), h = int(c.Height());
  c.FillRect(0, 0, w, h, TintFor(name));
  c.Border(kWhite);
  // A head in profile to the right: hair at the back, an eye, a nose and a mouth at the front.
  const int cx = w / 3, cy = h / 2, r = std::min(w, h) * 2 / 5;
  c.FillEllipse(cx, cy, r, r, 0xFFF0C8A0u);
  c.FillEllipse(cx - r / 3, cy - r / 2, r * 3 / 4, r / 2, 0xFF402818u);
  c.FillRect(cx + r / 3, cy - r / 4, 2, 3, 0xFF202020u);
  c.FillRect(cx + r, cy, 3, 2, 0xFFF0C8A0u);
  c.FillRect(cx + r / 3, cy + r / 2, r / 2, 1, 0xFF802020u);
  // The lives: a heart left of where the HUD draws their number (from x 59 of the face on).
  DrawHeartSymbol(c, w - 22, h / 2 - 7, 14, 0xFFE03040u);
}

DrawFrame HudLabel(std::string word, int room) {
  return [word, room](Canvas& c, const std::string&, uint32_t) {
    const int s = FitScale(word, room, 2 * kGlyphH, 2);
    c.DrawText(0, 1, word, kWhite, s, std::max(1, (int(c.Height()) - 2) / kGlyphH));
  };
}

void DrawHyphen(Canvas& c, const std::string&, uint32_t) {
  c.FillRect(1, int(c.Height()) / 2 - 1, int(c.Width()) - 2, 2, kWhite);
}

// The HP/SP plate lies at (5, 1) on the screen, in front of the HP gauge at (84, 19), 174 x 16, and the SP
// gauge at (84, 46), 174 x 10; the face, the lives at (60..84, 24) and the HP and SP numbers are drawn
// over it, and the stage panel (115..226, 1..17) over its top. The numbers' digits with their plates are 14
// pixels tall, from y 20 over the HP gauge and from y 45 over the SP gauge: the HP gauge's trough holds them
// in its middle, a row clear above and below; the SP gauge's is as deep, two pixels deeper than the gauge
// above it and four below (y 44 to 59), so that they stand in the middle of its frame too. "HP" stands three
// rows above its gauge's frame; "SP" stands left of its own, under the lives, three columns clear of the
// frame and a row clear below the face's bottom line (y 47).
void DrawHpSpPlate(Canvas& c, const std::string&, uint32_t) {
  Outline(c, 0, 0, int(c.Width()), int(c.Height()), kGaugeGrey);
  Trough(c, 79, 18, 174, 16);
  Trough(c, 79, 43, 174, 16);
  c.DrawText(80, 7, "HP", kWhite);
  c.DrawText(64, 48, "SP", kWhite);
}

// The player plate lies at (240, 0), in front of the experience gauge at (306, 4), 56 x 8, and the attack,
// defense and evasion gauges at (286, 25 / 39 / 53), 77 x 6; the level (from x 283) and the experience
// numbers are drawn over it.
void DrawPlayerPlate(Canvas& c, const std::string&, uint32_t) {
  Outline(c, 0, 0, int(c.Width()), int(c.Height()), kGaugeGrey);
  Trough(c, 66, 4, 56, 8);
  c.DrawText(28, 5, "LV", kWhite);
  const char* stats[3] = {"ATK", "DEF", "EVA"};
  for (int k = 0; k < 3; ++k) {
    Trough(c, 46, 25 + 14 * k, 77, 6);
    c.DrawText(24, 24 + 14 * k, stats[k], kWhite);
  }
}

void DrawStagePlate(Canvas& c, const std::string& name, uint32_t frame) {
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), TintFor(name));
  c.Border(kWhite);
  const std::string text = std::to_string(frame / 8 + 1) + "-" + std::to_string(frame % 8 + 1);
  c.DrawText(2, 5, text, kWhite, 2, 3);
}

void DrawBossPlate(Canvas& c, const std::string& name, uint32_t frame) {
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), TintFor(name));
  c.Border(kWhite);
  c.DrawText(4, 10, "BOSS " + std::to_string(frame + 1), kWhite, 2, 3);
  const Canvas boss = BossFigure(int(frame));
  const uint32_t h = std::min(boss.Height(), c.Height() - 8);
  const uint32_t w = std::max(1u, boss.Width() * h / boss.Height());
  c.Over(boss.Reduced(w, h), int(c.Width()) - 6 - int(w), int(c.Height() - h) / 2);
}
