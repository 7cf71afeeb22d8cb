// The main game scene on the scene bench: a stage of the sample data set up as the first scene, its phases
// frame by frame (READY, the time limit with its alarm, time-up, retry and game over, the boss stage's
// clear), the pause menu, the layer order of its drawing, a failed set-up, demo playback, and the second
// stage's penned key frogs.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "A_Capsule.h"
#include "A_CapsuleCtrl.h"
#include "A_DemoWordCtrl.h"
#include "A_EffectBase.h"
#include "A_EffectCtrl.h"
#include "A_EffectASQ_GetSkillCtrl.h"
#include "A_GmS_HpSpBar.h"
#include "A_GmStateCtrl.h"
#include "A_ItemBase.h"
#include "A_ItemCtrl.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Window_YesNoMenu.h"
#include "A_Obj_EnemyBase.h"
#include "A_Obj_Player.h"
#include "Bank/NBNCtrl.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "SC_Title.h"
#include "SaveGame.h"
#include "SceneChecks.h"
#include "GraphicsBench.h"
#include "SceneBench.h"
#include "StageInfo.h"
#include "StagePlayState.h"

namespace {
const int kPauseKey = 16, kEnter = 0, kCancel = 1, kMenuUp = 2;

class GameMainSceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  GameMainSceneTest() { render = false; }
  struct Stage {
    uint32_t mapPosition = 0;
    uint32_t lives = 3;
    uint32_t timeLimit = 0;  // seconds; 0 keeps the stage's own
    int32_t demo = 0;
    bool benchKeys = false;  // the bench's keys in the stage's key table
  };
  // Starts scene 9 on the stage and runs the frame that sets it up.
  bool StartStage(const Stage& s) {
    return SceneBench::StartStage(s.mapPosition, s.benchKeys, [&s](CommParamType& record) {
      record.lives = s.lives;
      record.demoNumber = s.demo;
      if (s.timeLimit) {
        for (StageRecord& stage : record.stages) stage.timeLimit = s.timeLimit;
      }
    });
  }
  static SC_GameMain* Scene() { return StageScene(); }
  static NdxgTexture* Image(const char* name) { return DirectXPac->GetTextureCtrl()->FindByName(name); }
  // Frames until the scene reaches phase, at most limit; false when it never did.
  bool RunToPhase(int phase, int limit) {
    for (int i = 0; i < limit && Scene() && Scene()->phase != phase; ++i) Frame();
    return Scene() && Scene()->phase == phase;
  }
  // Frames, at most limit, until an active enemy of the stage that wanted(enemy) picks shows; null if none.
  template <typename Wanted>
  A_Obj_EnemyBase* RunToAnEnemy(int limit, Wanted wanted) {
    for (int i = 0; i < limit; ++i) {
      Frame();
      for (A_ObjCtrl_EnemyBase* ctrl : Scene()->enemyCtrls)
        for (int32_t k = 0; k < ctrl->GetMainCount(); ++k)
          if (A_Obj_EnemyBase* e = ctrl->GetEnemy(k); e && e->GetLifeState() == ENEMY_ACTIVE && wanted(e)) return e;
    }
    return nullptr;
  }
  static bool StageLeftNothing() {
    return !Image("GM_PAUSE_CURSOR") && !Image("STG_MC_BG") && !Image("GM_WORD_EFF_READY") &&
           ObjectRegistry::Count() == 0 && !DirectXPac->GetCamera()->RemoveState(SC_GameMain::kCameraName);
  }
};

TEST_F(GameMainSceneTest, StageSetsUpPlaysReadyAndCountsDown) {
  ASSERT_TRUE(StartStage({}));
  SC_GameMain* scene = Scene();
  EXPECT_EQ(scene->initialised, 1);
  EXPECT_EQ(scene->phase, SC_GameMain::PHASE_START);
  EXPECT_EQ(scene->gameState, SC_GameMain::GAMESTATE_PLAY);
  for (const char* name : {"GM_PAUSE_CURSOR", "GM_CAPSULE_A_BACK", "STG_MC_BG", "STG_MC_BLOCK_FRONT"})
    EXPECT_NE(Image(name), nullptr) << name;
  EXPECT_EQ(CountSounds("BGM_MAIN_1"), 1);
  // Key 16 of the stage's table is never null, bound or not.
  for (int i = 0; i < kKeyCount; ++i) EXPECT_NE(scene->keyTable[i], nullptr) << i;

  // Wait for the fade-in, then READY starts and the time runs.
  ASSERT_TRUE(RunToPhase(SC_GameMain::PHASE_PLAY, 100));
  EXPECT_EQ(scene->runningSequence, scene->readyWord);
  EXPECT_EQ(scene->readyState, 1);
  const int32_t start = scene->timeLeft;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(scene->timeLeft, start - 10);
  // The whole word runs 83 frames, then is dropped.
  for (int i = 0; i < 80 && scene->runningSequence; ++i) Frame();
  EXPECT_EQ(scene->runningSequence, nullptr);
  EXPECT_EQ(scene->readyState, 2);
}

// The player stands at the stage's start cell once set up, runs right while the key is held and the camera
// follows it: the view keeps the player 320 px from its left edge and 272 px below its top, within the map.
TEST_F(GameMainSceneTest, PlayerStartsAtItsCellAndRunsRightWithTheKey) {
  Stage s;
  s.benchKeys = true;
  ASSERT_TRUE(StartStage(s));
  SC_GameMain* scene = Scene();
  ASSERT_NE(scene->playerCtrl, nullptr);
  ASSERT_NE(scene->playerCtrl->GetPlayer(), nullptr);
  PlayerStart start;
  std::vector<std::vector<SpawnRecord>> lists;
  ScanObjectLayer(*scene->map, GetStagePlayState(), &start, &lists);
  int32_t tile[2] = {-1, -1};
  ASSERT_TRUE(scene->playerCtrl->GetPlayerTilePos(tile));
  EXPECT_EQ(tile[0], start.column);
  ASSERT_TRUE(RunToPhase(SC_GameMain::PHASE_PLAY, 100));
  for (int i = 0; i < 100 && scene->readyState != 2; ++i) Frame();
  EXPECT_FALSE(scene->playerCtrl->IsPlayerFinished());
  float before[2] = {}, after[2] = {};
  ASSERT_TRUE(scene->playerCtrl->GetPlayerPos(before));
  int32_t columns = 0, rows = 0;
  scene->map->GetGridSize(&columns, &rows);
  const float maxX = float(columns * 32 - 640), maxY = float(rows * 32 - 480);
  ASSERT_GT(maxX, 0.0f) << "the stage is wider than the view";
  HoldKey(PLAYER_KEY_RIGHT, true);
  for (int i = 0; i < 180; ++i) {
    Frame();
    ASSERT_TRUE(scene->playerCtrl->GetPlayerPos(after));
    const float* scroll = scene->map->GetScroll();
    ASSERT_EQ(scroll[0], std::min(std::max(after[0] - 320.0f, 0.0f), maxX)) << i;
    ASSERT_EQ(scroll[1], std::min(std::max(after[1] - 272.0f, -64.0f), maxY)) << i;
  }
  HoldKey(PLAYER_KEY_RIGHT, false);
  EXPECT_GT(after[0], before[0] + 32.0f);
  EXPECT_GT(scene->map->GetScroll()[0], 0.0f) << "ran far enough for the view to scroll";
  EXPECT_EQ(scene->playerCtrl->GetPlayerFacing(), 1);
}

