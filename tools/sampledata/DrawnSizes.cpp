#include "DrawnSizes.h"

#include <string>

#include "AssetTables.h"
#include "Banks.h"

namespace {
// The least picture: width x height (0: no fixed size) and frame count.
struct DrawnSize {
  std::string name;
  uint32_t width, height, frames;
};

// The rectangles the game's code draws with. The number fonts come from the module's own font table; the
// others are stated where the code that draws them lives, and restated here.
std::vector<DrawnSize> DrawnSizes() {
  std::vector<DrawnSize> sizes = {
      // The words of the stage: READY, TIME UP and the miss word from 512 x 64; the clear word's five
      // letters and the glow behind them from cells 0-4 of 128 x 128 (A_EffectASQ_Words).
      {"GM_WORD_EFF_READY", 512, 64, 1},
      {"GM_WORD_EFF_TIMEUP", 512, 64, 1},
      {"GM_WORD_EFF_SAYITNOTSO", 512, 64, 1},
      {"GM_WORD_EFF_GANTRO_1", 128, 128, 5},
      {"GM_WORD_EFF_GANTRO_2", 128, 128, 5},
      // The skill cut-in: one 128 x 128 backdrop frame per skill kind, nine frames of artwork
      // (A_EffectASQ_UseSkillCtrl).
      {"GM_USE_SKILL_BG_SET", 128, 128, 4},
      {"COMM_EFF_USE_SKILL_SET", 0, 0, 9},
      // The dance panel: its 512 x 256 window, 32 x 32 slots and mark icons, the marks being cells 8-11
      // of the item icons, whose cells 0-17 are the item kinds (A_DancePartsCtrl, A_DanceParts).
      {"GM_DANCE_WINDOW", 512, 256, 1},
      {"GM_DANCE_WINDOW_PARTS", 32, 32, 1},
      {"GM_ITEM_ICON_SET", 32, 32, 18},
      // The pause window (layout row 2) and its quit confirmation (row 3), the cursor's halves, the
      // rescued-friends box and the pages of the specials and abilities (A_Window_YesNoMenu,
      // A_Menu_CursorCtrl, A_Window_HelpFriendNum).
      {"GM_PAUSE_WINDOW_00", 256, 128, 1},
      {"GM_PAUSE_WINDOW_01", 256, 196, 1},
      {"GM_PAUSE_CURSOR", 16, 32, 1},
      {"GM_PAUSE_HELP_FRIENDS_WIN", 160, 24, 1},
      {"GM_PAUSE_SP_MIRETH_WIN", 256, 24, 1},
      {"GM_PAUSE_ABILITY_HOVERING", 256, 24, 1},
      {"GM_PAUSE_ABILITY_DASH", 256, 24, 1},
      {"GM_PAUSE_ABILITY_SEJUMP", 256, 24, 1},
      // The HUD's plates, face, labels and the experience counter's digits and separator (A_GmS_HpSpBar,
      // A_GmS_PCInfo, A_GmS_Stage, A_GmS_Time, A_GmSP_ExpCountNumParts).
      {"COMM_PCST_01", 256, 64, 1},
      {"COMM_PCST_02", 128, 64, 1},
      {"COMM_PCST_FACE_VESKO", 64, 32, 1},
      {"COMM_PCST_FACE_DAXEL", 64, 32, 1},
      {"GM_FONT_STAGE", 64, 16, 1},
      {"GM_FONT_HYPHEN", 8, 8, 1},
      {"GM_FONT_TIME", 64, 16, 1},
      {"COMM_NUM_00", 16, 16, 11},
      // The player's sword swing (A_Obj_Player_Atk).
      {"COMM_MC_PC_ATK", 64, 64, 1},
      // The other sprites of the stage with rectangles of their own: the player's body and overlay, the
      // companion and its shot, the enemies' smoke, the gauges' bar, the capsules' parts (A_Obj_Player,
      // A_Obj_Player_Opt_Kirra, A_Obj_Player_Opt_Kirra_Shoot, A_Obj_EnemyBase, A_ActiveBarCtrl, A_Capsule),
      // and the demonstration's caption (A_DemoWordCtrl).
      {"COMM_MC_PLAYER_VESKO", 64, 64, 1},
      {"COMM_MC_PC_VS", 128, 64, 1},
      {"COMM_MC_PC_OPT_KIRRA", 64, 64, 1},
      {"COMM_MC_PC_OPT_KIRRA_SHOOT", 64, 16, 1},
      {"COMM_MC_EN_SMOKE", 64, 64, 1},
      {"GM_ACTIVEBAR", 32, 8, 1},
      {"GM_CAPSULE_A_BACK", 128, 128, 1},
      {"GM_CAPSULE_A_FRONT", 64, 128, 1},
      {"GM_CAPSULE_A_SWITCH", 32, 64, 1},
      {"GM_CAPSULE_B_BACK", 128, 128, 1},
      {"GM_CAPSULE_B_FRONT", 64, 128, 1},
      {"GM_CAPSULE_B_SWITCH", 32, 64, 1},
      {"GM_DEMONSTRATION", 256, 32, 1},
  };
  for (const NumFontDesc& font : kNumFontTable) sizes.push_back({font.name, font.glyphWidth, font.glyphHeight, 10});
  return sizes;
}
}  // namespace

void CheckDrawnSizes(const std::vector<BankEntry>& images) {
  for (const DrawnSize& need : DrawnSizes()) {
    bool found = false;
    for (const BankEntry& e : images) {
      if (e.kind != EntryKind::Image || e.name != need.name) continue;
      found = true;
      if (e.width < need.width || e.height < need.height || e.frames < need.frames) {
        Fail(need.name + ": " + std::to_string(e.frames) + " frames of " + std::to_string(e.width) + " x " +
             std::to_string(e.height) + ", the game draws " + std::to_string(need.frames) + " of " +
             std::to_string(need.width) + " x " + std::to_string(need.height));
      }
    }
    if (!found) Fail(need.name + ": the game draws it, no bank holds it");
  }
}
