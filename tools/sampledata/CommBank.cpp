// "comm.nbn": the common images and animation banks loaded at start-up.
#include <iterator>
#include <utility>

#include "AssetTables.h"
#include "Banks.h"
#include "Effects.h"
#include "Figures.h"
#include "Icons.h"
#include "Pictures.h"
#include "ScaledDigits.h"
#include "Signs.h"
#include "StageLayout.h"

namespace {
// Animations of the player's body, by the index the player code plays: run, stand, in the air, struck
// down, dying, falling off, clear, two dance poses, four dance moves, after the dance, hit by the washtub,
// leaving through a door, operating a device, two unused slots, dash run, dash in the air.
std::vector<AnimationArt> PlayerAnimations() {
  std::vector<AnimationArt> a;
  // The clear dance waits for poses 7 and 8 to end: they play once.
  const bool loops[21] = {true,  true,  true,  false, false, true,  false, false, false, false, false,
                          false, false, false, false, false, false, false, false, true,  true};
  for (bool loop : loops) a.push_back({loop ? 4u : 2u, 8, loop});
  return a;
}

// Enemies: rest and walk loop; hurt, down and their special move play once.
const std::vector<AnimationArt> kEnemy = {{2, 10, true}, {4, 6, true}, {2, 8, false}, {3, 8, false}, {3, 8, false}};

}  // namespace

std::vector<SpriteArt> CommArt() {
  std::vector<SpriteArt> art = {
      DrawnBy(Animated("COMM_MC_PC_VS", 128, 64, {{2, 8, true}, {4, 3, false}}), DrawSwordOverlay),
      // The slash is drawn 24 to 88 pixels before the player (its centre 56 ahead); its box runs back from
      // the picture's far end to the player's middle, so that an enemy against the player is struck too.
      DrawnBy(AnimatedWithHits("COMM_MC_PC_ATK", 64, 64, {{4, 3, false}}, {{"ATCK", {kSwordBox}}}),
              DrawSwordStrike),
      DrawnBy(Animated("COMM_MC_PC_OPT_KIRRA", 64, 64, {{4, 6, true}, {2, 6, false}}), DrawCompanion),
      DrawnBy(Animated("COMM_MC_PC_OPT_KIRRA_SHOOT", 64, 16, {{2, 4, true}}, HitBoxes::Attack), DrawCompanionShot),
      DrawnBy(Animated("COMM_MC_PLAYER_VESKO", 64, 64, PlayerAnimations(), HitBoxes::Damage),
              PlayerBody(PlayerAnimations())),
      // Appear runs 16 cells (the enemy shows on the 13th); vanish plays once.
      DrawnBy(Animated("COMM_MC_EN_SMOKE", 64, 64, {{16, 2, false}, {4, 4, false}}), DrawEnemySmoke),
      // The captions show 64 x 32 over the player.
      Image("COMM_EFF_1UP", 64, 32, 1, WordArt("1UP")),
      Image("COMM_EFF_LV_UP", 64, 32, 1, WordArt("LV UP")),
      Image("COMM_EFF_HP_UP", 64, 32, 1, WordArt("HP UP")),
      Image("COMM_EFF_SP_UP", 64, 32, 1, WordArt("SP UP")),
      Image("COMM_EFF_THANKS", 128, 32, 2, WordArt("THANKS!")),
      // A damage number sets its digits 12 pixels apart: each digit with its edge leaves a clear column
      // before the next.
      Image("COMM_EFF_NUM", 16, 16, 10, EdgedDigits(2)),
      Image("COMM_EFF_MISS", 64, 16, 1, WordArt("MISS")),
      DrawnBy(Animated("COMM_EFF_DAMAGE", 64, 64, {{4, 3, false}}), DrawHitSpark),
      // The effects draw the top-left part of these, tinted.
      Image("COMM_EFF_CIRCLE_01", 256, 256, 1, RingLight(128, 128)),
      Image("COMM_EFF_FLASH_01", 256, 256, 1, GlowLight(128, 128)),
      Image("COMM_EFF_SLASH_01", 128, 16, 1, StreakLight(64, 8)),
      Image("COMM_EFF_SHOOT_01", 32, 32, 1, ShotLight(16, 16)),
      DrawnBy(Animated("COMM_EFF_BOMB_01", 96, 96, {{5, 4, false}}), DrawExplosion),
      Image("COMM_EFF_BOMB_SMOKE_01", 64, 64, 1, DrawSmokePuff),
      DrawnBy(Animated("COMM_EFF_PENALTY", 32, 32, {{4, 8, true}}), DrawConfusion),
      Image("COMM_EFF_USE_SKILL_SET", 512, 512, 9, DrawCutInLayer),  // the cut-in's nine layers of artwork
      Image("COMM_PCST_FACE_VESKO", 64, 32, 1, DrawFace),
      Image("COMM_PCST_FACE_DAXEL", 64, 32, 1, DrawFace),
      Image("COMM_PCST_01", 256, 64, 1, DrawHpSpPlate),
      Image("COMM_PCST_02", 128, 64, 1, DrawPlayerPlate),
      // The HP, SP and experience numbers stand over their gauges, 8 pixels apart (5 at 0.6 x 0.8 for the
      // experience counter): white on an opaque plate that no gauge's fill shows through. Drawn one pixel a
      // dot, the experience counter's strokes came out 0.6 pixels wide, grey, and melted into its full gauge.
      // The level's and the rescued friends' font is drawn white on the band and dark on the friends' box.
      // Both fonts are drawn for every size they show at, so that their strokes fill whole screen pixels: 2
      // pixels wide where shown as they are, 1 where scaled.
      Image("COMM_NUM_00", 16, 16, 11, DrawCounterDigit),  // and the separator
      Image("COMM_NUM_01", 16, 16, 10, DrawLevelAndFriendsDigit),
      Image("COMM_SPCL_ICON_CURSOR", 32, 32, 1, DrawSpecialCursor),
  };
  for (const SpecialSkillArt& skill : kSpecialSkills)
    art.push_back(Image(std::string("COMM_SPCL_ICON_") + skill.name, 32, 32, 1, SpecialIcon(skill.argb)));
  // Each enemy's cells are its kind's sprite size: the game pivots it at the middle of that size, and a
  // cell of another size would turn its picture about one point and its hit boxes about another.
  struct EnemyArt {
    const char* name;
    uint32_t size;
    DrawFrame draw;
  };
  const EnemyArt enemies[] = {
      {"COMM_MC_ENEMY_FROG_GREEN", 32, EnemyFigure(Creature::Frog, 0xFF3CB043u)},
      {"COMM_MC_ENEMY_FROG_RED", 32, EnemyFigure(Creature::Frog, 0xFFD83A30u)},
      {"COMM_MC_ENEMY_FROG_SILVER", 32, EnemyFigure(Creature::Frog, 0xFFB8C4D0u)},
      {"COMM_MC_ENEMY_IRON_BALL_A", 32, EnemyFigure(Creature::IronBall, 0xFF4A5260u)},
      {"COMM_MC_ENEMY_STALK_A", 64, EnemyFigure(Creature::Stalk, 0xFFB040A0u)},
      {"COMM_MC_ENEMY_WORM_A", 32, EnemyFigure(Creature::Worm, 0xFFD08030u)}};
  for (const EnemyArt& enemy : enemies)
    art.push_back(DrawnBy(Animated(enemy.name, enemy.size, enemy.size, kEnemy, HitBoxes::Both), enemy.draw));
  return art;
}

BuiltBank BuildCommBank() {
  return BuildAssetBank("comm.nbn", kCommBankTable, std::size(kCommBankTable), CommArt());
}
