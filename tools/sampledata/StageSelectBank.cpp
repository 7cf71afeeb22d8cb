// "stgsel.nbn": the stage-select screen's map, menu, markers, panels and its pause window. The window and
// counter images have the sizes the menu kit and the HUD panels cut from them.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"

namespace {

std::vector<SpriteArt> StageSelectArt() {
  return {
      Image("SS_TITLE", 270, 32),
      Image("SS_BACK0", 640, 480, 1, DrawTitle),
      Image("SS_BACK1", 640, 480, 1, DrawTitle),
      Image("SS_MENU_FRAME", 256, 512),
      Image("SS_MENU_ITEM_0", 64, 32, 40),  // 8 plates per world
      Image("SS_MENU_ITEM_1", 256, 64, 5),  // the boss plate of each world
      Image("SS_MENU_TITLE", 256, 32, 5),
      Image("SS_MARK", 64, 64),
      Image("SS_RANK_ICON", 32, 32, 4),  // ranks 0-3
      Image("SS_WORLD_POINT", 32, 32),
      Image("SS_WORLD_INFO", 256, 64, 5),
      Image("SS_CLEAR", 32, 32),
      Image("SS_ST_HEART", 32, 32),
      Image("SS_ST_COIN", 32, 32),
      Image("SS_CURSOR", 16, 32, 1, DrawCursor),
      Image("SS_PAUSE_WINDOW", 256, 128),
      Image("SS_PAUSE_HELP_FRIENDS_WIN", 160, 24),
      Image("SS_PAUSE_SP_MIRETH_WIN", 256, 24),
      Image("SS_PAUSE_ABILITY_HOVERING", 256, 24),
      Image("SS_PAUSE_ABILITY_DASH", 256, 24),
      Image("SS_PAUSE_ABILITY_SEJUMP", 256, 24),
      Image("SS_ITEM_ICON_HPUP_SET", 32, 32, 2),  // all taken, not all taken
      Image("SS_ITEM_ICON_SPUP_SET", 32, 32, 2),
      Image("SS_NUM_ITEM", 8, 16, 10, DrawDigit),
  };
}

}  // namespace

BuiltBank BuildStageSelectBank() {
  return BuildAssetBank("stgsel.nbn", kStageSelectTable, std::size(kStageSelectTable), StageSelectArt());
}
