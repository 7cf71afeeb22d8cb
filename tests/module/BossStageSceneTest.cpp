// The five boss stages of the sample data in the main game scene, one table row each: the boss stands
// where its stage places it and shows there, speaks its bubble while it stands still, fights (Pemsa drops
// its beams, Zelko throws its bombs, both seen on screen), and, struck by the player's sword until its HP
// is gone, dies in explosions and white flashes and does not come back, the normal enemies beside it
// forced out; the stage is cleared, saved, and the stage select asked for. Pemsa's two helpers walk the
// floor of its arena, hurt on touch and fall to the sword. A screenshot of each bubble and missile is kept
// in scene_shots/.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "A_EffectCtrl.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Enemy_Boss.h"
#include "A_Obj_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Enemy_Atk_Zelko.h"
#include "A_Obj_Player.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "GraphicsBench.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "SaveGame.h"
#include "SceneBench.h"
#include "SceneChecks.h"
#include "StageInfo.h"

namespace {
struct BossCase {
  const char* name;
  uint32_t mapPosition;
  int32_t kind;
  int32_t missileKind;  // what its fight is seen to launch; 0 none
  bool moves;           // Lurra only turns towards the player
};
const BossCase kBosses[] = {{"Tovel", 8, OBJ_BOSS_TOVEL, 0, true},
                            {"Pemsa", 17, OBJ_BOSS_PEMSA, OBJ_MISSILE_PEMSA_BEAM, true},
                            {"Lurra", 26, OBJ_BOSS_LURRA, 0, false},
                            {"Zelko", 35, OBJ_BOSS_ZELKO, OBJ_MISSILE_ZELKO, true},
                            {"Ardun", 44, OBJ_BOSS_ARDUN, 0, true}};

// A window of the screen around a point.
struct Window {
  int x0, y0, x1, y1;
};

class BossStageSceneTest : public SceneBench, public ::testing::WithParamInterface<BossCase> {
 protected:
  static SC_GameMain* Scene() { return StageScene(); }
  static A_ObjCtrl_Enemy_BossBase* BossCtrl(SC_GameMain* scene) {
    for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls)
      if (ctrl->IsBoss()) return static_cast<A_ObjCtrl_Enemy_BossBase*>(ctrl);
    return nullptr;
  }
  // Draws the scene into the back buffer and reads it.
  static bool Draw(GraphicsBench* pixels) {
    IDirect3DDevice9* device = DirectXPac->GetGraphics()->GetDevice();
    if (FAILED(device->BeginScene())) return false;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Scene()->Render();
    device->EndScene();
    return pixels->ReadBack(device);
  }
  static bool White(uint32_t c) { return (c & 0xF0F0F0u) == 0xF0F0F0u; }
  // The screen window of half-size (hw, hh) around an object: its world position less the scroll, drawn
  // 16 pixels lower (the sprites' placement), clipped to the screen.
  static Window Around(const A_ObjectBase* o, int hw, int hh) {
    float pos[2];
    o->GetPos(pos);
    const float* scroll = Scene()->map->GetScroll();
    const int x = int(pos[0] - scroll[0]), y = int(pos[1] - scroll[1]) + 16;
    return {std::max(0, x - hw), std::max(0, y - hh), std::min(640, x + hw), std::min(480, y + hh)};
  }
  static int Differing(const GraphicsBench& a, const GraphicsBench& b, const Window& w) {
    int n = 0;
    for (int y = w.y0; y < w.y1; ++y)
      for (int x = w.x0; x < w.x1; ++x) n += (a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF);
    return n;
  }
  // Pixels of the object's own sprite around its position: those that change when it is hidden.
  static int ShownPixels(const A_ObjectBase* o, int half) {
    GraphicsBench shown, hidden;
    const Window w = Around(o, half, half);
    if (!Draw(&shown)) return -1;
    GetWorldSpriteCtrl()->SetVisible(o->GetSprite(), false);
    const bool drawn = Draw(&hidden);
    GetWorldSpriteCtrl()->SetVisible(o->GetSprite(), true);
    return drawn ? Differing(shown, hidden, w) : -1;
  }
  static bool Mirrored(const A_ObjectBase* o) {
    bool flip = false;
    GetWorldSpriteCtrl()->GetFlipX(&flip, o->GetSprite());
    return flip;
  }
  // The normal enemy of a kind that the stage places once, or null.
  static A_Obj_EnemyBase* PlacedEnemy(int32_t kind) {
    for (A_ObjCtrl_EnemyBase* ctrl : Scene()->enemyCtrls)
      if (!ctrl->IsBoss() && ctrl->GetFirstKind() == kind && ctrl->GetMainCount() == 1) return ctrl->GetEnemy(0);
    return nullptr;
  }
  // Pemsa's helpers walk the floor of the arena, each on its own stretch, so that neither comes near the
  // player's start: the small one between the enemy walls at x 160-192 and 736-768, the tall one, which no
  // jump clears, beyond. Both hurt a player they touch; the sword beats the small one.
  void CheckPemsaHelpers(A_Obj_Player* player) {
    A_Obj_EnemyBase* helpers[2] = {PlacedEnemy(36), PlacedEnemy(37)};
    ASSERT_TRUE(helpers[0] && helpers[1]) << "both helpers are placed";
    const float stretches[2][2] = {{192.0f, 736.0f}, {768.0f, 992.0f}};
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int i = 0; i < 900; ++i) {
      ASSERT_TRUE(FightFrame());
      for (int k = 0; k < 2; ++k) {
        if (helpers[k]->GetLifeState() != ENEMY_ACTIVE) continue;
        float pos[2];
        helpers[k]->GetPos(pos);
        lo[k] = std::min(lo[k], pos[0]);
        hi[k] = std::max(hi[k], pos[0]);
      }
    }
    const int shown = ShownPixels(helpers[0], 48);
    std::printf("the small helper: %d pixels\n", shown);
    EXPECT_GT(shown, 20 * 20) << "the small helper's pixels on the first screen";
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "the small helper" : "the tall helper");
      std::printf("helper %d walked x %.1f-%.1f\n", 36 + k, lo[k], hi[k]);
      EXPECT_GT(hi[k] - lo[k], 32.0f) << "walks";
      EXPECT_GE(lo[k], stretches[k][0]);
      EXPECT_LE(hi[k], stretches[k][1]);
      // Touched, the player is hurt (once the blink of any earlier hit has passed).
      const uint32_t id = Scene()->playerCtrl->GetPlayerId();
      for (int i = 0; i < 300 && ObjectRegistry::IsBlinking(id); ++i) ASSERT_TRUE(FightFrame());
      ASSERT_FALSE(ObjectRegistry::IsBlinking(id));
      const PlayerStatus& status = player->GetStatus();
      player->AddHp(status.hpMax - status.hp, false, nullptr);
      for (int i = 0; i < 2; ++i) {  // each controller's attacks are tested every second frame
        float at[2];
        helpers[k]->GetPos(at);
        player->SetPos(at);
        ASSERT_TRUE(Frame());
      }
      EXPECT_LT(status.hp, status.hpMax) << "hurts on touch";
    }
    A_Obj_EnemyBase* small = helpers[0];
    int strikes = 0;
    for (int i = 0; i < 2000 && small->GetLifeState() == ENEMY_ACTIVE; ++i) {
      float pos[2];
      small->GetPos(pos);
      const float beside[2] = {pos[0] - 40.0f, pos[1]};
      player->SetPos(beside);
      ObjectRegistry::SetFacing(Scene()->playerCtrl->GetPlayerId(), 1);
      if (i % 2 == 0) PushKey(PLAYER_KEY_ATTACK);
      const int32_t hp = small->GetHp();
      ASSERT_TRUE(FightFrame());
      strikes += small->GetHp() < hp;
    }
    std::printf("the small helper: %d strikes\n", strikes);
    EXPECT_GT(strikes, 0);
    EXPECT_LE(small->GetHp(), 0) << "beaten by the sword";
  }
  // One frame of play with the player kept alive, so that a long fight never ends in a miss.
  bool FightFrame() {
    A_Obj_Player* player = Scene()->playerCtrl->GetPlayer();
    const PlayerStatus& status = player->GetStatus();
    if (status.hp < status.hpMax) player->AddHp(status.hpMax - status.hp, false, nullptr);
    return Frame();
  }
  // The first launched missile of the kind that stands wholly on screen clear of the boss (which a ring
  // bomb may be behind), or null.
  static A_ObjectBase* MissileOnScreen(A_ObjCtrl_EnemyBase* ctrl, int32_t kind, const A_ObjectBase* boss) {
    float at[2];
    boss->GetPos(at);
    const std::vector<uint32_t>& ids = ctrl->GetIds();
    for (size_t i = size_t(ctrl->GetMainCount()); i < ids.size(); ++i) {
      A_ObjectBase* o = ObjectRegistry::Get(ids[i]);
      if (o == nullptr || o->GetKind() != kind) continue;
      if (kind == OBJ_MISSILE_ZELKO && static_cast<A_Obj_Enemy_Atk_Zelko*>(o)->IsIdle()) continue;
      float pos[2];
      o->GetPos(pos);
      if (std::abs(pos[0] - at[0]) < 80.0f && std::abs(pos[1] - at[1]) < 80.0f) continue;
      const Window w = Around(o, 32, 32);
      if (w.x1 - w.x0 == 64 && w.y1 - w.y0 == 64 && GetWorldSpriteCtrl()->IsVisible(o->GetSprite())) return o;
    }
    return nullptr;
  }
};