// Stage 0's object layer gives one enemy per placement, grouped by kind, and they come alive once play runs.
TEST_F(GameMainSceneTest, StageEnemiesComeFromItsPlacementsAndAppear) {
  ASSERT_TRUE(StartStage({}));
  SC_GameMain* scene = Scene();
  PlayerStart start;
  std::vector<std::vector<SpawnRecord>> lists;
  ScanObjectLayer(*scene->map, GetStagePlayState(), &start, &lists);
  size_t kinds = 0, placements = 0;
  for (const std::vector<SpawnRecord>& list : lists) {
    kinds += list.empty() ? 0 : 1;
    placements += list.size();
  }
  ASSERT_GT(placements, 0u);
  ASSERT_EQ(scene->enemyCtrls.size(), kinds);
  size_t enemies = 0;
  for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls) enemies += size_t(ctrl->GetMainCount());
  EXPECT_EQ(enemies, placements);
  auto anyAlive = [scene] {
    for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls)
      if (ctrl->AnyEnemyAlive()) return true;
    return false;
  };
  for (int i = 0; i < 300 && !anyAlive(); ++i) Frame();
  EXPECT_TRUE(anyAlive());
}

// The second stage as the game plays it: its frogs that always drop a key stay in the pens the map walls
// them into, each in the column it came in, while the player stands at four places across the stage. The
// picture at each place is kept as "scene_shots/stage1_<column>.bmp", to look at the pens, ledges and
// the worm.
TEST_F(GameMainSceneTest, TheSecondStagesKeyFrogsStayInTheirPens) {
  const int32_t kKeyFrog = 3, kChip = 32;
  ASSERT_TRUE(SceneBench::StartStage(1, true, [](CommParamType& record) { record.progress.hpLevel = 200; }));
  SC_GameMain* scene = Scene();
  render = true;
  std::map<A_Obj_EnemyBase*, int32_t> penColumn;  // each frog's column when first seen active
  int32_t strayed = 0;
  auto watch = [&] {
    for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls) {
      for (int32_t k = 0; k < ctrl->GetMainCount(); ++k) {
        A_Obj_EnemyBase* e = ctrl->GetEnemy(k);
        if (!e || e->GetKind() != kKeyFrog || e->GetLifeState() != ENEMY_ACTIVE) continue;
        float p[2];
        e->GetPos(p);
        const int32_t column = int32_t(p[0]) / kChip;
        const auto seen = penColumn.emplace(e, column).first;
        strayed += seen->second != column;
      }
    }
  };
  // The frogs first come after a quarter of their 1500-frame delay.
  for (int i = 0; i < 420; ++i) {
    ASSERT_TRUE(Frame());
    watch();
  }
  // Places clear of the low ledges, where the player drops to the ground.
  for (int32_t column : {10, 26, 38, 56}) {
    float at[2];
    TileToWorld(at, column, 11);
    scene->playerCtrl->GetPlayer()->SetPos(at);
    for (int i = 0; i < 90; ++i) {
      ASSERT_TRUE(Frame());
      watch();
    }
    TakeShot(game, ("stage1_" + std::to_string(column) + ".bmp").c_str());
  }
  EXPECT_EQ(penColumn.size(), 6u) << "six pens, each frog seen";
  EXPECT_EQ(strayed, 0) << "no frog left its pen's column";
}

