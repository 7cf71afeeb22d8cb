/*
 * Draws small symbols into a canvas from filled ellipses, rectangles and polygons whose places are
 * fractions of a square, so that one drawing serves several icon sizes. The symbol functions only
 * fill shapes; the frame functions choose the symbol by frame number or name, place it, and in
 * most cases call EdgeDrawn last so that the edge follows the finished outline. The grey versions
 * are the coloured drawing passed through Grey afterwards, which keeps both outlines the same.
 * Functions that need a parameter of their own return a lambda that captures it.
 */
#include "Icons.h"

#include <algorithm>

#include "Signs.h"

namespace {
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kEdge = 0xFF101010u;
const uint32_t kGold = 0xFFF0C030u;
const uint32_t kGoldRim = 0xFFB07810u;
const uint32_t kRed = 0xFFE03040u;
const uint32_t kBlue = 0xFF3070F0u;
const uint32_t kMarkDisc = 0xFF1C2C5Cu;

using Points = std::vector<std::pair<double, double>>;

// A shape of unit coordinates (0..1 across the square) placed in the square of side size at (x, y).
Points Place(const Points& unit, int x, int y, int size) {
  // The corners stay fractional; with x = 10 and size = 32, u = 0.50 lands at 26.0 and u = 0.04 at
  // 11.28.
  Points placed;
  for (const auto& [u, v] : unit) placed.emplace_back(x + u * size, y + v * size);
  return placed;
}

int Scaled(int size, double part) { return std::max(1, int(size * part + 0.5)); }

void DrawStar(Canvas& c, int x, int y, int size) {
  static const Points kStar = {{0.50, 0.04}, {0.62, 0.38}, {0.97, 0.38}, {0.69, 0.59}, {0.80, 0.94},
                               {0.50, 0.73}, {0.20, 0.94}, {0.31, 0.59}, {0.03, 0.38}, {0.38, 0.38}};
  c.FillPolygon(Place(kStar, x, y, size), 0xFFFFE040u);
}

// A round potion bottle of the colour with a cork; "SP" on it.
void DrawPotion(Canvas& c, int x, int y, int size, uint32_t argb) {
  c.FillRect(x + Scaled(size, 0.40), y + Scaled(size, 0.06), Scaled(size, 0.20), Scaled(size, 0.10), 0xFFA06030u);
  // The neck starts at 0.14, above the cork's lower end at 0.16, and runs to 0.32, below the top
  // of the belly at 0.28; these overlaps keep rounding from opening gaps between the parts.
  c.FillRect(x + Scaled(size, 0.40), y + Scaled(size, 0.14), Scaled(size, 0.20), Scaled(size, 0.18), argb);
  c.FillEllipse(x + size / 2, y + Scaled(size, 0.60), Scaled(size, 0.34), Scaled(size, 0.32), argb);
  // The letters stay at scale 1 until the square reaches 64 pixels; the 3 * s below lifts the text
  // by about half its height to centre it on the belly.
  const int s = std::max(1, size / 32);
  c.DrawText(x + (size - Canvas::TextWidth("SP", s)) / 2, y + Scaled(size, 0.60) - 3 * s, "SP", kWhite, s);
}

// A framed picture: sky, a hill and the sun.
void DrawFramedPicture(Canvas& c, int x, int y, int size) {
  const int top = y + Scaled(size, 0.16), h = Scaled(size, 0.68), border = std::max(2, size / 12);
  c.FillRect(x + 1, top, size - 2, h, 0xFF805020u);
  c.FillRect(x + 1 + border, top + border, size - 2 - 2 * border, h - 2 * border, 0xFF70B0F0u);
  c.FillEllipse(x + Scaled(size, 0.70), top + Scaled(size, 0.20), Scaled(size, 0.08), Scaled(size, 0.08), 0xFFFFE040u);
  c.FillPolygon(Place({{0.10, 0.76}, {0.42, 0.40}, {0.74, 0.76}}, x, y, size), 0xFF30A040u);
}

// Every drawn pixel turned to a dim grey of its own brightness.
void Grey(Canvas& c, double dim) {
  for (uint32_t y = 0; y < c.Height(); ++y)
    for (uint32_t x = 0; x < c.Width(); ++x) {
      const uint32_t p = c.At(x, y);
      // Clear pixels are skipped so that the ground stays clear; the others keep their alpha.
      if ((p >> 24) == 0) continue;
      // The weights add up to 1, so with dim at most 1 the result fits in a byte and the shifts
      // below can't spill into a neighbouring channel. For 0xFFE03040 and dim 0.8 it is 0.8 *
      // 102.56, which gives 82.
      const uint32_t v = uint32_t(dim * (0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255)));
      c.Set(int(x), int(y), (p & 0xFF000000u) | v << 16 | v << 8 | v);
    }
}

