#include "Scenes.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Banks.h"
#include "Figures.h"
#include "GameCommon.h"
#include "Pictures.h"
#include "Scenery.h"
#include "StageLayout.h"

namespace {
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kInk = 0xFF101018u;
const uint32_t kMeadow = 0xFF4E9444u, kFarMeadow = 0xFF3F7A3Au;
using Points = std::vector<std::pair<double, double>>;

// One cell of an animated figure of a bank's art.
Canvas Cell(const std::vector<SpriteArt>& bank, const std::string& name, uint32_t cell) {
  for (const SpriteArt& art : bank) {
    if (art.name != name) continue;
    Canvas c(art.width, art.height);
    (art.draw ? art.draw : DrawPlaceholder)(c, art.name, cell);
    return c;
  }
  Fail("no art for " + name);
}

// The picture cut to the box around what it draws (a boss's body fills only the top of its cell).
Canvas Trimmed(const Canvas& c) {
  int x0 = int(c.Width()), y0 = int(c.Height()), x1 = -1, y1 = -1;
  for (uint32_t y = 0; y < c.Height(); ++y)
    for (uint32_t x = 0; x < c.Width(); ++x)
      if ((c.At(x, y) >> 24) != 0)
        x0 = std::min(x0, int(x)), y0 = std::min(y0, int(y)), x1 = std::max(x1, int(x)), y1 = std::max(y1, int(y));
  if (x1 < 0) return c;
  Canvas cut(uint32_t(x1 - x0 + 1), uint32_t(y1 - y0 + 1));
  cut.Over(c, -x0, -y0);
  return cut;
}

// The player's cells of the poses the scenes show (runs of its animations: run, stand, in the air, hurt,
// the clear dance's arms up).
enum PlayerCell : uint32_t { kRunCell = 1, kStandCell = 4, kJumpCell = 8, kHurtCell = 12, kCheerCell = 22 };

// The player in a pose with its sword at rest over it, as the stage draws the two.
Canvas Player(uint32_t cell) {
  const std::vector<SpriteArt> comm = CommArt();
  Canvas body = Cell(comm, "COMM_MC_PLAYER_VESKO", cell);
  body.Over(Cell(comm, "COMM_MC_PC_VS", 0), -65, 8);
  return body;
}

Canvas Companion() { return Cell(CommArt(), "COMM_MC_PC_OPT_KIRRA", 0); }

Canvas Friend(int32_t id) {
  std::string name;
  MakeFriendImageName(&name, id, true);
  Canvas c(64, 64);
  DrawFriendBody(c, name, 0);
  return c;
}

// A figure enlarged by factor, its left edge at x and its feet (its picture's bottom row) on floorY.
void Stand(Canvas& c, const Canvas& figure, int factor, int x, int floorY) {
  c.Over(figure.Enlarged(factor), x, floorY - int(figure.Height()) * factor);
}

// Rows y0 to y1 shaded from top to bottom.
void Gradient(Canvas& c, int y0, int y1, uint32_t top, uint32_t bottom) {
  for (int y = y0; y < y1; ++y) c.FillRect(0, y, int(c.Width()), 1, MixColour(top, bottom, double(y - y0) / (y1 - y0)));
}

// A line of hills: a filled band under a curve of overlapping round tops.
void Hills(Canvas& c, int baseY, int height, int width, int phase, uint32_t argb) {
  for (int x = -width + phase % width; x < int(c.Width()) + width; x += width)
    c.FillEllipse(x + width / 2, baseY, width * 3 / 4, height, argb);
  c.FillRect(0, baseY, int(c.Width()), int(c.Height()) - baseY, argb);
}

// A range of peaks along baseY, snow on those that rise above snowY.
void Peaks(Canvas& c, const Points& tops, int baseY, int snowY, uint32_t rock) {
  Points outline = {{0, double(baseY)}};
  outline.insert(outline.end(), tops.begin(), tops.end());
  outline.emplace_back(double(c.Width()), double(baseY));
  c.FillPolygon(outline, rock);
  for (const auto& [x, y] : tops) {
    if (y >= snowY) continue;
    const double depth = snowY - y;
    c.FillPolygon({{x, y}, {x + depth * 0.8, double(snowY)}, {x + depth * 0.3, snowY - 6.0}, {x, snowY + 4.0},
                   {x - depth * 0.3, snowY - 6.0}, {x - depth * 0.8, double(snowY)}},
                  0xFFF0F4F8u);
  }
}

// A castle's dark outline: towers with battlements either side of a keep.
void Castle(Canvas& c, int x, int baseY, int unit, uint32_t argb) {
  c.FillRect(x, baseY - 6 * unit, 8 * unit, 6 * unit, argb);
  c.FillRect(x - 2 * unit, baseY - 9 * unit, 3 * unit, 9 * unit, argb);
  c.FillRect(x + 7 * unit, baseY - 9 * unit, 3 * unit, 9 * unit, argb);
  c.FillRect(x + 3 * unit, baseY - 11 * unit, 2 * unit, 5 * unit, argb);
  c.FillPolygon({{x + 2.5 * unit, double(baseY - 11 * unit)}, {x + 4.0 * unit, double(baseY - 14 * unit)},
                 {x + 5.5 * unit, double(baseY - 11 * unit)}},
                argb);
  for (int k = 0; k < 2; ++k) {
    const int tx = k == 0 ? x - 2 * unit : x + 7 * unit;
    c.FillRect(tx, baseY - 10 * unit, unit, unit, argb);
    c.FillRect(tx + 2 * unit, baseY - 10 * unit, unit, unit, argb);
  }
}

// The world's ground along the bottom: a row of its ground chips on floorY, earth chips under it.
void Ground(Canvas& c, int world, int floorY) {
  const Canvas sheet = ChipSheetPicture(world, false);
  auto chip = [&sheet](uint16_t number) {
    Canvas tile(32, 32);
    tile.Over(sheet, -32 * (number % 8), -32 * (number / 8));
    return tile;
  };
  const Canvas ground = chip(kFrontGround), earth = chip(kFrontEarth);
  for (int y = floorY; y < int(c.Height()); y += 32)
    for (int x = 0; x < int(c.Width()); x += 32) c.Over(y == floorY ? ground : earth, x, y);
}

// The world's stage background, its floor at floorY (the backgrounds' floor lies at their row 872).
void StageBackground(Canvas& c, int world, int floorY) { c.Over(BackgroundPicture(world), 0, floorY - 872); }

// Words in a colour with a dark edge (three pixels wide, so they read over any part of a scene), centred on
// centreX with their top at top.
void Lettering(Canvas& c, int centreX, int top, const std::string& text, uint32_t argb, int scale) {
  Canvas words(uint32_t(Canvas::TextWidth(text, scale) + 8), uint32_t(Canvas::kGlyphHeight * scale + 8));
  words.DrawText(4, 4, text, argb, scale);
  for (int k = 0; k < 3; ++k) words.EdgeDrawn(kInk);
  c.Over(words, centreX - int(words.Width()) / 2, top - 4);
}

// A speech bubble from (x, y), w x h, its tail pointing down to (tipX, tipY), with lines of text.
void Bubble(Canvas& c, int x, int y, int w, int h, int tipX, int tipY, const std::vector<std::string>& lines) {
  Canvas b(c.Width(), c.Height());
  const int r = 14;
  b.FillRect(x + r, y, w - 2 * r, h, kWhite);
  b.FillRect(x, y + r, w, h - 2 * r, kWhite);
  for (const int cx : {x + r, x + w - r - 1})
    for (const int cy : {y + r, y + h - r - 1}) b.FillEllipse(cx, cy, r, r, kWhite);
  const double base = x + w / 2.0 + (tipX - (x + w / 2.0)) / 2;
  b.FillPolygon({{base - 14, double(y + h - 2)}, {base + 14, double(y + h - 2)}, {double(tipX), double(tipY)}}, kWhite);
  b.EdgeDrawn(kInk);
  b.EdgeDrawn(kInk);
  int lineY = y + (h - int(lines.size()) * 28 + 7) / 2;
  for (const std::string& line : lines) {
    b.DrawText(x + (w - Canvas::TextWidth(line, 3)) / 2, lineY, line, kInk, 3);
    lineY += 28;
  }
  c.Over(b, 0, 0);
}

// A sword stuck in the ground at (x, groundY), its hilt up.
void PlantedSword(Canvas& c, int x, int groundY) {
  c.FillPolygon({{x - 7.0, groundY - 150.0}, {x + 7.0, groundY - 150.0}, {x + 7.0, groundY + 4.0},
                 {x - 7.0, groundY + 4.0}},
                0xFFC8D0DCu);
  c.FillRect(x - 1, groundY - 150, 3, 154, 0xFFF4F8FFu);
  c.FillRect(x - 30, groundY - 162, 60, 12, 0xFFC09030u);
  c.FillRect(x - 6, groundY - 200, 12, 40, 0xFF604028u);
  c.FillEllipse(x, groundY - 204, 10, 10, 0xFFC09030u);
  // The player's red scarf hung over the guard.
  c.FillPolygon({{x - 28.0, groundY - 156.0}, {x + 20.0, groundY - 158.0}, {x + 34.0, groundY - 110.0},
                 {x + 22.0, groundY - 70.0}, {x + 12.0, groundY - 112.0}},
                0xFFB02830u);
}
}  // namespace