// Stage 0 shows its HUD over the stage: the HP gauge follows the player's HP, on the sprite and in the
// picture. The first enemy to appear stands at its spawn cell and is drawn there. The picture is kept as
// "scene_shots/stage0_hud_enemies.bmp".
TEST_F(GameMainSceneTest, HudFollowsThePlayerAndEnemiesAppearAtTheirCells) {
  ASSERT_TRUE(StartStage({}));
  SC_GameMain* scene = Scene();
  A_GmStateCtrl* hud = scene->hud;
  ASSERT_NE(hud, nullptr);
  for (const void* panel : {(const void*)hud->mc_hpSpBar, (const void*)hud->mc_key, (const void*)hud->mc_time,
                            (const void*)hud->mc_coin, (const void*)hud->mc_dance, (const void*)hud->mc_helpFriend})
    EXPECT_NE(panel, nullptr) << "a normal stage has every panel";
  NdxgTLSpriteCtrl* screen = DirectXPac->GetTLSpriteCtrl();
  EXPECT_TRUE(screen->IsVisible(hud->mc_backdrop));
  const NTLSPRITEID gauge = hud->mc_hpSpBar->mc_hpGauge;
  auto gaugeFollowsHp = [&] {
    int32_t hp[2] = {0, 0};
    scene->playerCtrl->GetHp(hp);
    float scale[2] = {0.0f, 0.0f};
    screen->GetScaleVec(scale, gauge);
    EXPECT_FLOAT_EQ(scale[0], CalcGaugeScale(nullptr, hp[0], hp[1], 174));
    return hp[0];
  };

  // The first enemy to become active in view (it has not acted yet). A stage's enemies first appear after a
  // quarter of their respawn delay, up to about 8 s for the key frogs that stand in view at the start.
  auto inView = [scene](A_Obj_EnemyBase* e) {
    float p[2];
    e->GetPos(p);
    const float x = p[0] - scene->map->GetScroll()[0], y = p[1] - scene->map->GetScroll()[1];
    return e->GetLifeState() == ENEMY_ACTIVE && x > 64.0f && x < 576.0f && y > 128.0f && y < 416.0f;
  };
  A_Obj_EnemyBase* enemy = nullptr;
  for (int i = 0; i < 900 && !enemy; ++i) {
    Frame();
    for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls)
      for (int32_t e = 0; e < ctrl->GetMainCount() && !enemy; ++e)
        if (inView(ctrl->GetEnemy(e))) enemy = ctrl->GetEnemy(e);
  }
  ASSERT_NE(enemy, nullptr);
  const int32_t fullHp = gaugeFollowsHp();
  const Shot full = TakeShot(game);

  // Half the HP gone: the gauge's right half leaves the picture, its left end stays.
  scene->playerCtrl->GetPlayer()->AddHp(-fullHp / 2, false, nullptr);
  Frame();
  EXPECT_LT(gaugeFollowsHp(), fullHp);
  const Shot hurt = TakeShot(game, "stage0_hud_enemies.bmp");
  ASSERT_EQ(hurt.width, 640);
  ASSERT_EQ(full.width, 640);
  EXPECT_EQ(hurt.At(86, 27), full.At(86, 27));
  EXPECT_NE(hurt.At(250, 27), full.At(250, 27));

  // The enemy at a spawn cell of the stage's object layer, and its picture there.
  PlayerStart start;
  std::vector<std::vector<SpawnRecord>> lists;
  ScanObjectLayer(*scene->map, GetStagePlayState(), &start, &lists);
  float pos[2];
  enemy->GetPos(pos);
  bool atCell = false;
  for (const SpawnRecord& cell : lists[size_t(enemy->GetKind())]) {
    float centre[2];
    TileToWorld(centre, cell.column, cell.row);
    atCell = atCell || (std::fabs(pos[0] - centre[0]) < 8.0f && std::fabs(pos[1] - centre[1]) < 8.0f);
  }
  EXPECT_TRUE(atCell) << pos[0] << ", " << pos[1];
  GetWorldSpriteCtrl()->SetVisible(enemy->GetSprite(), false);
  const Shot without = TakeShot(game);
  const int sx = int(pos[0] - scene->map->GetScroll()[0]), sy = int(pos[1] - scene->map->GetScroll()[1]);
  // The player's rest animation runs on between the two shots, so its place is left out.
  float player[2];
  scene->playerCtrl->GetPlayer()->GetPos(player);
  const int px = int(player[0] - scene->map->GetScroll()[0]), py = int(player[1] - scene->map->GetScroll()[1]);
  int inside = 0, outside = 0;
  for (int y = 64; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (std::abs(x - px) < 48 && std::abs(y - py) < 48) continue;
      const bool around = std::abs(x - sx) < 64 && std::abs(y - sy) < 64;
      (around ? inside : outside) += hurt.At(x, y) != without.At(x, y);
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
}

// Only the first special stage has banner images: its banner slides in with the new-ability state and goes on
// enter. The second special stage sets up without one. Both have the skill cut-in.
TEST_F(GameMainSceneTest, NewAbilityBannerOnTheFirstSpecialStageOnly) {
  Stage s;
  s.mapPosition = 12;
  ASSERT_TRUE(StartStage(s));
  EXPECT_EQ(Scene()->specialSlot, 1);
  EXPECT_EQ(Scene()->abilityBanner, nullptr);
  EXPECT_NE(Scene()->skillCutIn, nullptr);
  game.Release();

  s.mapPosition = 3;
  s.benchKeys = true;
  ASSERT_TRUE(StartStage(s));
  SC_GameMain* scene = Scene();
  ASSERT_EQ(scene->specialSlot, 0);
  A_EffectASQ_GetSkillCtrl* banner = scene->abilityBanner;
  ASSERT_NE(banner, nullptr);
  EXPECT_NE(scene->skillCutIn, nullptr);
  ASSERT_TRUE(RunToPhase(SC_GameMain::PHASE_PLAY, 100));
  scene->SetGameState(SC_GameMain::GAMESTATE_GET_ABILITY, false);
  scene->playerActs = 0;
  for (int i = 0; i < 47; ++i) Frame();
  ASSERT_EQ(banner->mc_request, A_EffectASQ_GetSkillCtrl::REQUEST_IN);
  for (int i = 0; i < 200 && banner->mc_request != A_EffectASQ_GetSkillCtrl::REQUEST_NONE; ++i) Frame();
  ASSERT_EQ(banner->mc_request, A_EffectASQ_GetSkillCtrl::REQUEST_NONE);
  const int32_t held = scene->timeLeft;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(scene->gameState, SC_GameMain::GAMESTATE_GET_ABILITY) << "held until enter";
  EXPECT_EQ(scene->timeLeft, held) << "no time runs meanwhile";
  PushKey(kEnter);
  Frame();
  Frame();
  EXPECT_EQ(banner->mc_request, A_EffectASQ_GetSkillCtrl::REQUEST_OUT);
  for (int i = 0; i < 200 && scene->gameState != SC_GameMain::GAMESTATE_PLAY; ++i) Frame();
  EXPECT_EQ(scene->gameState, SC_GameMain::GAMESTATE_PLAY);
  EXPECT_EQ(scene->playerActs, 1);
  EXPECT_EQ(scene->pauseAllowed, 1);
}

// Kept on an active enemy, then just left of it facing it and swinging, the player is struck by it and strikes it.
TEST_F(GameMainSceneTest, PlayerAndEnemiesStrikeEachOther) {
  // The parity runs on across stages; from 0 the enemy's strikes meet its test frames whatever ran before.
  SC_GameMain::enemyAttackParity = 0;
  // HP to outlast the enemies' strikes while the player's swings wait for a frame it can act on.
  ASSERT_TRUE(SceneBench::StartStage(0, true, [](CommParamType& record) { record.progress.hpLevel = 200; }));
  SC_GameMain* scene = Scene();
  // The stage's seed comes from the clock, so what an enemy does differs from run to run: up to three
  // enemies that cannot guard, whichever way they face, are met in turn until one exchange has both hits.
  std::vector<A_Obj_EnemyBase*> met;
  bool struck = false, hit = false, swung = false;
  for (int duel = 0; duel < 3 && !(struck && hit) && !scene->playerCtrl->IsPlayerFinished(); ++duel) {
    A_Obj_EnemyBase* enemy = RunToAnEnemy(300, [&met](A_Obj_EnemyBase* e) {
      return !(e->GetFlags() & (OBJF_GUARD_FRONT | OBJF_GUARD_ALL)) &&
             std::find(met.begin(), met.end(), e) == met.end();
    });
    ASSERT_NE(enemy, nullptr);
    met.push_back(enemy);
    const int32_t enemyHp = enemy->GetHp();
    int32_t hp[2] = {0, 0};
    scene->playerCtrl->GetHp(hp);
    const int32_t playerHp = hp[0];
    struck = hit = false;
    // First the enemy's turn (a swing could kill it before it strikes), then the player's. A small frog's
    // body only strikes a player standing on it, and the sword's box starts well in front of the player.
    for (int i = 0; i < 480 && !struck && !scene->playerCtrl->IsPlayerFinished(); ++i) {
      const bool playersTurn = hit || i >= 240;
      float at[2];
      enemy->GetPos(at);
      at[0] -= playersTurn ? 40.0f : 0.0f;
      scene->playerCtrl->GetPlayer()->SetPos(at);
      ObjectRegistry::SetFacing(scene->playerCtrl->GetPlayerId(), 1);
      if (playersTurn && i % 20 == 0) PushKey(PLAYER_KEY_ATTACK);
      Frame();
      swung = swung || scene->playerCtrl->GetIds().size() > 1;
      scene->playerCtrl->GetHp(hp);
      hit = hit || hp[0] < playerHp;
      struck = struck || enemy->GetHp() < enemyHp || enemy->GetLifeState() != ENEMY_ACTIVE;
    }
  }
  EXPECT_TRUE(swung);
  EXPECT_TRUE(struck) << "the player's swing strikes the enemy";
  EXPECT_TRUE(hit) << "the enemy strikes the player";
}

