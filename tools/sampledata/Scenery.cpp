#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "StageLayout.h"

namespace {
// The colours of a world's chips: the ground's top edge (grass, sand, moss, flagstones, snow) over a layer
// of warm soil, the cooler earth or rock under it, the blocks of walls and platforms, and the rock behind
// solid cells. The earth is greener than red, the soil is not: the screen tests find the ground's top by
// where the one meets the other.
struct ChipColours {
  uint32_t top, topDark, soil, soilDark, earth, earthDark, earthLight, block, blockLight, blockDark, rock;
};
const ChipColours kChips[kSceneryWorlds] = {
    {0xFF4CA83Cu, 0xFF2F7A2Au, 0xFF6A5034u, 0xFF563E28u, 0xFF4C5646u, 0xFF3A4436u, 0xFF5E685Au, 0xFF9A9A8Eu,
     0xFFC0C0B4u, 0xFF5C5C54u, 0xFF4A4A40u},
    {0xFFC8B070u, 0xFF9A8450u, 0xFF8A5A3Cu, 0xFF6E462Eu, 0xFF62685Au, 0xFF4C5246u, 0xFF747C6Cu, 0xFFB08A60u,
     0xFFD0AA80u, 0xFF705438u, 0xFF605040u},
    {0xFF5A7A50u, 0xFF3A5434u, 0xFF5A4436u, 0xFF48362Au, 0xFF404A46u, 0xFF2E3634u, 0xFF56605Au, 0xFF6A6A78u,
     0xFF8C8C9Au, 0xFF42424Cu, 0xFF34343Cu},
    {0xFF9A9AA0u, 0xFF6A6A70u, 0xFF6A4A40u, 0xFF563A32u, 0xFF4C5452u, 0xFF3A423Eu, 0xFF626A66u, 0xFF8E8A84u,
     0xFFB4B0AAu, 0xFF56524Eu, 0xFF403C3Cu},
    {0xFFDCE4E6u, 0xFFA8B8C0u, 0xFF5A4A44u, 0xFF483A36u, 0xFF566268u, 0xFF424E54u, 0xFF6E7A80u, 0xFF8898A4u,
     0xFFB0C0CCu, 0xFF5A6670u, 0xFF4A5258u},
};

// A fixed scatter: the same pebbles and stars in every build.
uint32_t Scatter(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 12);
}

// A surface of the colour with pebbles of the darker and lighter ones.
void DrawPebbled(Canvas& c, int x, int y, int h, uint32_t base, uint32_t dark, uint32_t light, uint32_t seed) {
  c.FillRect(x, y, 32, h, base);
  for (uint32_t i = 0; i < uint32_t(h) / 4; ++i) {
    const uint32_t p = Scatter(i, seed);
    const int px = x + 2 + int(p % 26), py = y + 1 + int(p / 26 % uint32_t(h - 3));
    c.FillRect(px, py, 3, 2, dark);
    c.FillRect(px, py, 2, 1, light);
  }
}

void DrawEarth(Canvas& c, int x, int y, const ChipColours& k) {
  DrawPebbled(c, x, y, 32, k.earth, k.earthDark, k.earthLight, 17);
}

// Soil under a top edge of its own colour, lit on its first row, that hangs down in tufts.
void DrawGround(Canvas& c, int x, int y, const ChipColours& k) {
  DrawPebbled(c, x, y, 32, k.soil, k.soilDark, k.soil, 19);
  for (int i = 0; i < 32; ++i) {
    const int depth = 6 + int(Scatter(uint32_t(i / 3), 5) % 4);
    c.FillRect(x + i, y, 1, depth, k.top);
    c.Set(x + i, y + depth, k.topDark);
  }
  c.FillRect(x, y, 32, 1, MixColour(k.top, 0xFFFFFFFFu, 0.35));
}

// Two courses of bricks with light top-left and dark bottom-right edges, so that walls and platforms show
// their outline against any background.
void DrawBlock(Canvas& c, int x, int y, const ChipColours& k) {
  c.FillRect(x, y, 32, 32, k.blockDark);
  for (int course = 0; course < 2; ++course) {
    const int by = y + course * 16, shift = course * 8;
    for (int bx = -shift; bx < 32; bx += 16) {
      const int left = x + std::max(bx, 0), right = x + std::min(bx + 15, 32);
      c.FillRect(left, by, right - left, 15, k.block);
      c.FillRect(left, by, right - left, 1, k.blockLight);
      if (bx >= 0) c.FillRect(left, by, 1, 15, k.blockLight);
    }
  }
  c.FillRect(x, y + 31, 32, 1, k.blockDark);
}