// Doubles each channel, capped at 255, and makes the colour opaque: 0x40 becomes 0x80, while 0x90
// would be 288 and becomes 255.
uint32_t Brighter(uint32_t argb) {
  const uint32_t r = std::min(255u, ((argb >> 16) & 255) * 2), g = std::min(255u, ((argb >> 8) & 255) * 2),
                 b = std::min(255u, (argb & 255) * 2);
  return 0xFF000000u | r << 16 | g << 8 | b;
}
}  // namespace

void DrawKeySymbol(Canvas& c, int x, int y, int size) {
  // The bow with its hole on the left, the shaft to the right and two teeth below its end, all in the upper
  // half of the right side (the HUD writes the key count under the teeth).
  const int r = Scaled(size, 0.22), bowX = x + Scaled(size, 0.25), bowY = y + Scaled(size, 0.28);
  c.FillEllipse(bowX, bowY, r, r, kGold);
  // The hole is painted in the darker gold, not cleared, so a later EdgeDrawn sees the bow as a
  // solid disc.
  c.FillEllipse(bowX, bowY, r / 2, r / 2, kGoldRim);
  const int shaftY = bowY - Scaled(size, 0.07), thick = Scaled(size, 0.14);
  // The shaft starts one pixel inside the bow so that the two join, and its width is measured back
  // from the fixed right end at 0.92.
  c.FillRect(bowX + r - 1, shaftY, x + Scaled(size, 0.92) - (bowX + r - 1), thick, kGold);
  const int tooth = Scaled(size, 0.08), depth = Scaled(size, 0.10);
  c.FillRect(x + Scaled(size, 0.68), shaftY + thick, tooth, depth, kGold);
  c.FillRect(x + Scaled(size, 0.84), shaftY + thick, tooth, depth, kGold);
}

void DrawHeartSymbol(Canvas& c, int x, int y, int size, uint32_t argb) {
  const int r = Scaled(size, 0.22);
  c.FillEllipse(x + Scaled(size, 0.30), y + Scaled(size, 0.36), r, r, argb);
  c.FillEllipse(x + Scaled(size, 0.70), y + Scaled(size, 0.36), r, r, argb);
  // The triangle's upper corners lie where the two circles are about widest at that height (0.30 -
  // 0.21 = 0.09), so the sides run from circle to point without a step.
  c.FillPolygon(Place({{0.09, 0.42}, {0.91, 0.42}, {0.50, 0.90}}, x, y, size), argb);
}

void DrawCoinSymbol(Canvas& c, int x, int y, int size, const std::string& value) {
  const int cx = x + size / 2, cy = y + size / 2, r = Scaled(size, 0.42);
  c.FillEllipse(cx, cy, r, r, kGoldRim);
  c.FillEllipse(cx, cy, r - std::max(2, size / 12), r - std::max(2, size / 12), kGold);
  c.FillEllipse(cx - r / 3, cy - r / 3, std::max(1, r / 6), std::max(1, r / 4), 0xFFFFF0B0u);  // the shine
  // An empty value leaves the coin blank, which DrawCoin relies on.
  if (value.empty()) return;
  const int s = std::max(1, size / 16);
  c.DrawText(cx - Canvas::TextWidth(value, s) / 2, cy - Canvas::kGlyphHeight * s / 2, value, 0xFF704000u, s);
}

void DrawItemIcon(Canvas& c, const std::string&, uint32_t frame) {
  const int w = int(c.Width()), h = int(c.Height()), size = std::min(w, h), x = (w - size) / 2, y = (h - size) / 2;
  // The dance marks, a white arrow on a dark disc, and the mark not yet found, a question mark: small
  // enough that the HUD's ring of six (their middles 23 pixels apart and more) shows each apart.
  if ((frame >= 8 && frame <= 11) || frame == 18) {
    // The disc and its sign have fixed pixel sizes, unlike the other icons, and the early return
    // leaves them without the dark edge, which would widen them.
    c.FillEllipse(w / 2, h / 2, 10, 10, kMarkDisc);
    if (frame == 18) {
      c.DrawText(w / 2 - 5, h / 2 - 7, "?", kWhite, 2);
    } else {
      // Frames 8 to 11 become directions 0 to 3, so frame 10 passes 2, the arrow down.
      DrawArrow(c, w / 2, h / 2, 22, int(frame - 8), kWhite);
    }
    return;
  }
  static const char* const kCoinValues[3] = {"1", "5", "10"};
  // The tests from here on exclude each other, so a frame draws one symbol; a frame above 18
  // matches none and draws no symbol. The three potions of frames 3 to 5 look the same, as do the
  // three hearts of 12 to 14.
  if (frame <= 2) DrawCoinSymbol(c, x, y, size, kCoinValues[frame]);
  if (frame >= 3 && frame <= 5) DrawPotion(c, x, y, size, kBlue);
  if (frame == 6) DrawKeySymbol(c, x, y, size);
  if (frame == 7) DrawStar(c, x, y, size);
  if ((frame >= 12 && frame <= 14) || frame == 16) {
    DrawHeartSymbol(c, x, y, size, kRed);
    if (frame == 16) {
      DrawArrow(c, x + size / 2, y + Scaled(size, 0.52), Scaled(size, 0.40), 0, kWhite);
    } else {
      c.FillRect(x + Scaled(size, 0.44), y + Scaled(size, 0.30), Scaled(size, 0.12), Scaled(size, 0.36), kWhite);
      c.FillRect(x + Scaled(size, 0.32), y + Scaled(size, 0.42), Scaled(size, 0.36), Scaled(size, 0.12), kWhite);
    }
  }
  if (frame == 15) DrawFramedPicture(c, x, y, size);
  if (frame == 17) {
    DrawPotion(c, x, y, size, kBlue);
    DrawArrow(c, x + Scaled(size, 0.82), y + Scaled(size, 0.30), Scaled(size, 0.30), 0, kWhite);
  }
  c.EdgeDrawn(kEdge);
}

