// "stgsel.nbn": the stage-select screen's map, menu, markers, panels and its pause window. The window and
// counter images have the sizes the menu kit and the HUD panels cut from them.
#include <algorithm>
#include <functional>
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Icons.h"
#include "Pictures.h"
#include "Signs.h"
#include "WorldMap.h"

namespace {

// A picture in the name's tint, outlined, with a text made from the frame number centred at the given scale.
DrawFrame Caption(std::function<std::string(uint32_t)> text, int scale) {
  return [text, scale](Canvas& c, const std::string& name, uint32_t frame) {
    c.FillRect(0, 0, int(c.Width()), int(c.Height()), TintFor(name));
    c.Border(0xFFFFFFFF);
    const std::string t = text(frame);
    c.DrawText((int(c.Width()) - Canvas::TextWidth(t, scale)) / 2, (int(c.Height()) - Canvas::kGlyphHeight * scale) / 2,
               t, 0xFFFFFFFF, scale);
  };
}

std::string WorldText(uint32_t frame) { return "WORLD " + std::to_string(frame + 1); }

// A round marker: a light ring around a dark centre.
void DrawRing(Canvas& c, const std::string&, uint32_t) {
  const int r = int(c.Width()) / 2;
  c.FillEllipse(r, r, r - 1, r - 1, 0xFFFFE040);
  c.FillEllipse(r, r, r / 2, r / 2, 0xFFC02020);
}

// A stage cleared: a white tick on a green disc.
void DrawClearMark(Canvas& c, const std::string&, uint32_t) {
  c.FillEllipse(15, 15, 14, 14, 0xFF30A040u);
  c.FillPolygon({{6, 16}, {13, 22}, {24, 8}, {27, 11}, {13, 27}, {3, 19}}, 0xFFFFFFFFu);
}

// A stage's rank 0 to 3: its digit on a medal of bronze, silver or gold, on a dark disc at rank 0.
void DrawRankMedal(Canvas& c, const std::string&, uint32_t frame) {
  static const uint32_t kMetal[4] = {0xFF505860u, 0xFFC07838u, 0xFFC8D0D8u, 0xFFF0C030u};
  c.FillEllipse(15, 15, 13, 13, kMetal[frame % 4]);
  c.FillEllipse(15, 15, 10, 10, MixColour(kMetal[frame % 4], 0xFFFFFFFFu, 0.3));
  const std::string digit = std::to_string(frame % 4);
  c.DrawText(16 - Canvas::TextWidth(digit, 2) / 2, 8, digit, frame == 0 ? 0xFFFFFFFFu : 0xFF202020u, 2, 2);
  c.EdgeDrawn(0xFF101010u);
}

// A set's icon, the stage's maximum-up item of the kind: frame 0 the set all taken, frame 1 its grey
// outline (not all taken).
DrawFrame SetIcon(uint32_t kind) {
  return [kind](Canvas& c, const std::string& name, uint32_t frame) {
    (frame == 0 ? DrawFrame(DrawItemIcon) : ItemShadow(kind))(c, name, kind);
  };
}

std::vector<SpriteArt> StageSelectArt() {
  std::vector<SpriteArt> art = PauseWindowArt("SS_PAUSE_WINDOW", "SS_PAUSE");
  const std::vector<SpriteArt> rest = {
      Image("SS_TITLE", 270, 32, 1, Caption([](uint32_t) { return std::string("STAGE SELECT"); }, 3)),
      // The camera shows the lower left of the first map and the upper right of the second.
      Image("SS_BACK0", 1024, 512, 1,
            [](Canvas& c, const std::string& name, uint32_t) { DrawWorldMap(c, name, 0); }),
      Image("SS_BACK1", 1024, 512, 1,
            [](Canvas& c, const std::string& name, uint32_t) { DrawWorldMap(c, name, 1); }),
      // The stage menu's panel, plain: its rows are drawn over it.
      Image("SS_MENU_FRAME", 256, 512, 1, [](Canvas& c, const std::string& name, uint32_t) { DrawBlank(c, name); }),
      // Plates leave their right part to the rank icon drawn over them.
      Image("SS_MENU_ITEM_0", 64, 32, 40, DrawStagePlate),  // 8 plates per world
      Image("SS_MENU_ITEM_1", 256, 64, 5, DrawBossPlate),  // the boss plate of each world
      Image("SS_MENU_TITLE", 256, 32, 5, Caption(WorldText, 3)),
      Image("SS_MARK", 64, 64, 1, DrawRing),
      Image("SS_RANK_ICON", 32, 32, 4, DrawRankMedal),  // ranks 0-3
      Image("SS_WORLD_POINT", 32, 32, 1, DrawRing),
      Image("SS_WORLD_INFO", 256, 64, 5, Caption(WorldText, 4)),
      Image("SS_CLEAR", 32, 32, 1, DrawClearMark),
      Image("SS_ST_HEART", 32, 32, 1, DrawHeart),  // the lives
      Image("SS_ST_COIN", 32, 32, 1, DrawCoin),
      Image("SS_CURSOR", 16, 32, 1, DrawCursor),
      Image("SS_ITEM_ICON_HPUP_SET", 32, 32, 2, SetIcon(16)),  // all taken, not all taken
      Image("SS_ITEM_ICON_SPUP_SET", 32, 32, 2, SetIcon(17)),
      Image("SS_NUM_ITEM", 8, 16, 10, DrawDigit),
  };
  art.insert(art.end(), rest.begin(), rest.end());
  return art;
}

}  // namespace

BuiltBank BuildStageSelectBank() {
  return BuildAssetBank("stgsel.nbn", kStageSelectTable, std::size(kStageSelectTable), StageSelectArt());
}
