/*
 * Paints effects and stage devices onto a Canvas from the frame number alone, keeping no state
 * between calls. The light makers return closures that hand a brightness formula to Light, which
 * writes white pixels of varying alpha; the other functions paint polygons, ellipses and text
 * directly, with Star making the bursts and Puffs the clouds. Devices are built from back to
 * front, later shapes covering earlier ones, and EdgeDrawn comes last so that the dark outline
 * surrounds the finished shape.
 */
#include "Effects.h"

#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
using Points = std::vector<std::pair<double, double>>;

const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kEdge = 0xFF101018u;
const double kPi = 3.14159265358979;

// White light falling off from 1 at level 0 to nothing at level 1, over the top-left w x h.
void Light(Canvas& c, int w, int h, double (*level)(double u, double v)) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double l = level((x + 0.5) / w, (y + 0.5) / h);
      // Pixels beyond the light keep what they had. The test also holds the alpha computed next
      // within 0 to 255, so it fits its byte.
      if (l >= 1.0 || l < 0.0) continue;
      const uint32_t v = uint32_t(std::lround(255 * (1.0 - l)));
      c.Set(x, y, v << 24 | 0xFFFFFFu);
    }
}

// Scaled to reach 1 at the middle of each side. The corners come to about 1.41, so Light leaves
// them clear and a glow fills an ellipse.
double Distance(double u, double v) { return std::hypot(u - 0.5, v - 0.5) * 2; }

// A star of n points about (cx, cy) between the radii.
Points Star(double cx, double cy, double outer, double inner, int n, double turn = 0) {
  Points p;
  // Even corners take the outer radius and odd ones the inner: n = 5 gives ten corners 36 degrees
  // apart. The first tip points right when turn is 0.
  for (int k = 0; k < 2 * n; ++k) {
    const double a = turn + k * kPi / n, r = k % 2 == 0 ? outer : inner;
    p.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  return p;
}

// Grey puffs about (cx, cy) of the size, fading from alpha.
void Puffs(Canvas& c, double cx, double cy, double size, uint32_t alpha) {
  static const double kAt[5][3] = {
      {0, 0, 1}, {-0.55, 0.2, 0.7}, {0.55, 0.2, 0.7}, {-0.25, -0.45, 0.65}, {0.3, -0.4, 0.6}};
  for (const auto& p : kAt) {
    const int r = std::max(1, int(size * p[2] * 0.5));
    c.FillEllipse(int(cx + p[0] * size), int(cy + p[1] * size), r, r, alpha << 24 | 0xC8C8D0u);
  }
  const int highlight = std::max(1, int(size * 0.2));
  c.FillEllipse(int(cx - size * 0.15), int(cy - size * 0.15), highlight, highlight, alpha << 24 | 0xF0F0F4u);
}
}  // namespace

DrawFrame RingLight(int w, int h) {
  return [w, h](Canvas& c, const std::string&, uint32_t) {
    // The level is 0 at distance 0.85 and reaches 1 after 0.125 either way, so the ring spans
    // 0.725 to 0.975, just inside the border.
    Light(c, w, h, [](double u, double v) { return std::abs(Distance(u, v) - 0.85) * 8; });
  };
}

DrawFrame GlowLight(int w, int h) {
  return [w, h](Canvas& c, const std::string&, uint32_t) { Light(c, w, h, Distance); };
}

DrawFrame StreakLight(int w, int h) {
  return [w, h](Canvas& c, const std::string&, uint32_t) {
    // On the middle line only the second term counts, so alpha climbs from about 102 at the left
    // to 255 at the head. Dividing by u makes the streak wider towards the right; 0.05 bounds the
    // divisor near the tail.
    Light(c, w, h, [](double u, double v) { return std::abs(v - 0.5) * 2 / std::max(0.05, u) + (1 - u) * 0.6; });
  };
}