Canvas StandingPlayer() { return Player(kStandCell); }

Canvas BossFigure(int world) {
  static const char* const kBosses[5] = {"GM_BOSS_TOVEL", "GM_BOSS_PEMSAWING", "GM_BOSS_LURRA_00", "GM_BOSS_ZELKO",
                                         "GM_BOSS_ARDUN"};
  return Trimmed(Cell(BossArt(), kBosses[world % 5], 0));
}

void DrawTitleScene(Canvas& c, const std::string& name, uint32_t) {
  // The sky keeps the title's tint over its top rows, then warms towards the horizon.
  c.FillRect(0, 0, 640, 120, TintFor(name));
  Gradient(c, 120, 330, TintFor(name), 0xFFE8D0A0u);
  Peaks(c, {{40, 250}, {150, 200}, {250, 262}, {360, 214}, {470, 176}, {590, 232}}, 340, 236, 0xFF50648Au);
  Castle(c, 452, 192, 5, 0xFF2C2848u);
  Hills(c, 340, 30, 220, 60, kFarMeadow);
  // One even meadow in front, rising to the right, where the menu leaves it free, with a few flowers; the
  // player stands on it with its companion beside it.
  c.FillEllipse(560, 560, 460, 290, kMeadow);
  c.FillRect(0, 400, 640, 80, kMeadow);
  for (const auto& [x, y] : {std::pair{270, 430}, {330, 452}, {396, 424}, {250, 466}, {470, 462}, {540, 440}})
    for (int k = 0; k < 4; ++k) c.FillRect(x + (k % 2) * 4 - 2, y + (k / 2) * 4 - 2, 3, 3, 0xFFF8F0A0u);
  Stand(c, StandingPlayer(), 3, 432, 404);
  c.Over(Companion().Enlarged(2), 368, 224);
  Lettering(c, 320, 56, "KORVAMO", kWhite, 10);
}

