// The sample pictures keep clear what the game draws over them, stay apart where it sets them side by side,
// and show the stage's actors as figures that face the way the game expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AssetTables.h"
#include "Banks.h"
#include "Icons.h"
#include "Pictures.h"
#include "Scenery.h"
#include "Scenes.h"
#include "ShotPixels.h"
#include "Signs.h"
#include "StageLayout.h"

// The builder's own failure exits; here a failure is an exception that fails the test.
[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

namespace {
bool Drawn(const Canvas& c, uint32_t x, uint32_t y) { return (c.At(x, y) >> 24) != 0; }
uint32_t Rgb(const Canvas& c, uint32_t x, uint32_t y) { return c.At(x, y) & 0xFFFFFF; }
}  // namespace

// The key panel writes its count at (578, 41), 8 x 16, over the key icon centred at (570, 41): the icon's
// lower right from (24, 16) on stays clear.
TEST(SampleArt, TheKeyIconLeavesItsCountClear) {
  Canvas key(32, 32);
  DrawItemIcon(key, "GM_ITEM_ICON_SET", 6);
  int drawn = 0;
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x) {
      drawn += Drawn(key, x, y);
      if (x >= 24 && y >= 16) EXPECT_FALSE(Drawn(key, x, y)) << x << "," << y;
    }
  EXPECT_GT(drawn, 100) << "a key is drawn";
}

// The HUD's ring sets its six slots about (405, 32), and the marks found over them; each slot and each mark
// (the four arrows and the one not yet found) stays inside half the distance to its nearest neighbour, so
// that all six show whole and apart.
TEST(SampleArt, TheRingsSlotsAndMarksStayApart) {
  const double centres[6][2] = {{418, 13}, {432, 32}, {418, 50}, {393, 50}, {379, 32}, {393, 13}};
  double nearest = 1e9;
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b)
      nearest = std::min(nearest, std::hypot(centres[a][0] - centres[b][0], centres[a][1] - centres[b][1]));
  struct RingPicture {
    const char* name;
    uint32_t frame;
    void (*draw)(Canvas&, const std::string&, uint32_t);
  };
  const RingPicture pictures[] = {{"GM_DANCE_WINDOW_PARTS", 0, DrawMarkSlot}, {"GM_ITEM_ICON_SET", 8, DrawItemIcon},
                                  {"GM_ITEM_ICON_SET", 9, DrawItemIcon},      {"GM_ITEM_ICON_SET", 10, DrawItemIcon},
                                  {"GM_ITEM_ICON_SET", 11, DrawItemIcon},     {"GM_ITEM_ICON_SET", 18, DrawItemIcon}};
  for (const RingPicture& picture : pictures) {
    Canvas c(32, 32);
    picture.draw(c, picture.name, picture.frame);
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x)
        if (Drawn(c, x, y))
          EXPECT_LT(std::hypot(x + 0.5 - 16, y + 0.5 - 16), nearest / 2)
              << picture.name << " " << picture.frame << ": " << x << "," << y;
    EXPECT_TRUE(Drawn(c, 16, 16)) << picture.name << " " << picture.frame << " shows in its middle";
  }
}

namespace {
// The builder's art of a name in the common bank.
SpriteArt CommArtOf(const std::string& name) {
  for (SpriteArt& art : CommArt())
    if (art.name == name) return art;
  throw std::runtime_error(name + ": no such art");
}

// The first and last screen column that shows the frame's drawn source columns (only its white ones when
// whiteOnly), the sprite set at a whole pixel and scaled across as the game's screen sprites are drawn:
// sampled by point with pixel centres on the picture's texel centres, so that screen column k shows the
// source column under its centre, (k + 1/2) / scale (one source column a screen column at scale 1).
std::pair<int, int> ShownColumns(const Canvas& c, bool whiteOnly, double scale) {
  std::vector<bool> drawn(c.Width(), false);
  for (uint32_t y = 0; y < c.Height(); ++y)
    for (uint32_t x = 0; x < c.Width(); ++x)
      if (whiteOnly ? c.At(x, y) == 0xFFFFFFFFu : Drawn(c, x, y)) drawn[x] = true;
  const int columns = int(std::ceil(c.Width() * scale));
  int first = columns, end = -1;
  for (int k = 0; k < columns; ++k)
    if (drawn[size_t(std::min(int((k + 0.5) / scale), int(c.Width()) - 1))]) first = std::min(first, k), end = k;
  return {first, end};
}
}  // namespace