// A breakable block, the same in every world: a bevelled face of its own colour with its letters and a
// crack across it, so that it reads apart from the walls' blocks as something to strike.
void DrawBreakableBlock(Canvas& c, int x, int y, uint32_t face, const char* letters) {
  const uint32_t light = MixColour(face, 0xFFFFFFFFu, 0.5), dark = MixColour(face, 0xFF000000u, 0.5);
  c.FillRect(x, y, 32, 32, dark);
  c.FillRect(x, y, 31, 31, light);
  c.FillRect(x + 2, y + 2, 28, 28, face);
  c.DrawText(x + 16 - Canvas::TextWidth(letters) / 2, y + 5, letters, 0xFFFFFFFFu);
  for (int i = 0; i < 22; ++i) c.FillRect(x + 5 + i, y + 27 - i / 2 - (i % 4 == 1 ? 2 : 0), 1, 2, dark);
}

void DrawRock(Canvas& c, int x, int y, const ChipColours& k) {
  c.FillRect(x, y, 32, 32, k.rock);
  c.FillRect(x + 6, y + 10, 12, 1, MixColour(k.rock, 0xFF000000u, 0.3));
  c.FillRect(x + 14, y + 22, 10, 1, MixColour(k.rock, 0xFF000000u, 0.3));
}

// What hangs here and there in a world's air: a cloud, a dusty cloud, glow-worms, a torch on the wall,
// a few stars.
void DrawDecoration(Canvas& c, int x, int y, int world) {
  switch (world) {
    case 0:
    case 1: {
      const uint32_t puff = world == 0 ? 0xFFD8E0E4u : 0xFFD8A890u;
      c.FillEllipse(x + 11, y + 19, 9, 6, puff);
      c.FillEllipse(x + 18, y + 15, 9, 8, puff);
      c.FillEllipse(x + 24, y + 20, 7, 5, puff);
      break;
    }
    case 2:
      for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t h = Scatter(i, 29);
        c.FillRect(x + 4 + int(h % 24), y + 4 + int(h / 24 % 24), 2, 2, 0xFF90D070u);
      }
      break;
    case 3:
      c.FillRect(x + 14, y + 14, 4, 14, 0xFF50382Au);
      c.FillRect(x + 11, y + 12, 10, 3, 0xFF3A2A22u);
      c.FillEllipse(x + 16, y + 7, 4, 6, 0xFFE08030u);
      c.FillEllipse(x + 16, y + 8, 2, 3, 0xFFF0D060u);
      break;
    default:
      for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t h = Scatter(i, 41);
        const int sx = x + 4 + int(h % 24), sy = y + 4 + int(h / 24 % 24);
        c.Set(sx, sy, 0xFFE0E0C8u);
        c.Set(sx + 1, sy, 0xFF9090A0u);
        c.Set(sx, sy + 1, 0xFF9090A0u);
      }
      break;
  }
}

// The backgrounds show from row 544 down (the top 64 of them under the HUD), a dim sky at the top where the
// demonstration's caption must stand out; the stage's floor lies at row 928 and its gaps show the rows
// below it.
const int kFirstShownRow = 544, kFloorRow = 928;

// A row of hills or mountains across the whole width: heights between base - amplitude and base, from a
// few overlapping waves (periods that divide the width, so the picture wraps).
void DrawRidge(Canvas& c, int base, int amplitude, uint32_t argb, uint32_t seed, bool peaks) {
  const int w = int(c.Width());
  for (int x = 0; x < w; ++x) {
    double height = 0;
    for (uint32_t wave = 0; wave < 3; ++wave) {
      const double period = double(w) / double(2 + wave * 2 + Scatter(seed, wave) % 2);
      const double phase = double(Scatter(seed, wave + 7) % 1000) / 1000.0;
      double t = x / period + phase;
      t -= double(int64_t(t));
      const double shape = peaks ? 1.0 - 2.0 * std::abs(t - 0.5) : 0.5 - 0.5 * std::cos(t * 6.283185307179586);
      height += shape / double(1 + wave);
    }
    const int top = base - int(amplitude * height / (1.0 + 1.0 / 2 + 1.0 / 3));  // the waves' weights' sum
    c.FillRect(x, top, 1, int(c.Height()) - top, argb);
  }
}

// The sky: its top colour down to the row the screen shows first, then bands of 32 rows in even steps to
// the horizon's.
void DrawSky(Canvas& c, uint32_t top, uint32_t horizon, int horizonY) {
  for (int y = 0; y < int(c.Height()); ++y) {
    const int band = std::clamp(y - kFirstShownRow, 0, horizonY - kFirstShownRow) / 32 * 32;
    const double part = double(band) / double(horizonY - kFirstShownRow);
    c.FillRect(0, y, int(c.Width()), 1, MixColour(top, horizon, part));
  }
}

// Courses of bricks in the wall of a hall.
void DrawBrickWall(Canvas& c, uint32_t brick, uint32_t mortar) {
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), mortar);
  for (int y = 0; y < int(c.Height()); y += 24)
    for (int x = (y / 24) % 2 * -24; x < int(c.Width()); x += 48) c.FillRect(x + 2, y + 2, 44, 20, brick);
}