DrawFrame ItemShadow(uint32_t kind) {
  // The lambda ignores its own frame and draws the captured kind, so every frame of such a picture
  // is the same. Grey comes after the icon's edge and dims that too.
  return [kind](Canvas& c, const std::string& name, uint32_t) {
    DrawItemIcon(c, name, kind);
    Grey(c, 0.8);
  };
}

void DrawCoin(Canvas& c, const std::string&, uint32_t) {
  DrawCoinSymbol(c, 0, 0, int(std::min(c.Width(), c.Height())), "");
  c.EdgeDrawn(kEdge);
}

void DrawHeart(Canvas& c, const std::string&, uint32_t) {
  DrawHeartSymbol(c, 0, 0, int(std::min(c.Width(), c.Height())), kRed);
  c.EdgeDrawn(kEdge);
}

void DrawFriendFace(Canvas& c, const std::string& name, uint32_t frame) {
  const int s = int(std::min(c.Width(), c.Height())), cx = int(c.Width()) / 2, cy = int(c.Height()) / 2;
  const uint32_t skin = 0xFFF0C8A0u, ink = 0xFF202020u;
  // The hair is larger than the face and sits higher, so it shows as a rim widest at the top; for
  // s = 32 its radii are 14 and 13 against 11 and 10. Its colour depends on the name alone, so all
  // frames of a friend share it.
  c.FillEllipse(cx, cy + s / 16, s * 7 / 16, s * 13 / 32, Brighter(TintFor(name)));  // hair around the face
  c.FillEllipse(cx, cy + s / 8, s * 11 / 32, s * 5 / 16, skin);
  const int eye = std::max(1, s / 16);
  c.FillRect(cx - s / 6 - eye / 2, cy + s / 16, eye + 1, 2 * eye + 1, ink);
  c.FillRect(cx + s / 6 - eye / 2, cy + s / 16, eye + 1, 2 * eye + 1, ink);
  // The parabola lifts the ends of the mouth: for s = 32 the divisor is 65, so i = 4 rises 256 /
  // 65 = 3 pixels above the middle. The + 1 in the divisor keeps it from being zero when s is
  // below 4.
  for (int i = -s / 8; i <= s / 8; ++i) c.Set(cx + i, cy + s / 4 + 1 - (i * i * 16) / (s * s / 16 + 1), 0xFF902020u);  // a smile
  c.EdgeDrawn(kEdge);
  if (frame % 2 == 1) Grey(c, 0.7);
}

const SpecialSkillArt kSpecialSkills[4] = {
    {"GANTRO", 0xFFD06020u}, {"SULVANE", 0xFF2090D0u}, {"DAXEL", 0xFF9040C0u}, {"MIRETH", 0xFF30A050u}};

DrawFrame SpecialIcon(uint32_t argb) {
  return [argb](Canvas& c, const std::string& name, uint32_t) {
    const int s = int(std::min(c.Width(), c.Height()));
    c.FillEllipse(s / 2, s / 2, s / 2 - 2, s / 2 - 2, argb);
    // The letter comes from the picture's name, not from kSpecialSkills: a name ending in "_DAXEL"
    // gives D. Without an underscore, rfind returns npos, which plus 1 wraps to 0 and picks the
    // first letter.
    const std::string initial(1, name[name.rfind('_') + 1]);
    c.DrawText(s / 2 - 5, s / 2 - 7, initial, kWhite, 2);
    c.EdgeDrawn(kEdge);
  };
}

void DrawSpecialCursor(Canvas& c, const std::string&, uint32_t) {
  const int s = int(std::min(c.Width(), c.Height()));
  c.FillEllipse(s / 2, s / 2, s / 2 - 1, s / 2 - 1, kWhite);
  // Colour 0 clears the middle of the white disc again and leaves a ring three pixels wide, so
  // this call must come second.
  c.FillEllipse(s / 2, s / 2, s / 2 - 4, s / 2 - 4, 0);
}