// Digits drawn over the HUD's light gauges and over the stage: every white dot lies inside a dark edge (the
// HUD's font on its plate), for every digit and the separator.
TEST(SampleArt, EdgedDigitsAreWhiteInsideADarkEdge) {
  for (const char* name : {"COMM_NUM_00", "COMM_EFF_NUM"}) {
    const SpriteArt art = CommArtOf(name);
    for (uint32_t frame = 0; frame < art.frames; ++frame) {
      Canvas digit(art.width, art.height);
      art.draw(digit, name, frame);
      int white = 0;
      for (int y = 0; y < int(art.height); ++y)
        for (int x = 0; x < int(art.width); ++x) {
          if (digit.At(uint32_t(x), uint32_t(y)) != 0xFFFFFFFFu) continue;
          ++white;
          for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            ASSERT_TRUE(nx >= 0 && ny >= 0 && nx < int(art.width) && ny < int(art.height)) << name << " " << frame;
            EXPECT_TRUE(Drawn(digit, uint32_t(nx), uint32_t(ny))) << name << " " << frame << ": " << nx << "," << ny;
          }
        }
      EXPECT_GT(white, 8) << name << " " << frame;
    }
  }
}

// The edged digits as the game sets them side by side on the 640 x 480 screen, each sprite at a whole pixel:
// the HUD's lives, HP and SP 8 pixels apart (their rows of the number-font table), the experience counter's
// cells 5 apart at 0.6 times the width (A_GmSP_ExpCountNumParts), a damage number's digits 12 apart
// (A_Effect_Num). Between any two neighbours a whole screen column stays clear of both, so that "1000" never
// reads as "1033": of both digits' dark edges for a damage number, of their white strokes for the HUD's font,
// whose plates join into one band behind a number. A column is clear of a digit when the source column it
// shows, as the sprite is sampled, holds none of it.
TEST(SampleArt, EdgedDigitsStandApartAsTheGameSetsThem) {
  struct Layout {
    std::string name;
    double scale;  // across
    int advance;   // screen pixels
  };
  std::vector<Layout> layouts = {{"COMM_NUM_00", 0.6, 5}, {"COMM_EFF_NUM", 1.0, 12}};
  for (const NumFontDesc& font : kNumFontTable)
    if (font.name == "COMM_NUM_00") layouts.push_back({font.name, font.scaleX, font.advance});
  ASSERT_EQ(layouts.size(), 5u) << "lives, HP and SP";
  for (const Layout& layout : layouts) {
    const SpriteArt art = CommArtOf(layout.name);
    std::vector<std::pair<int, int>> columns;
    for (uint32_t frame = 0; frame < art.frames; ++frame) {
      Canvas digit(art.width, art.height);
      art.draw(digit, layout.name, frame);
      columns.push_back(ShownColumns(digit, layout.name == "COMM_NUM_00", layout.scale));
    }
    std::string touching;
    for (uint32_t left = 0; left < art.frames; ++left)
      for (uint32_t right = 0; right < art.frames && touching.empty(); ++right) {
        // The left digit shows up to its last column, the right one from advance + its first on.
        if (columns[left].second + 1 >= layout.advance + columns[right].first)
          touching = std::to_string(left) + " then " + std::to_string(right);
      }
    EXPECT_EQ(touching, "") << layout.name << " at " << layout.advance << " px, scale " << layout.scale;
  }
}

namespace {
// The actors and animated effects of the stage: the common bank's animated names and the bosses'.
std::vector<SpriteArt> StageActors() {
  std::vector<SpriteArt> actors;
  for (std::vector<SpriteArt> bank : {CommArt(), BossArt()})
    for (SpriteArt& art : bank)
      if (!art.animations.empty()) actors.push_back(std::move(art));
  return actors;
}

// The mean column of the pixels that pass.
template <typename Pass>
double MeanColumn(const Canvas& c, Pass pass, int* count) {
  double sum = 0;
  *count = 0;
  for (uint32_t y = 0; y < c.Height(); ++y)
    for (uint32_t x = 0; x < c.Width(); ++x)
      if (pass(c.At(x, y))) sum += x, ++*count;
  return *count > 0 ? sum / *count : 0;
}
}  // namespace