// An enemy kept against the player (no knock-back moves the player off it) strikes it at once, then again
// as soon as the player's half-second blink after each strike is over, and never in between. Each enemy
// controller strikes on every second frame the player is not blinking, so the frame the blink ends belongs
// to the other half of them and the frog strikes on the next: 31 frames after its last strike.
TEST_F(GameMainSceneTest, AnEnemyStayingAgainstThePlayerStrikesItOnceABlink) {
  SC_GameMain::enemyAttackParity = 0;
  // HP to outlast ten strikes of a frog.
  ASSERT_TRUE(SceneBench::StartStage(0, true, [](CommParamType& record) { record.progress.hpLevel = 200; }));
  SC_GameMain* scene = Scene();
  static const int32_t kKeyFrog = 3;
  const int kPlayerBlink = 30;  // frames after a strike in which the player cannot be struck
  A_Obj_EnemyBase* frog = RunToAnEnemy(600, [](A_Obj_EnemyBase* e) { return e->GetKind() == kKeyFrog; });
  ASSERT_NE(frog, nullptr);
  A_Obj_Player* player = scene->playerCtrl->GetPlayer();
  int32_t hp[2] = {0, 0};
  scene->playerCtrl->GetHp(hp);
  int32_t hpBefore = hp[0], blinkBefore = player->GetBlinkLeft(), hurt = 0;
  // A strike starts the blink, also one the player evades.
  std::vector<int> strikes;
  for (int i = 0; i < 300; ++i) {
    float at[2];
    frog->GetPos(at);
    player->SetPos(at);
    Frame();
    if (player->GetBlinkLeft() > blinkBefore) strikes.push_back(i);
    blinkBefore = player->GetBlinkLeft();
    scene->playerCtrl->GetHp(hp);
    hurt += hp[0] < hpBefore;
    hpBefore = hp[0];
  }
  ASSERT_FALSE(scene->playerCtrl->IsPlayerFinished());
  ASSERT_GE(strikes.size(), 3u) << "the frog strikes again and again";
  EXPECT_GE(hurt, 2) << "and hurts";
  EXPECT_LE(strikes[0], 1) << "the first touch strikes";
  for (size_t k = 1; k < strikes.size(); ++k)
    EXPECT_EQ(strikes[k] - strikes[k - 1], kPlayerBlink + 1) << "strikes " << k - 1 << " and " << k;
}

// A limit of 11 seconds: beeps as the time passes 10, 9, ... 1 seconds, then time-up leads through the
// time-up word and the miss jingle to a retry; the retry costs a life and loads no bank.
TEST_F(GameMainSceneTest, TimeUpBeepsThenRetriesWithoutReloading) {
  ASSERT_TRUE(StartStage({0, 2, 11, 0}));
  game.followRequests = true;
  std::vector<int> beepFrames;
  std::vector<int> alarmFrames;
  int32_t last = Scene()->timeLeft;
  for (int i = 0; i < 900 && Scene() && Scene()->phase != SC_GameMain::PHASE_MISS; ++i) {
    Frame();
    const int32_t now = Scene()->timeLeft;
    if (now != last && now % 60 == 59 && now < 600) beepFrames.push_back(frame - 1);
    last = now;
  }
  for (const GameSoundRequest& r : Sounds("SE_TIME_LIMIT_ALARM")) alarmFrames.push_back(r.frame);
  EXPECT_EQ(alarmFrames, beepFrames);
  EXPECT_EQ(alarmFrames.size(), 10u);
  ASSERT_EQ(Scene()->phase, SC_GameMain::PHASE_MISS);
  EXPECT_EQ(Scene()->timeLeft, 0);
  EXPECT_TRUE(Scene()->playerCtrl->IsPlayerFinished()) << "time-up kills the player";
  EXPECT_EQ(Scene()->runningSequence, Scene()->timeUpWord);
  EXPECT_EQ(Scene()->pauseAllowed, 0);

  NdxgTexture* cursor = Image("GM_PAUSE_CURSOR");
  ASSERT_GE(RunUntilRequest(kJingleFrames), 0);  // the miss waits for its jingle
  ASSERT_EQ(LastRequest(), SCENE_GAMEMAIN_RETRY);
  EXPECT_EQ(CountSounds("JIN_PLAYERDIE"), 1);
  EXPECT_EQ(Scene()->zoomIn, 0);
  for (int i = 0; i < 200 && (!Scene() || Scene()->GetId() != SCENE_GAMEMAIN_RETRY); ++i) Frame();
  ASSERT_NE(Scene(), nullptr);
  EXPECT_EQ(Scene()->GetId(), SCENE_GAMEMAIN_RETRY);
  EXPECT_EQ(WPGM006::GetCommParam()->lives, 1u);
  EXPECT_EQ(Image("GM_PAUSE_CURSOR"), cursor) << "the retry loads no bank";
  EXPECT_EQ(Scene()->phase, SC_GameMain::PHASE_START);
}

TEST_F(GameMainSceneTest, MissWithNoLifeLeftAsksForGameOver) {
  ASSERT_TRUE(StartStage({0, 0, 1, 0}));
  RunUntilRequest(kJingleFrames);
  EXPECT_EQ(LastRequest(), SCENE_GAMEOVER);
  EXPECT_EQ(CountSounds("JIN_GAMEOVER"), 1);
}