TEST_P(BossStageSceneTest, TheBossShowsSpeaksFightsIsStruckDownInExplosionsAndTheStageIsCleared) {
  const BossCase& c = GetParam();
  render = false;
  // A player of the last level, whose sword takes even Ardun's HP in a few dozen strikes.
  ASSERT_TRUE(StartStage(c.mapPosition, true, [](CommParamType& r) { r.progress.level = 9; }));
  CommParamType* record = WPGM006::GetCommParam();
  SC_GameMain* scene = Scene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->bossIndex, int32_t(c.mapPosition / 9));
  A_ObjCtrl_Enemy_BossBase* ctrl = BossCtrl(scene);
  ASSERT_NE(ctrl, nullptr);
  ASSERT_EQ(ctrl->GetMainCount(), 1);
  auto* boss = static_cast<A_Obj_Enemy_BossBase*>(ctrl->GetEnemy(0));
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->GetKind(), c.kind);
  EXPECT_TRUE(boss->HasTalk()) << "its bubble image is loaded";

  // It stands where the stage places it, in sight.
  float spawn[2];
  boss->GetPos(spawn);
  const float* scroll = scene->map->GetScroll();
  EXPECT_TRUE(spawn[0] - scroll[0] > 0.0f && spawn[0] - scroll[0] < 640.0f && spawn[1] - scroll[1] > 0.0f &&
              spawn[1] - scroll[1] < 480.0f)
      << spawn[0] << ", " << spawn[1];

  // The entrance: the restart, the bubble's sequence (its Play answers true 105 times), then 31 frames of
  // standing; the bubble shows over the scene while it plays and is gone after, when the view has grown to
  // full size and the body shows where it stands.
  int bubbleFrames = 0, entrance = 0;
  GraphicsBench speaking, after;
  const Window bubbleWindow = Around(boss, 200, 160);
  while (scene->phase == SC_GameMain::PHASE_BOSS_ENTRANCE && entrance < 400) {
    ASSERT_TRUE(Frame());
    ++entrance;
    bubbleFrames += boss->GetIntroStep() == 1;
    if (bubbleFrames == 50) {
      ASSERT_TRUE(Draw(&speaking));
      TakeShot(game, (std::string("boss-") + c.name + ".bmp").c_str());
    }
    if (boss->GetIntroStep() == 2 && boss->GetCounter() == 20) {
      ASSERT_TRUE(Draw(&after));
      EXPECT_GT(ShownPixels(boss, 16), 16 * 16) << "the body's pixels where it stands";
    }
    float pos[2];
    boss->GetPos(pos);
    if (scene->phase == SC_GameMain::PHASE_BOSS_ENTRANCE) { ASSERT_EQ(pos[0], spawn[0]) << "stands still"; }
  }
  EXPECT_EQ(bubbleFrames, 1 + 105);
  EXPECT_GE(entrance, 137);
  EXPECT_TRUE(ctrl->IsStarted());
  EXPECT_GT(Differing(speaking, after, bubbleWindow), 64 * 64) << "the speech bubble";

  // The fight: it leaves its place (Lurra turns to face the player instead), and what it launches is seen.
  A_Obj_Player* player = scene->playerCtrl->GetPlayer();
  ASSERT_NE(player, nullptr);
  bool moved = false, missileSeen = c.missileKind == 0;
  for (int i = 0; i < 5000 && !(moved && missileSeen); ++i) {
    ASSERT_TRUE(FightFrame());
    ASSERT_LT(scene->phase, SC_GameMain::PHASE_MISS) << "no miss, no end";
    float pos[2];
    boss->GetPos(pos);
    moved = moved || pos[0] != spawn[0] || pos[1] != spawn[1];
    A_ObjectBase* missile = missileSeen ? nullptr : MissileOnScreen(ctrl, c.missileKind, boss);
    if (missile && ShownPixels(missile, 8) > 8 * 8) {
      missileSeen = true;
      TakeShot(game, (std::string("boss-") + c.name + "-missile.bmp").c_str());
    }
  }
  EXPECT_EQ(moved, c.moves);
  EXPECT_TRUE(missileSeen) << "its missiles' pixels";
  if (!c.moves) {
    for (float side : {-96.0f, 96.0f}) {
      const float at[2] = {spawn[0] + side, spawn[1]};
      player->SetPos(at);
      ASSERT_TRUE(FightFrame());
      EXPECT_EQ(Mirrored(boss), side < 0.0f) << "faces the player";
    }
  }

  if (c.kind == OBJ_BOSS_PEMSA) {
    CheckPemsaHelpers(player);
    if (HasFatalFailure()) return;
  }

  // Normal enemies beside the boss: a trap, active at once, and a frog waiting to appear.
  std::vector<std::vector<SpawnRecord>> lists(7);
  lists[0] = {{4, 10}};
  lists[6] = {{6, 10}};
  const size_t bossCtrls = scene->enemyCtrls.size();
  ASSERT_TRUE(CreateEnemyCtrls(scene->enemyCtrls, player, lists, scene->GetGroup()));
  ASSERT_EQ(scene->enemyCtrls.size(), bossCtrls + 2);
  ASSERT_TRUE(FightFrame());
  EXPECT_TRUE(scene->enemyCtrls.back()->AnyEnemyAlive()) << "the trap";

  // The player's sword: the player is held beside the boss, facing it, and swings.
  const size_t objects = ObjectRegistry::Count();
  int strikes = 0;
  for (int i = 0; i < 6000 && scene->phase < SC_GameMain::PHASE_MISS; ++i) {
    float pos[2];
    boss->GetPos(pos);
    const bool fromLeft = pos[0] > 160.0f;
    const float beside[2] = {pos[0] + (fromLeft ? -56.0f : 56.0f), pos[1]};
    player->SetPos(beside);
    ObjectRegistry::SetFacing(scene->playerCtrl->GetPlayerId(), fromLeft ? 1 : 0);
    if (i % 2 == 0) PushKey(PLAYER_KEY_ATTACK);
    const int32_t hp = boss->GetHp();
    ASSERT_TRUE(FightFrame());
    strikes += boss->GetHp() < hp;
  }
  std::printf("%s: %d strikes\n", c.name, strikes);
  ASSERT_EQ(scene->phase, SC_GameMain::PHASE_BOSS_BEATEN) << boss->GetHp() << " HP left";
  EXPECT_LE(boss->GetHp(), 0);

  // The defeat: explosions and the boss-death effect at once, the screen white on its 16th frame; the
  // scene forces every normal enemy out.
  ASSERT_TRUE(Frame());
  for (A_ObjCtrl_EnemyBase* normal : scene->enemyCtrls) {
    if (normal->IsBoss()) continue;
    ASSERT_EQ(normal->GetMainCount(), 1);
    EXPECT_EQ(normal->GetEnemy(0)->GetLifeState(), ENEMY_GONE) << normal->GetFirstKind();
    EXPECT_FALSE(GetWorldSpriteCtrl()->IsVisible(normal->GetEnemy(0)->GetSprite())) << normal->GetFirstKind();
  }
  EXPECT_EQ(boss->GetDyingStep(), 1);
  EXPECT_TRUE(scene->effectCtrl->HasKind(EFFECT_BOMB));
  EXPECT_TRUE(scene->effectCtrl->HasKind(EFFECT_BOSS_DIE));
  const float away[2] = {32.0f * 3, 32.0f * 11};
  player->SetPos(away);
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(Frame());
  GraphicsBench pixels;
  // Away from the HUD, which is drawn over the world.
  const int xs[3] = {160, 320, 630}, ys[3] = {300, 470, 240};
  ASSERT_TRUE(Draw(&pixels));
  int whiteBefore = 0;
  for (int k = 0; k < 3; ++k) whiteBefore += White(pixels.Pixel(xs[k], ys[k]));
  EXPECT_LT(whiteBefore, 3);
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Draw(&pixels));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(White(pixels.Pixel(xs[k], ys[k]))) << std::hex << pixels.Pixel(xs[k], ys[k]);

  // The fade, the wait for the effect, the jingle and the clear; the boss never comes back and drops nothing.
  std::remove((ModuleDir + kSaveFileName).c_str());
  int finishedAt = -1, jingleAt = -1;
  for (int i = 0; i < kJingleFrames && requests.empty(); ++i) {
    ASSERT_TRUE(Frame());
    if (finishedAt < 0 && boss->IsFinished()) finishedAt = frame;
    if (finishedAt >= 0) { ASSERT_TRUE(boss->IsFinished()) << "stays dead"; }
    if (jingleAt < 0 && CountSounds("JIN_STAGECLEAR") > 0) jingleAt = frame;
    EXPECT_LE(ObjectRegistry::Count(), objects);
  }
  ASSERT_GT(finishedAt, 0);
  EXPECT_GE(jingleAt, finishedAt);
  EXPECT_EQ(CountSounds("JIN_STAGECLEAR"), 1);
  EXPECT_EQ(LastRequest(), SCENE_STAGESELECT_BACK);
  const int32_t stage = GetStagePlayState().stageIndex;
  EXPECT_EQ(record->stages[stage].lists[kListExit].at(0).flag, 1);
  EXPECT_TRUE(std::filesystem::exists(ModuleDir + kSaveFileName));
  std::remove((ModuleDir + kSaveFileName).c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryBoss, BossStageSceneTest, ::testing::ValuesIn(kBosses),
                         [](const ::testing::TestParamInfo<BossCase>& info) { return std::string(info.param.name); });
}  // namespace