void DrawMeadow(Canvas& c) {
  DrawSky(c, 0xFF2A4468u, 0xFF94AEC6u, 900);
  c.FillEllipse(780, 720, 26, 26, 0xFFE8D890u);
  for (int k = 0; k < 4; ++k) {
    const int cx = 120 + k * 250, cy = 730 + (k % 2) * 40;
    c.FillEllipse(cx, cy, 60, 14, 0xFFB0C0D0u);
    c.FillEllipse(cx + 20, cy - 8, 34, 12, 0xFFB8C8D6u);
  }
  DrawRidge(c, 900, 150, 0xFF8A7898u, 3, false);
  DrawRidge(c, kFloorRow + 20, 110, 0xFF7A5E78u, 11, false);
}

void DrawCanyon(Canvas& c) {
  DrawSky(c, 0xFF3A2E48u, 0xFFC89878u, 900);
  c.FillEllipse(300, 840, 40, 40, 0xFFE8B070u);
  DrawRidge(c, 920, 220, 0xFF8A4A3Cu, 23, true);
  // Flat-topped mesas in front.
  for (int k = 0; k < 3; ++k) c.FillRect(80 + k * 340, 800 + (k % 2) * 40, 160, 300, 0xFF704036u);
  DrawRidge(c, kFloorRow + 30, 60, 0xFF6A3A34u, 31, false);
}

void DrawCave(Canvas& c) {
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), 0xFF3A2C30u);
  for (int k = 0; k < 16; ++k) {
    const int x = int(Scatter(uint32_t(k), 53) % 1024), length = 40 + int(Scatter(uint32_t(k), 59) % 120);
    const double w = 10 + Scatter(uint32_t(k), 61) % 16;
    c.FillPolygon({{x - w, 600}, {x + w, 600}, {double(x), 600.0 + length}}, 0xFF4A383Cu);
  }
  for (int k = 0; k < 6; ++k) c.FillRect(60 + k * 170, 700, 40, 400, 0xFF423236u);
  DrawRidge(c, kFloorRow + 10, 50, 0xFF34242Au, 67, true);
}

void DrawCastleHall(Canvas& c) {
  DrawBrickWall(c, 0xFF5A3A36u, 0xFF4A2E2Cu);
  for (int k = 0; k < 4; ++k) {
    const int x = 90 + k * 256;
    c.FillRect(x, 700, 72, 120, 0xFF283050u);
    c.FillEllipse(x + 36, 700, 36, 30, 0xFF283050u);
    c.FillRect(x + 34, 672, 4, 148, 0xFF4A2E2Cu);
    c.FillRect(x + 128, 640, 48, 150, 0xFF6A2E34u);  // a banner between the windows
    c.FillPolygon({{x + 128.0, 790.0}, {x + 176.0, 790.0}, {x + 152.0, 810.0}}, 0xFF6A2E34u);
  }
}

void DrawNightPeaks(Canvas& c) {
  DrawSky(c, 0xFF181C38u, 0xFF3A3860u, 900);
  for (uint32_t k = 0; k < 160; ++k) {
    const uint32_t h = Scatter(k, 71);
    c.Set(int(h % 1024), int(h / 1024 % 880), 0xFFC8C8B8u);
  }
  c.FillEllipse(680, 680, 20, 20, 0xFFD0D0B8u);
  DrawRidge(c, 900, 240, 0xFF4A3A5Au, 83, true);
  DrawRidge(c, kFloorRow + 20, 90, 0xFF3E2C44u, 89, true);
}
}  // namespace

Canvas ChipSheetPicture(int world, bool back) {
  const ChipColours& k = kChips[world];
  Canvas c(kChipSheetSize, kChipSheetSize);
  auto at = [](uint16_t chip) { return std::pair{int(chip % 8) * 32, int(chip / 8) * 32}; };
  if (back) {
    const auto [rx, ry] = at(kBackRock);
    DrawRock(c, rx, ry, k);
    const auto [dx, dy] = at(kBackCloud);
    DrawDecoration(c, dx, dy, world);
    return c;
  }
  const auto [gx, gy] = at(kFrontGround);
  DrawGround(c, gx, gy, k);
  const auto [ex, ey] = at(kFrontEarth);
  DrawEarth(c, ex, ey, k);
  const auto [bx, by] = at(kFrontBlock);
  DrawBlock(c, bx, by, k);
  const auto [hx, hy] = at(kFrontHpBlock);
  DrawBreakableBlock(c, hx, hy, 0xFFC83040u, "HP");
  const auto [sx, sy] = at(kFrontSpBlock);
  DrawBreakableBlock(c, sx, sy, 0xFF18A0B8u, "SP");
  return c;
}

Canvas BackgroundPicture(int world) {
  Canvas c(1024, 1024, 0xFF000000u);
  switch (world) {
    case 0: DrawMeadow(c); break;
    case 1: DrawCanyon(c); break;
    case 2: DrawCave(c); break;
    case 3: DrawCastleHall(c); break;
    default: DrawNightPeaks(c); break;
  }
  return c;
}