// Map position 17 is the second boss's: no normal-stage bank, and the boss phase first (the boss stage test
// plays it through).
TEST_F(GameMainSceneTest, BossStageStartsInItsBossPhase) {
  ASSERT_TRUE(StartStage({17, 3, 0, 0}));
  SC_GameMain* scene = Scene();
  EXPECT_EQ(scene->bossIndex, 1);
  EXPECT_EQ(scene->phase, SC_GameMain::PHASE_BOSS_ENTRANCE);
  EXPECT_EQ(scene->gameState, SC_GameMain::GAMESTATE_BOSS_ENTRANCE);
  EXPECT_EQ(Image("GM_CAPSULE_A_BACK"), nullptr);
  EXPECT_NE(Image("GM_PAUSE_CURSOR"), nullptr);
  // Before play the player side reads no keys.
  EXPECT_EQ(scene->GetActiveKeyTable()[kEnter]->held, 0);
  EXPECT_NE(scene->GetActiveKeyTable(), scene->keyTable);
}

TEST_F(GameMainSceneTest, MissingMapEndsTheRunWithNothingOfTheStageLeft) {
  const std::string copy = std::filesystem::temp_directory_path().string() + "/qv_gamemain_nomap/";
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(copy);
  for (const auto& file : std::filesystem::directory_iterator(DistGameData()))
    if (file.path().filename() != "stgd0.nbn") std::filesystem::copy(file.path(), copy + file.path().filename().string());
  ASSERT_TRUE(Start(SCENE_GAMEMAIN));
  GameDataDir = copy;
  SetBankDataDir(copy.c_str());
  CommParamType* record = WPGM006::GetCommParam();
  ASSERT_TRUE(LoadStageInfo(*record, GameDataDir.c_str()));
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(StageLeftNothing());
  GameDataDir = DistGameData();
  SetBankDataDir(GameDataDir.c_str());
  std::filesystem::remove_all(copy);
}

TEST_F(GameMainSceneTest, PauseResumesOrQuitsToTheTitle) {
  ASSERT_TRUE(StartStage({}));
  ASSERT_TRUE(RunToPhase(SC_GameMain::PHASE_PLAY, 100));
  UseBenchKeys();
  PushKey(kPauseKey);
  Frame();
  EXPECT_EQ(CountSounds("SE_PAUSE"), 1);
  const int32_t paused = Scene()->timeLeft;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Scene()->timeLeft, paused) << "time stands while paused";
  // The menu opens on its second row: enter resumes.
  PushKey(kEnter);
  for (int i = 0; i < 60 && Scene()->timeLeft == paused; ++i) Frame();
  EXPECT_LT(Scene()->timeLeft, paused);
  EXPECT_TRUE(requests.empty());

  PushKey(kPauseKey);
  Frame();
  for (int i = 0; i < 30; ++i) Frame();
  PushKey(kMenuUp);
  for (int i = 0; i < 5; ++i) Frame();
  PushKey(kEnter);
  for (int i = 0; i < 40 && Scene()->pausePhase != 10; ++i) Frame();
  ASSERT_EQ(Scene()->pausePhase, 10);
  for (int i = 0; i < 30; ++i) Frame();
  PushKey(kMenuUp);
  for (int i = 0; i < 5; ++i) Frame();
  PushKey(kEnter);
  RunUntilRequest(100);
  EXPECT_EQ(LastRequest(), SCENE_TITLE);
  EXPECT_EQ(Scene()->leaving, 1);
  RunToEnd(200);
  EXPECT_EQ(Image("GM_PAUSE_CURSOR"), nullptr) << "quitting frees the stage's common banks";
}

TEST_F(GameMainSceneTest, PauseKeyDoesNothingWhilePauseIsNotAllowed) {
  ASSERT_TRUE(StartStage({}));
  ASSERT_TRUE(RunToPhase(SC_GameMain::PHASE_PLAY, 100));
  Scene()->pauseAllowed = 0;
  UseBenchKeys();
  PushKey(kPauseKey);
  const int32_t before = Scene()->timeLeft;
  Frame();
  Frame();
  EXPECT_EQ(CountSounds("SE_PAUSE"), 0);
  EXPECT_EQ(Scene()->timeLeft, before - 2);
}

// Escape on any frame of a stage's start, from its fade-in through a boss's entrance, the frame before READY
// and each frame of READY to play after it: wherever the pause menu opens, up moves its cursor from resume
// to quit and cancel resumes the stage.
TEST_F(GameMainSceneTest, ThePauseMenuTakesKeysWhereverTheStartLetsItOpen) {
  // The phases escape opened the menu in, in order.
  const struct {
    const char* what;
    uint32_t mapPosition;
    std::vector<int32_t> phases;
  } starts[] = {
      {"the first stage", 0, {SC_GameMain::PHASE_START, SC_GameMain::PHASE_PLAY}},
      {"Tovel's stage", 8, {SC_GameMain::PHASE_BOSS_ENTRANCE, SC_GameMain::PHASE_START, SC_GameMain::PHASE_PLAY}},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    Stage s;
    s.mapPosition = start.mapPosition;
    s.benchKeys = true;
    ASSERT_TRUE(StartStage(s));
    SC_GameMain* scene = Scene();
    std::vector<int32_t> pausedIn;
    bool pausedDuringReady = false;
    // Until a few frames after READY has ended.
    for (int playFrames = 0, f = 0; playFrames < 3 && f < 3000; ++f) {
      const int32_t phase = scene->phase;
      const bool readyRunning = scene->runningSequence == scene->readyWord;
      PushKey(kPauseKey);
      ASSERT_TRUE(Frame());
      if (scene->readyState == 2) ++playFrames;
      if (!game.IsPaused()) continue;
      SCOPED_TRACE(::testing::Message() << "paused on frame " << f << ", phase " << phase
                                        << (readyRunning ? " with READY running" : ""));
      if (pausedIn.empty() || pausedIn.back() != phase) pausedIn.push_back(phase);
      pausedDuringReady = pausedDuringReady || readyRunning;
      A_Window_YesNoMenu& menu = scene->pauseWindows[0];
      for (int i = 0; i < 60 && menu.mc_state != A_Window_YesNoMenu::STATE_INPUT; ++i) Frame();
      ASSERT_EQ(menu.mc_state, A_Window_YesNoMenu::STATE_INPUT) << "the menu opens for input";
      ASSERT_EQ(menu.mc_cursorRow, 1) << "on resume";
      const int selects = CountSounds("SE_SELECT");
      PushKey(kMenuUp);
      Frame();
      EXPECT_EQ(menu.mc_cursorRow, 0) << "up moves the cursor to quit";
      EXPECT_EQ(CountSounds("SE_SELECT"), selects + 1);
      PushKey(kCancel);
      for (int i = 0; i < 60 && game.IsPaused(); ++i) Frame();
      ASSERT_FALSE(game.IsPaused()) << "cancel resumes";
      EXPECT_TRUE(requests.empty());
      // The stage steps once before the next escape.
      ASSERT_TRUE(Frame());
      if (scene->readyState == 2) ++playFrames;
    }
    EXPECT_EQ(scene->readyState, 2) << "READY has played";
    EXPECT_EQ(pausedIn, start.phases);
    EXPECT_TRUE(pausedDuringReady);
    game.Release();
  }
}