// Every actor a player meets on a stage is drawn as what it is, none the labelled box with its asset name.
TEST(SampleArt, TheStagesActorsAreDrawnNotLabelled) {
  for (const SpriteArt& art : StageActors()) EXPECT_TRUE(art.draw) << art.name;
}

// The pictures of the scenes between stages are painted scenes, none a word or a name on a plain ground (a
// couple of colours): the full-screen backdrops at their size, the gallery's pictures at their smallest
// thumbnail's.
TEST(SampleArt, TheScenesBetweenStagesArePaintedNotLabelled) {
  struct ScenePicture {
    std::string name;
    uint32_t width, height;
    DrawFrame draw;
  };
  std::vector<ScenePicture> pictures = {
      {"TI_BACK", 640, 480, DrawTitleScene},         {"GS_BACK", 640, 480, DrawGameStartScene},
      {"GO_BACK", 640, 480, DrawGameOverScene},      {"E_BACK0", 640, 480, DrawEndingScene},
      {"TEV_BACK", 640, 480, DrawTalkScene},         {"GAL_BACK", 640, 480, DrawGalleryWall}};
  for (uint32_t i = 0; i < 12; ++i)
    pictures.push_back({"GAL_ITEM_SET " + std::to_string(i), 96, 80,
                        [i](Canvas& c, const std::string&, uint32_t) { DrawGalleryPicture(c, i); }});
  for (const ScenePicture& picture : pictures) {
    Canvas c(picture.width, picture.height);
    picture.draw(c, picture.name, 0);
    std::set<uint32_t> colours(c.Pixels().begin(), c.Pixels().end());
    EXPECT_GE(colours.size(), 6u) << picture.name;
  }
}

// The stage menu lays each stage's rank medal (32 x 32 about (78, 53) from the menu's corner) over its name
// plate (from (24, 36)), and the boss row's clear mark (about (139, 293)) over the boss plate (from
// (24, 276)): no letter or digit of a plate (its white, inside its white outline) lies under them, and every
// plate writes some left of them.
TEST(SampleArt, TheStageMenusPlatesKeepTheirNamesClearOfTheMarksOverThem) {
  struct Plate {
    const char* name;
    uint32_t width, height, frames;
    void (*draw)(Canvas&, const std::string&, uint32_t);
    int markLeft;  // the mark's left edge on the plate; it covers 32 x 32 from there and from row 1
  };
  for (const Plate& plate : {Plate{"SS_MENU_ITEM_0", 64, 32, 40, DrawStagePlate, 78 - 16 - 24},
                             Plate{"SS_MENU_ITEM_1", 256, 64, 5, DrawBossPlate, 139 - 16 - 24}}) {
    for (uint32_t frame = 0; frame < plate.frames; ++frame) {
      Canvas c(plate.width, plate.height);
      plate.draw(c, plate.name, frame);
      int left = 0;
      for (uint32_t y = 1; y + 1 < plate.height; ++y)
        for (uint32_t x = 1; x + 1 < plate.width; ++x) {
          if (Rgb(c, x, y) != 0xFFFFFF) continue;
          const bool under = int(x) >= plate.markLeft && int(x) < plate.markLeft + 32 && y < 33;
          EXPECT_FALSE(under) << plate.name << " " << frame << ": " << x << "," << y;
          left += int(x) < plate.markLeft;
        }
      EXPECT_GT(left, 40) << plate.name << " " << frame;
    }
  }
}

// The game mirrors a figure to face left, so every picture faces right: the whites of its eyes (pure white,
// drawn nowhere else on a figure) lie right of the middle of all it draws, in every cell that shows them.
TEST(SampleArt, EveryFigureLooksRightInEveryCell) {
  int looked = 0;
  for (const SpriteArt& art : StageActors()) {
    const std::vector<Canvas> frames = DrawFrames(art);
    for (size_t f = 0; f < frames.size(); ++f) {
      int eyes = 0, drawn = 0;
      const double eyeX = MeanColumn(frames[f], [](uint32_t p) { return p == 0xFFFFFFFFu; }, &eyes);
      const double bodyX = MeanColumn(frames[f], [](uint32_t p) { return (p >> 24) != 0; }, &drawn);
      if (eyes == 0) continue;
      ++looked;
      EXPECT_GT(eyeX, bodyX) << art.name << " cell " << f;
    }
  }
  EXPECT_GT(looked, 100) << "the figures show their eyes";
}