DrawFrame ShotLight(int w, int h) {
  return [w, h](Canvas& c, const std::string&, uint32_t) {
    // Squaring keeps the middle brighter than in GlowLight: half way out the alpha is 191 instead
    // of 128.
    Light(c, w, h, [](double u, double v) { return Distance(u, v) * Distance(u, v); });
  };
}

void DrawEnemySmoke(Canvas& c, const std::string&, uint32_t frame) {
  const double w = c.Width(), h = c.Height();
  // Gathering: the cloud swells to its full size; fading: it thins out.
  const double size = frame < 16 ? w * (0.2 + 0.4 * frame / 15.0) : w * 0.6;
  // Frames 16 to 19 give 0xA8, 0x70, 0x38 and 0, so the last is fully clear. The range ends there,
  // as the unsigned subtraction would wrap beyond it.
  const uint32_t alpha = frame < 16 ? 0xE0 : uint32_t(0xE0 - 0x38 * (frame - 15));
  Puffs(c, w / 2, h * 0.6, size, alpha);
}

void DrawSmokePuff(Canvas& c, const std::string&, uint32_t) {
  Puffs(c, c.Width() / 2.0, c.Height() / 2.0, c.Width() * 0.55, 0xC0);
}

void DrawHitSpark(Canvas& c, const std::string&, uint32_t frame) {
  const double w = c.Width(), r = w * (0.2 + 0.08 * frame);
  c.FillPolygon(Star(w / 2, w / 2, r, r * 0.35, 6, frame * 0.3), frame < 3 ? 0xFFFFF080u : 0xA0FFF080u);
  // The extra 0.5 radians is close to half of the outer star's 60-degree step, so the inner tips
  // point into its notches.
  c.FillPolygon(Star(w / 2, w / 2, r * 0.55, r * 0.2, 6, frame * 0.3 + 0.5), 0xFFFFFFF0u);
}

void DrawExplosion(Canvas& c, const std::string&, uint32_t frame) {
  const double w = c.Width(), r = w * (0.18 + 0.07 * frame);
  const uint32_t alpha = frame < 4 ? 0xFF : 0x90;
  c.FillPolygon(Star(w / 2, w / 2, r, r * 0.6, 9), alpha << 24 | 0xE04010u);
  c.FillPolygon(Star(w / 2, w / 2, r * 0.75, r * 0.45, 9, 0.35), alpha << 24 | 0xF8A020u);
  c.FillEllipse(int(w / 2), int(w / 2), int(r * 0.35), int(r * 0.35), alpha << 24 | 0xFFF0A0u);
}

void DrawConfusion(Canvas& c, const std::string&, uint32_t frame) {
  const double w = c.Width(), h = c.Height();
  for (int k = 0; k < 3; ++k) {
    // Each frame turns the three stars by 30 degrees. They stand 120 degrees apart, so frame 4
    // would look like frame 0 and four cells close the loop.
    const double a = frame * kPi / 6 + k * 2 * kPi / 3;
    c.FillPolygon(Star(w / 2 + std::cos(a) * w * 0.32, h / 2 + std::sin(a) * h * 0.18, w * 0.16, w * 0.07, 5),
                  0xFFFFE040u);
  }
  c.EdgeDrawn(kEdge);
}