// World group 16, then the front chips, then groups 17, 18 and 19, then the screen group: each square
// covers the larger one of the layer below it, and the front chips, here on every cell, cover group 16.
TEST_F(GameMainSceneTest, LayersDrawInTheirFixedOrder) {
  ASSERT_TRUE(StartStage({}));
  for (int i = 0; i < 200; ++i) Frame();  // zoomed in, READY gone
  int32_t columns = 0, rows = 0;
  Scene()->map->GetGridSize(&columns, &rows);
  uint16_t* front = const_cast<uint16_t*>(Scene()->map->GetLayer(kStageLayerFront));
  ASSERT_NE(front, nullptr);
  std::fill(front, front + columns * rows, uint16_t(1));  // a solid chip
  IDirect3DDevice9* device = DirectXPac->GetGraphics()->GetDevice();
  IDirect3DTexture9* white = nullptr;
  ASSERT_TRUE(SUCCEEDED(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &white, nullptr)));
  D3DLOCKED_RECT lock;
  ASSERT_TRUE(SUCCEEDED(white->LockRect(0, &lock, nullptr, 0)));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock.pBits) + y * lock.Pitch)[x] = ~0u;
  white->UnlockRect(0);
  struct Square {
    int32_t group;
    float size;
    float rgb[3];
  };
  const Square squares[5] = {
      {16, 96, {1, 0, 0}}, {17, 64, {0, 1, 0}}, {18, 48, {1, 0, 1}}, {19, 32, {1, 1, 0}}, {-1, 16, {0, 0, 1}}};
  std::vector<NLSPRITEID> world;
  NTLSPRITEID screen = -1;
  for (const Square& q : squares) {
    NdxgS2Type r;
    r.Reset(q.group < 0 ? Scene()->GetGroup() : q.group);
    r.texture = white;
    r.x = 320;
    r.y = 240;
    r.originX = r.originY = 4;
    r.scaleX = r.scaleY = q.size / 8;
    for (int i = 0; i < 3; ++i) r.color[i] = q.rgb[i];
    if (q.group < 0) {
      DirectXPac->GetTLSpriteCtrl()->CreateSprite(&screen, r, nullptr);
    } else {
      world.push_back(-1);
      DirectXPac->GetLSpriteCtrl()->CreateSprite(&world.back(), r, nullptr);
    }
  }
  GraphicsBench pixels;
  auto draw = [&] {
    ASSERT_TRUE(SUCCEEDED(device->BeginScene()));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Scene()->Render();
    device->EndScene();
    ASSERT_TRUE(pixels.ReadBack(device));
  };
  auto at = [&](int dx) { return pixels.Pixel(320 + dx, 240) & 0xFFFFFF; };
  draw();
  EXPECT_EQ(at(0), kBlue);
  EXPECT_EQ(at(12), 0xFFFF00u);
  EXPECT_EQ(at(20), 0xFF00FFu);
  EXPECT_EQ(at(28), kGreen);
  // Group 16 lies under the front chips: the ring it leaves shows the chips as they are without it.
  const uint32_t ring[2] = {at(40), at(-40)};
  EXPECT_NE(ring[0], 0xFF0000u);
  DirectXPac->GetLSpriteCtrl()->DeleteSprite(&world[0]);
  draw();
  EXPECT_EQ(at(40), ring[0]);
  EXPECT_EQ(at(-40), ring[1]);
  for (NLSPRITEID& id : world) DirectXPac->GetLSpriteCtrl()->DeleteSprite(&id);
  DirectXPac->GetTLSpriteCtrl()->DeleteSprite(&screen);
  white->Release();
}

// Each word runs its last copy's delay plus its own length, then Play answers false; a stop mid-way hides
// the word and ends it on the next Play.
TEST_F(GameMainSceneTest, WordsRunTheirLengthAndStopAtOnce) {
  ASSERT_TRUE(StartStage({}));
  const int group = Scene()->GetGroup();
  std::unique_ptr<A_EffectASQ_ReadyCtrl> ready(new A_EffectASQ_ReadyCtrl());
  std::unique_ptr<A_EffectASQ_TimeUpCtrl> timeUp(new A_EffectASQ_TimeUpCtrl());
  std::unique_ptr<A_EffectASQ_SayItCtrl> miss(new A_EffectASQ_SayItCtrl());
  std::unique_ptr<A_EffectASQ_GantroCtrl> clear(new A_EffectASQ_GantroCtrl());
  ASSERT_TRUE(ready->Create(group, 0.0f) && timeUp->Create(group, 0.0f) && miss->Create(group, 0.0f) &&
              clear->Create(group, 0.0f));
  struct Case {
    A_EffectASQCtrlBasePS* word;
    int trueCalls;
  };
  for (const Case& c : {Case{ready.get(), 84}, Case{timeUp.get(), 116}, Case{miss.get(), 166}, Case{clear.get(), 78}}) {
    int calls = 0;
    while (c.word->Play() && calls < 1000) {
      c.word->Update();
      ++calls;
    }
    EXPECT_EQ(calls, c.trueCalls) << c.word->kind;
    EXPECT_FALSE(c.word->Play());
  }
  std::unique_ptr<A_EffectASQ_ReadyCtrl> stopped(new A_EffectASQ_ReadyCtrl());
  ASSERT_TRUE(stopped->Create(group, 0.0f));
  for (int i = 0; i < 20; ++i) stopped->Play();
  stopped->Stop();
  EXPECT_TRUE(stopped->Play());
  EXPECT_FALSE(stopped->Play());
  // A missing image fails the word with nothing built.
  std::unique_ptr<A_EffectASQ_TalkCtrl> talk(new A_EffectASQ_TalkCtrl());
  const float offset[2] = {0, 0};
  EXPECT_FALSE(talk->Create(group, -1, "NO_SUCH_IMAGE", offset, 0.0f));
  EXPECT_FALSE(talk->Play());
}