void DrawGameStartScene(Canvas& c, const std::string&, uint32_t) {
  // Dawn over the first world: the player sets out to the right, where the way to the first stage leads.
  Gradient(c, 0, 340, 0xFF283870u, 0xFFF0A868u);
  c.FillEllipse(420, 262, 48, 48, 0xFFFFE0A0u);
  Peaks(c, {{80, 280}, {200, 246}, {330, 290}, {560, 260}}, 350, 258, 0xFF705C80u);
  Hills(c, 370, 30, 240, 100, kFarMeadow);
  Hills(c, 396, 20, 180, 40, kMeadow);
  Ground(c, 0, 416);
  // The signpost: a post and a board that points right with the first world's name on it.
  c.FillRect(516, 300, 12, 118, 0xFF6A4424u);
  c.FillPolygon({{450, 292}, {580, 292}, {606, 314}, {580, 336}, {450, 336}}, 0xFFB07C44u);
  c.DrawText(464, 307, "WORLD 1", kWhite, 2);
  Stand(c, Player(kRunCell), 3, 170, 418);
  c.Over(Companion().Enlarged(2), 90, 236);
  Lettering(c, 320, 64, "GAME START", kWhite, 7);
}

void DrawGameOverScene(Canvas& c, const std::string&, uint32_t) {
  // Night after the fall: the player's sword left standing on a dark hill under the moon, in the rain.
  Gradient(c, 0, 380, 0xFF06060Cu, 0xFF2C2640u);
  c.FillEllipse(540, 76, 30, 30, 0xFFE8E8D0u);
  c.FillEllipse(552, 68, 26, 26, MixColour(0xFF06060Cu, 0xFF2C2640u, 68.0 / 380));
  Peaks(c, {{60, 300}, {210, 262}, {380, 310}, {600, 280}}, 380, 0, 0xFF1C1A2Cu);
  Hills(c, 400, 40, 300, 150, 0xFF161C18u);
  PlantedSword(c, 320, 408);
  for (int k = 0; k < 90; ++k) {
    const int x = (k * 263) % 660 - 10, y = (k * 131) % 460;
    for (int j = 0; j < 14; ++j) c.Set(x - j / 3, y + j, 0x60A0B0D0u);
  }
  Lettering(c, 320, 120, "GAME OVER", 0xFFE03030u, 9);
}