void DrawCutInLayer(Canvas& c, const std::string&, uint32_t frame) {
  // The frames of each special's layers: the first special 0 and 1, the second 3, 2 and 4, the third 5 and
  // 6, the fourth 7 and 8; its first layer the emblem, its last the name.
  static const int kSpecialOf[9] = {0, 0, 1, 1, 1, 2, 2, 3, 3};
  const SpecialSkillArt& skill = kSpecialSkills[kSpecialOf[frame % 9]];
  const int w = int(c.Width()), h = int(c.Height());
  if (frame == 0 || frame == 3 || frame == 5 || frame == 7) {
    Canvas emblem(64, 64);
    SpecialIcon(skill.argb)(emblem, std::string("COMM_SPCL_ICON_") + skill.name, 0);
    // The enlargement is a whole factor, 2 for a picture 128 wide, so the picture must be at least
    // 64 wide.
    c.Over(emblem.Enlarged(w / 64), 0, 0);
  } else if (frame == 2) {
    c.FillPolygon(Star(w / 2.0, h / 2.0, w * 0.48, w * 0.2, 12), MixColour(skill.argb, kWhite, 0.5));
  } else {
    const std::string words = std::string(skill.name) + "!";
    // The largest whole scale that leaves 16 pixels of the width free, but at least 1: with w =
    // 256 and words 50 wide, 240 / 50 gives 4.
    const int scale = std::max(1, (w - 16) / Canvas::TextWidth(words));
    c.DrawText((w - Canvas::TextWidth(words, scale)) / 2, (h - Canvas::kGlyphHeight * scale) / 2, words, kWhite,
               scale);
    c.EdgeDrawn(kEdge);
    c.EdgeDrawn(kEdge);
  }
}

void DrawCutInGlow(Canvas& c, const std::string&, uint32_t frame) {
  const uint32_t colour = kSpecialSkills[frame % 4].argb;
  const int w = int(c.Width()), h = int(c.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Clamped because the corners lie beyond 1. The colour ends in black, which adds no light in
      // additive drawing.
      const double d = std::min(1.0, Distance((x + 0.5) / w, (y + 0.5) / h));
      c.Set(x, y, MixColour(colour, 0xFF000000u, d));
    }
}

void DrawSavePoint(Canvas& c, const std::string&, uint32_t frame) {
  const double w = c.Width(), h = c.Height(), cx = w / 2;
  const bool lit = frame > 0;
  // The plinth across the bottom, the crystal standing on it.
  c.FillPolygon({{w * 0.22, h - 1}, {w * 0.78, h - 1}, {w * 0.72, h - 12}, {w * 0.28, h - 12}}, 0xFF8088A0u);
  const uint32_t crystal = lit ? (frame == 1 ? 0xFF70E8FFu : 0xFFA0F0FFu) : 0xFF607080u;
  c.FillPolygon({{cx, 1}, {cx + 8, h * 0.35}, {cx, h - 12}, {cx - 8, h * 0.35}}, crystal);
  c.FillPolygon({{cx, 3}, {cx + 3, h * 0.35}, {cx, h * 0.6}}, MixColour(crystal, kWhite, 0.45));
  c.DrawText(int(cx) - Canvas::TextWidth("SAVE") / 2, int(h) - 9, "SAVE", lit ? kWhite : 0xFFD0D0D8u);
  if (lit) {  // rays about the crystal
    for (const int side : {-1, 1}) {
      // FillRect grows rightwards from its x, so the left ray starts 6 further out: columns cx -
      // 18 to cx - 13 against cx + 12 to cx + 17.
      c.FillRect(int(cx) + side * 12 - (side < 0 ? 6 : 0), 13, 6, 2, 0xFFB0F8FFu);
      for (int k = 0; k < 5; ++k) c.Set(int(cx) + side * (12 + k), 7 - k, 0xFFB0F8FFu);
    }
  }
  c.EdgeDrawn(kEdge);
}