// The sword is drawn over the player's body: its picture's bottom-left origin (97, 8) and the body's (32, 0)
// put the body's pixel (x, y) at the sword picture's (x + 65, y - 8). At rest the hand holds it (its grip
// lies on the body's skin-coloured pixels); in the swing's last cell the blade is in front of the face.
TEST(SampleArt, TheSwordIsHeldByTheBodysHandAndSwingsToTheFront) {
  std::vector<SpriteArt> comm = CommArt();
  auto find = [&](const char* name) {
    const auto art = std::find_if(comm.begin(), comm.end(), [&](const SpriteArt& a) { return a.name == name; });
    if (art == comm.end()) Fail(std::string("no art for ") + name);
    return *art;
  };
  const std::vector<Canvas> body = DrawFrames(find("COMM_MC_PLAYER_VESKO"));
  const std::vector<Canvas> sword = DrawFrames(find("COMM_MC_PC_VS"));
  const Canvas& standing = body.at(4);  // the stand animation's first cell, after the run's four
  const uint32_t kSkin = 0xFFF2C8A0u, kBlade = 0xFFE8EEF6u;
  auto onBody = [&](const Canvas& overlay) {
    int held = 0, ahead = 0;
    for (uint32_t y = 0; y < overlay.Height(); ++y)
      for (uint32_t x = 0; x < overlay.Width(); ++x) {
        if (!Drawn(overlay, x, y)) continue;
        const int bx = int(x) - 65, by = int(y) + 8;
        ahead += bx >= 48 && overlay.At(x, y) == kBlade;
        held += bx >= 0 && by < 64 && standing.At(uint32_t(bx), uint32_t(by)) == kSkin;
      }
    return std::pair{held, ahead};
  };
  for (size_t rest : {0, 1}) EXPECT_GT(onBody(sword.at(rest)).first, 4) << "rest cell " << rest;
  EXPECT_GT(onBody(sword.back()).second, 20) << "the swing's end";
}

// The screen tests find a stage's floor by its colours: in every world the earth chip is earth-coloured
// throughout, the ground chip's lowest row is not (there the ground's top is found), the backgrounds below
// the floor's top (row 928, what its gaps show) are gap-coloured across, and no chip or background shows the
// player's tunic, by which the player is found.
TEST(SampleArt, EveryWorldsFloorAndGapsShowByTheirColours) {
  for (int world = 0; world < kSceneryWorlds; ++world) {
    SCOPED_TRACE("world " + std::to_string(world));
    const Canvas front = ChipSheetPicture(world, false), back = ChipSheetPicture(world, true);
    const Canvas background = BackgroundPicture(world);
    auto chip = [](uint16_t v) { return std::pair{uint32_t(v % 8) * 32, uint32_t(v / 8) * 32}; };
    const auto [ex, ey] = chip(kFrontEarth);
    const auto [gx, gy] = chip(kFrontGround);
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x) {
        EXPECT_TRUE(Drawn(front, ex + x, ey + y) && IsEarthColour(Rgb(front, ex + x, ey + y))) << x << "," << y;
        if (y == 31) EXPECT_FALSE(IsEarthColour(Rgb(front, gx + x, gy + y))) << "ground " << x;
      }
    for (uint32_t y = 928; y < 1024; ++y)
      for (uint32_t x = 0; x < 1024; ++x) ASSERT_TRUE(IsGapColour(Rgb(background, x, y))) << x << "," << y;
    for (const Canvas* c : {&front, &back, &background})
      for (uint32_t y = 0; y < c->Height(); ++y)
        for (uint32_t x = 0; x < c->Width(); ++x)
          ASSERT_FALSE(Drawn(*c, x, y) && NearColour(Rgb(*c, x, y), kPlayerTunic)) << x << "," << y;
  }
}