// Release frees the skill cut-in, then the words, then the dance panel, as the screen controller's ids show:
// a freed id is the first one given out again, so new sprites come back in the reverse order of the frees.
TEST_F(GameMainSceneTest, ReleaseFreesTheCutInThenTheWordsThenTheDancePanel) {
  ASSERT_TRUE(StartStage({}));
  NdxgTLSpriteCtrl* screen = DirectXPac->GetTLSpriteCtrl();
  struct Owner {
    const char* name;
    float low, high;  // its sprites' depths
    std::vector<int32_t> ids;
  };
  Owner owners[3] = {{"dance panel", 990.0f, 1001.0f, {}}, {"words", 500.0f, 510.0f, {}}, {"cut-in", 290.0f, 320.0f, {}}};
  size_t tracked = 0;
  for (int32_t id = 0; id < 65536; ++id) {
    int32_t group = -1;
    float depth = 0.0f;
    if (!screen->IsValidSprite(id) || !screen->GetGroup(&group, id) || group != Scene()->GetGroup()) continue;
    screen->GetPriority(&depth, id);
    for (Owner& o : owners) {
      if (depth >= o.low && depth < o.high) {
        o.ids.push_back(id);
        ++tracked;
      }
    }
  }
  for (const Owner& o : owners) ASSERT_FALSE(o.ids.empty()) << o.name;
  Scene()->Release();
  std::vector<int32_t> reissued;
  for (size_t found = 0; found < tracked;) {
    NdxgS2Type r;
    r.Reset(0);
    NTLSPRITEID id = -1;
    if (!screen->CreateSprite(&id, r, nullptr)) break;
    reissued.push_back(id);
    for (const Owner& o : owners) found += size_t(std::count(o.ids.begin(), o.ids.end(), int32_t(id)));
  }
  // Where each owner's ids come back: all of one owner's before any of the next one's.
  auto first = [&](const Owner& o) {
    size_t at = reissued.size();
    for (int32_t id : o.ids) at = std::min(at, size_t(std::find(reissued.begin(), reissued.end(), id) - reissued.begin()));
    return at;
  };
  auto last = [&](const Owner& o) {
    size_t at = 0;
    for (int32_t id : o.ids) at = std::max(at, size_t(std::find(reissued.begin(), reissued.end(), id) - reissued.begin()));
    return at;
  };
  EXPECT_LT(last(owners[0]), first(owners[1])) << "the dance panel is freed after the words";
  EXPECT_LT(last(owners[1]), first(owners[2])) << "the words are freed after the cut-in";
  EXPECT_LT(last(owners[2]), reissued.size());
  for (int32_t id : reissued) {
    NTLSPRITEID gone = id;
    screen->DeleteSprite(&gone);
  }
}

// The three-run demo hashes: positions of the random generator and of playback, per frame.
uint64_t DemoFrameHash(const SC_GameMain* scene) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(GetRandom()->GetState());
  mix(uint64_t(scene->demoStream->cursor.position));
  mix(uint64_t(scene->timeLeft));
  for (int k = 0; k < kKeyCount; ++k) mix(scene->keyTable[k]->held | scene->keyTable[k]->pushed << 1);
  return h;
}

TEST_F(GameMainSceneTest, DemoReplaysTheSameAndEndsOnEnterWithoutTouchingTheRecord) {
  std::vector<uint64_t> runs[2];
  for (std::vector<uint64_t>& hashes : runs) {
    SC_GameMain::enemyAttackParity = 0;
    ASSERT_TRUE(StartStage({0, 3, 0, 1}));
    std::remove((ModuleDir + kSaveFileName).c_str());
    SC_GameMain* scene = Scene();
    ASSERT_NE(scene->demoStream, nullptr);
    EXPECT_EQ(CountSounds("BGM_MAIN_1"), 0) << "no stage music in a demo";
    ASSERT_NE(scene->demoCaption, nullptr);
    EXPECT_TRUE(DirectXPac->GetTLSpriteCtrl()->IsVisible(scene->demoCaption->mc_sprite));
    EXPECT_NE(scene->keyTable, KeyStateTable);
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(Frame());
      hashes.push_back(DemoFrameHash(scene));
    }
    UseBenchKeys();
    PushKey(kPauseKey);
    Frame();
    EXPECT_EQ(CountSounds("SE_PAUSE"), 0) << "a demo cannot be paused";
    const uint32_t lives = WPGM006::GetCommParam()->lives, coins = WPGM006::GetCommParam()->coins;
    PushKey(kEnter);
    RunUntilRequest(10);
    EXPECT_EQ(LastRequest(), SCENE_TITLE);
    EXPECT_EQ(CountSounds("SE_ENTER"), 1);
    // The framework goes on updating the scene through the cross-fade (the bench has no title to fade
    // to, so the updates are made here): an ended demo stands still.
    ASSERT_EQ(Scene(), scene);
    const int32_t position = scene->demoStream->cursor.position;
    const uint32_t random = GetRandom()->GetState();
    for (int i = 0; i < 10; ++i) scene->Update(0);
    EXPECT_EQ(scene->demoStream->cursor.position, position);
    EXPECT_EQ(GetRandom()->GetState(), random);
    EXPECT_EQ(WPGM006::GetCommParam()->lives, lives);
    EXPECT_EQ(WPGM006::GetCommParam()->coins, coins);
    EXPECT_FALSE(std::filesystem::exists(ModuleDir + kSaveFileName));
    RunToEnd(200);
    game.Release();
  }
  EXPECT_EQ(runs[0], runs[1]);
}