void DrawExitDoor(Canvas& c, const std::string&, uint32_t frame) {
  // The frame an arch of stone, the wooden door sliding up into it as it opens; "EXIT" over the arch.
  const int left = 16, right = 80, top = 30, bottom = 127, mid = 48;
  // Stone first, then the black opening inset by 7, then what is left of the door. The coordinates
  // are fixed with the foot on row 127, so the picture needs 128 rows.
  c.FillRect(left, top + 16, right - left, bottom - top - 15, 0xFF707888u);
  c.FillEllipse(mid, top + 16, (right - left) / 2, 16, 0xFF707888u);
  const int inL = left + 7, inR = right - 7, inTop = top + 12;
  c.FillRect(inL, inTop + 10, inR - inL, bottom - inTop - 9, 0xFF101018u);  // the way through
  c.FillEllipse(mid, inTop + 10, (inR - inL) / 2, 10, 0xFF101018u);
  // Frames 1 to 4 give 25, 50, 75 and 100, so frame 4 already shows no door, like the later ones.
  const int opened = frame == 0 ? 0 : frame >= 5 ? 100 : int(frame) * 25;  // per cent
  const int doorTop = inTop + (bottom - inTop) * opened / 100;
  if (opened < 100) {
    c.FillRect(inL, std::max(doorTop, inTop + 4), inR - inL, bottom + 1 - std::max(doorTop, inTop + 4), 0xFF8A5A30u);
    for (int x = inL + 8; x < inR; x += 9)
      c.FillRect(x, std::max(doorTop, inTop + 4), 1, bottom - doorTop, 0xFF603818u);
    if (opened == 0) c.FillEllipse(inR - 7, 92, 2, 2, 0xFFE0B030u);  // the knob
  }
  c.DrawText(mid - Canvas::TextWidth("EXIT", 2) / 2, top - 18, "EXIT", kWhite, 2);
  c.EdgeDrawn(kEdge);
}

void DrawDoorLamp(Canvas& c, const std::string&, uint32_t frame) {
  // The cells: unlit 0, right 1-4, wrong 5-8, washtub out 9-10, retracting 11-14.
  const int cx = 100, cy = 15, r = 12;
  const bool right = frame >= 1 && frame <= 4, wrong = frame >= 5 && frame <= 8, machine = frame >= 9;
  c.FillRect(cx - 3, cy + r, 6, int(c.Height()) - cy - r, 0xFF606878u);  // the post
  const uint32_t glass = right ? 0xFF30C050u : wrong ? 0xFFE03030u : machine ? 0xFFF0A020u : 0xFF505868u;
  c.FillEllipse(cx, cy, r, r, glass);
  if (right) {
    c.FillEllipse(cx, cy, 8, 8, kWhite);
    // Painting the glass colour back over the white disc leaves a white ring between radii 5 and
    // 8.
    c.FillEllipse(cx, cy, 5, 5, glass);
  } else if (wrong) {
    for (int k = -6; k <= 6; ++k) {
      c.FillRect(cx + k - 1, cy + k - 1, 3, 3, kWhite);
      c.FillRect(cx + k - 1, cy - k - 1, 3, 3, kWhite);
    }
  } else if (machine) {
    c.FillRect(cx - 1, cy - 8, 3, 10, kWhite);  // "!"
    c.FillRect(cx - 1, cy + 5, 3, 3, kWhite);
  }
  c.EdgeDrawn(kEdge);
}

void DrawWashtub(Canvas& c, const std::string&, uint32_t) {
  const double w = c.Width(), h = c.Height();
  c.FillPolygon({{w * 0.08, h * 0.25}, {w * 0.92, h * 0.25}, {w * 0.8, h - 2}, {w * 0.2, h - 2}}, 0xFFB8C0C8u);
  c.FillRect(int(w * 0.05), int(h * 0.18), int(w * 0.9), 4, 0xFFE0E4E8u);  // the rim
  for (const double x : {0.3, 0.5, 0.7}) c.FillRect(int(w * x), int(h * 0.4), 1, int(h * 0.45), 0xFF8890A0u);
  c.EdgeDrawn(kEdge);
}

void DrawHpSpBlock(Canvas& c, const std::string&, uint32_t frame) {
  const int w = int(c.Width()), h = int(c.Height());
  const bool flash = frame >= 1 && frame % 2 == 1;
  const uint32_t face = flash ? 0xFFE0F8FFu : 0xFF6890E0u;
  c.FillRect(6, 6, w - 12, h - 12, face);
  c.FillRect(6, 6, w - 12, 4, MixColour(face, kWhite, 0.5));
  c.FillRect(w / 2 - 4, 16, 8, h - 32, kWhite);  // the plus
  c.FillRect(16, h / 2 - 4, w - 32, 8, kWhite);
  c.EdgeDrawn(kEdge);
}