void DrawEndingScene(Canvas& c, const std::string&, uint32_t) {
  // Sunset over the meadow: the player cheers among the rescued friends, the companion overhead.
  Gradient(c, 0, 340, 0xFF3A2458u, 0xFFF09058u);
  c.FillEllipse(320, 340, 70, 70, 0xFFFFD070u);
  Peaks(c, {{60, 270}, {170, 236}, {300, 300}, {470, 250}, {600, 276}}, 350, 250, 0xFF6A4C70u);
  Castle(c, 120, 252, 4, 0xFF3A2A48u);
  Hills(c, 372, 28, 220, 30, 0xFF3C6A38u);
  Ground(c, 0, 416);
  Stand(c, Player(kCheerCell), 3, 224, 418);
  for (int32_t id = 0; id < 4; ++id) {
    const Canvas pal = Friend(id);
    const bool left = id < 2;
    Stand(c, left ? pal : pal.Mirrored(), 2, left ? 40 + 92 * id : 472 + 92 * (id - 2), 418);
  }
  c.Over(Companion().Enlarged(2), 420, 150);
  Lettering(c, 320, 60, "THE END", 0xFFFFF0D0u, 8);
}

void DrawTalkScene(Canvas& c, const std::string&, uint32_t) {
  // On the first world's meadow the player meets a friend it rescued; each says its line.
  StageBackground(c, 0, 416);
  Ground(c, 0, 416);
  Stand(c, StandingPlayer(), 3, 90, 418);
  Stand(c, Friend(0).Mirrored(), 3, 380, 418);
  Bubble(c, 300, 70, 310, 100, 470, 236, {"THANK YOU FOR", "SAVING ME!"});
  Bubble(c, 40, 100, 240, 72, 180, 236, {"LET'S GO ON!"});
}