// A demo frame's whole play state: the generator, playback, time and phase; every actor's place and HP; the
// player's SP, the record's coins, lives and level and the stage's keys; every item (drops and treasures)
// with its kind, state and place; the capsules; the effects; the camera's point and zoom.
uint64_t DemoPlayHash(const SC_GameMain* scene) {
  uint64_t h = DemoFrameHash(scene);
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  auto mixFloat = [&mix](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    mix(bits);
  };
  auto mixPos = [&mixFloat](uint32_t id) {
    float pos[2] = {0.0f, 0.0f};
    ObjectRegistry::GetPos(pos, id);
    mixFloat(pos[0]);
    mixFloat(pos[1]);
  };
  mix(uint64_t(scene->phase));
  int32_t hp[2] = {0, 0}, sp[2] = {0, 0};
  scene->playerCtrl->GetHp(hp);
  scene->playerCtrl->GetSp(sp);
  for (int32_t v : {hp[0], hp[1], sp[0], sp[1]}) mix(uint32_t(v));
  for (uint32_t id : scene->playerCtrl->GetIds()) mixPos(id);
  for (const A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls) {
    for (uint32_t id : ctrl->GetIds()) {
      mixPos(id);
      if (const A_Obj_EnemyBase* enemy = dynamic_cast<const A_Obj_EnemyBase*>(ObjectRegistry::Get(id)))
        mix(uint64_t(uint32_t(enemy->GetHp())));
    }
  }
  const CommParamType* record = WPGM006::GetCommParam();
  for (uint32_t v : {record->coins, record->lives, record->progress.level, record->progress.levelPoints,
                     uint32_t(GetStagePlayState().keys)})
    mix(v);
  for (const auto& entry : scene->itemCtrl->GetItems()) {
    const A_ItemBase* item = entry.second;
    float pos[2];
    item->GetPos(pos);
    for (int32_t v : {entry.first, item->GetKind(), item->GetState(), item->GetFrame(), int32_t(item->IsVisible())})
      mix(uint32_t(v));
    mixFloat(pos[0]);
    mixFloat(pos[1]);
  }
  for (int32_t i = 0; scene->capsuleCtrl && i < scene->capsuleCtrl->GetCount(); ++i) {
    const A_Capsule* capsule = scene->capsuleCtrl->GetCapsule(i);
    mix(uint32_t(capsule->state));
    mix(uint32_t(capsule->treasureId));
  }
  mix(scene->effectCtrl->GetCount());
  for (size_t i = 0; i < scene->effectCtrl->GetCount(); ++i) mix(uint32_t(scene->effectCtrl->GetEffect(i)->GetKind()));
  mixFloat(scene->map->GetScroll()[0]);
  mixFloat(scene->map->GetScroll()[1]);
  // The camera as the device has it: the view's point and the projection's zoom.
  D3DMATRIX view = {}, projection = {};
  IDirect3DDevice9* device = DirectXPac->GetGraphics()->GetDevice();
  device->GetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_PROJECTION, &projection);
  for (float f : {view._41, view._42, projection._11, projection._22}) mixFloat(f);
  return h;
}

// Each demo replays its whole recording with the same per-frame hashes twice in a row, and each one's
// sequence is kept in the source tree (golden/demoN.hashes), so that a change of the game's behaviour shows
// as a change of those files. Run with QV_UPDATE_GOLDEN=1 to write them anew when the behaviour changes on
// purpose.
TEST_F(GameMainSceneTest, DemosReplayIdenticallyAndMatchTheirGoldenFiles) {
  render = false;
  for (int32_t demo = 1; demo <= 3; ++demo) {
    std::vector<uint64_t> runs[2];
    for (std::vector<uint64_t>& hashes : runs) {
      SC_GameMain::enemyAttackParity = 0;
      // The new game's dance marks, drawn at random, lie in the capsules: fixed here.
      ASSERT_TRUE(SceneBench::StartStage(0, false, [demo](CommParamType& record) {
        record.demoNumber = demo;
        for (StageItem& capsule : record.stages[0].lists[kListDance]) capsule.value = uint8_t(capsule.x % kDanceMarks);
      }));
      SC_GameMain* scene = Scene();
      ASSERT_NE(scene->demoStream, nullptr);
      const size_t length = scene->demoStream->recording.words.size();
      for (size_t i = 0; i < length + 200 && requests.empty(); ++i) {
        ASSERT_TRUE(Frame());
        hashes.push_back(DemoPlayHash(scene));
      }
      ASSERT_EQ(LastRequest(), SCENE_TITLE) << "demo " << demo;
      EXPECT_EQ(size_t(scene->demoStream->cursor.position), length - 1) << "demo " << demo << " played whole";
      EXPECT_GE(hashes.size(), length - 1) << "demo " << demo;
      RunToEnd(200);
      game.Release();
    }
    EXPECT_EQ(runs[0], runs[1]) << "demo " << demo;
    const std::string golden =
        std::string("Z:") + QV_SOURCE_DIR + "/tests/module/golden/demo" + std::to_string(demo) + ".hashes";
    if (std::getenv("QV_UPDATE_GOLDEN")) {
      std::ofstream out(golden, std::ios::trunc);
      for (uint64_t h : runs[0]) out << std::hex << h << "\n";
      continue;
    }
    std::ifstream in(golden);
    ASSERT_TRUE(in) << golden;
    std::vector<uint64_t> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(std::stoull(line, nullptr, 16));
    ASSERT_EQ(runs[0].size(), expected.size()) << "demo " << demo;
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(runs[0][i], expected[i]) << "demo " << demo << ": first difference at frame " << i;
  }
}

// Left idle, the title plays its three demonstrations in turn. Each plays its whole recording, read back
// frame by frame: the player is never finished and no miss or clear phase comes, the playback reaches the
// recording's last word, and the title comes back.
TEST_F(GameMainSceneTest, TheIdleTitlePlaysEachDemoToItsEndWithoutAMiss) {
  ASSERT_TRUE(Start(SCENE_TITLE));
  game.followRequests = true;
  for (int32_t demo = 1; demo <= 3; ++demo) {
    SC_Title* title = nullptr;
    for (int i = 0; i < 400 && !title; ++i) {
      ASSERT_TRUE(Frame());
      title = dynamic_cast<SC_Title*>(WPGM006::GetCurrentScene());
    }
    ASSERT_NE(title, nullptr) << "before demo " << demo;
    title->mc_idleCounter = SC_Title::kIdleFrames;
    for (int i = 0; i < 400 && !Scene(); ++i) ASSERT_TRUE(Frame());
    SC_GameMain* scene = Scene();
    ASSERT_NE(scene, nullptr) << "demo " << demo;
    ASSERT_EQ(WPGM006::GetCommParam()->demoNumber, demo);
    ASSERT_NE(scene->demoStream, nullptr);
    const size_t length = scene->demoStream->recording.words.size();
    requests.clear();
    for (size_t f = 0; f <= length + 10 && requests.empty(); ++f) {
      ASSERT_TRUE(Frame());
      ASSERT_FALSE(scene->playerCtrl->IsPlayerFinished()) << "demo " << demo << ", frame " << f;
      ASSERT_LT(scene->phase, SC_GameMain::PHASE_MISS)
          << "demo " << demo << ", frame " << f << ": phase " << scene->phase;
    }
    EXPECT_EQ(LastRequest(), SCENE_TITLE) << "demo " << demo;
    EXPECT_EQ(size_t(scene->demoStream->cursor.position), length - 1) << "demo " << demo << " played whole";
    EXPECT_TRUE(scene->IsDemoFinished()) << "demo " << demo;
  }
}

}  // namespace