void DrawGalleryWall(Canvas& c, const std::string&, uint32_t) {
  // Striped wallpaper over a wooden skirting, a plaque with the room's name, and an empty frame at each
  // place the scene shows a picture in: the twelve thumbnails (96 x 80 from (110, 60), 108 and 90 apart)
  // and the large one (160 x 120 at (50, 350)).
  for (int x = 0; x < 640; x += 32) {
    c.FillRect(x, 0, 16, 480, 0xFF5A2430u);
    c.FillRect(x + 16, 0, 16, 480, 0xFF622A36u);
  }
  c.FillRect(0, 440, 640, 40, 0xFF6A4424u);
  c.FillRect(0, 436, 640, 4, 0xFFC09030u);
  c.FillRect(230, 8, 180, 44, 0xFFC09030u);
  c.FillRect(234, 12, 172, 36, 0xFF3A2418u);
  c.DrawText(320 - Canvas::TextWidth("GALLERY", 3) / 2, 20, "GALLERY", 0xFFF0D890u, 3);
  auto frame = [&c](int x, int y, int w, int h) {
    c.FillRect(x - 5, y - 5, w + 10, h + 10, 0xFFC09030u);
    c.FillRect(x - 2, y - 2, w + 4, h + 4, 0xFF2A1A14u);
    c.FillRect(x, y, w, h, 0xFF3C2A30u);
  };
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 4; ++col) frame(110 + 108 * col, 60 + 90 * r, 96, 80);
  frame(50, 350, 160, 120);
}

namespace {
// The scene of a gallery picture at 640 x 480, without its frame.
Canvas GalleryScene(uint32_t picture) {
  Canvas c(640, 480, 0xFF000000u);
  const int world = int(picture % 5);
  if (picture < 5) {
    // A world and the player in a pose of its stages, at the left where the world shows beside it.
    static const uint32_t kPoses[5] = {kRunCell, kJumpCell, kStandCell, kHurtCell, kCheerCell};
    StageBackground(c, world, 384);
    Ground(c, world, 384);
    Stand(c, Player(kPoses[picture]), 4, 24, picture == 1 ? 300 : 386);
  } else if (picture < 10) {
    // A world's boss on its stage.
    StageBackground(c, world, 384);
    Ground(c, world, 384);
    const Canvas boss = BossFigure(world);
    const int factor = std::max(1, std::min(440 / int(boss.Width()), 330 / int(boss.Height())));
    Stand(c, boss, factor, 320 - int(boss.Width()) * factor / 2, 386);
  } else if (picture == 10) {
    // The companion over the clouds.
    Gradient(c, 0, 480, 0xFF3068C0u, 0xFFB8D8F0u);
    for (int k = 0; k < 6; ++k) c.FillEllipse(60 + 110 * k, 400 + (k % 2) * 30, 90, 40, 0xFFF4F8FFu);
    c.Over(Companion().Enlarged(5), 160, 80);
  } else {
    // The friends together on the meadow.
    StageBackground(c, 0, 384);
    Ground(c, 0, 384);
    for (int32_t id = 0; id < 4; ++id) Stand(c, Friend(id), 3, 20 + 150 * id, 386);
  }
  return c;
}

std::string PictureName(uint32_t picture) { return "GALLERY PICTURE " + std::to_string(picture); }
}  // namespace

void DrawGalleryPicture(Canvas& c, uint32_t picture) {
  // Each size is reduced from one drawing of the scene.
  static std::map<uint32_t, Canvas> scenes;
  auto found = scenes.find(picture);
  if (found == scenes.end()) found = scenes.emplace(picture, GalleryScene(picture)).first;
  const int w = int(c.Width()), h = int(c.Height()), frame = std::max(6, w / 20);
  c.FillRect(0, 0, w, h, TintFor(PictureName(picture)));
  c.FillRect(frame - 1, frame - 1, w - 2 * frame + 2, h - 2 * frame + 2, 0xFFF0E8D0u);
  c.Over(found->second.Reduced(uint32_t(w - 2 * frame), uint32_t(h - 2 * frame)), frame, frame);
}
