// The first boss's stage of the sample data in the main game scene: the speech bubble, the fight, the
// defeat with its explosions and white flashes, the stage clear and the next scene.
#include <cstdio>
#include <filesystem>

#include "A_EffectCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Enemy_Boss.h"
#include "A_Obj_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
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
#include "StageInfo.h"

namespace {
class BossStageSceneTest : public SceneBench {
 protected:
  static SC_GameMain* Scene() { return StageScene(); }
  static A_ObjCtrl_Enemy_BossBase* BossCtrl(SC_GameMain* scene) {
    for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls)
      if (ctrl->IsBoss()) return static_cast<A_ObjCtrl_Enemy_BossBase*>(ctrl);
    return nullptr;
  }
  static int32_t Animation(const A_ObjectBase* o) {
    int32_t a = -1;
    GetWorldSpriteCtrl()->GetAnimationIndex(&a, o->GetSprite());
    return a;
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
};

TEST_F(BossStageSceneTest, TheFirstBossSpeaksFightsIsBeatenInExplosionsAndTheStageIsCleared) {
  render = false;
  ASSERT_TRUE(StartStage(8, true));
  CommParamType* record = WPGM006::GetCommParam();
  SC_GameMain* scene = Scene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->bossIndex, 0);
  A_ObjCtrl_Enemy_BossBase* ctrl = BossCtrl(scene);
  ASSERT_NE(ctrl, nullptr);
  ASSERT_EQ(ctrl->GetMainCount(), 1);
  auto* tovel = static_cast<A_Obj_Enemy_BossBase*>(ctrl->GetEnemy(0));
  ASSERT_NE(tovel, nullptr);
  EXPECT_EQ(tovel->GetKind(), OBJ_BOSS_TOVEL);
  EXPECT_TRUE(tovel->HasTalk()) << "the first boss's bubble images are loaded";

  // The entrance: the restart, the bubble's sequence (its Play answers true 105 times), then 31 frames of
  // standing.
  int bubbleFrames = 0, entrance = 0;
  float spawn[2];
  tovel->GetPos(spawn);
  while (scene->phase == SC_GameMain::PHASE_BOSS_ENTRANCE && entrance < 400) {
    ASSERT_TRUE(Frame());
    ++entrance;
    bubbleFrames += tovel->GetIntroStep() == 1;
    float pos[2];
    tovel->GetPos(pos);
    if (scene->phase == SC_GameMain::PHASE_BOSS_ENTRANCE) { ASSERT_EQ(pos[0], spawn[0]) << "stands still"; }
  }
  EXPECT_EQ(bubbleFrames, 1 + 105);
  EXPECT_GE(entrance, 137);
  EXPECT_TRUE(ctrl->IsStarted());

  // The fight: it glides off, and shows its attack while the player stands next to it.
  A_ObjectBase* player = scene->playerCtrl->GetPlayer();
  ASSERT_NE(player, nullptr);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(Frame());
  float pos[2];
  tovel->GetPos(pos);
  EXPECT_TRUE(pos[0] != spawn[0] || pos[1] != spawn[1]) << "glides";
  bool attacked = false;
  for (int i = 0; i < 20 && !attacked; ++i) {
    tovel->GetPos(pos);
    const float beside[2] = {pos[0] + 40.0f, pos[1]};
    player->SetPos(beside);
    ASSERT_TRUE(Frame());
    attacked = Animation(tovel) == 2;
  }
  EXPECT_TRUE(attacked);
  const float away[2] = {32.0f * 3, 32.0f * 11};
  player->SetPos(away);

  // Normal enemies beside the boss: a trap, active at once, and a frog waiting to appear.
  std::vector<std::vector<SpawnRecord>> lists(7);
  lists[0] = {{4, 10}};
  lists[6] = {{6, 10}};
  const size_t bossCtrls = scene->enemyCtrls.size();
  ASSERT_TRUE(CreateEnemyCtrls(scene->enemyCtrls, player, lists, scene->GetGroup()));
  ASSERT_EQ(scene->enemyCtrls.size(), bossCtrls + 2);
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(scene->enemyCtrls.back()->AnyEnemyAlive()) << "the trap";

  // The defeat: explosions and the boss-death effect at once, the screen white on its 16th frame; the
  // scene forces every normal enemy out.
  const size_t objects = ObjectRegistry::Count();
  tovel->AddHp(-tovel->GetHp(), true, nullptr);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(scene->phase, SC_GameMain::PHASE_BOSS_BEATEN);
  ASSERT_TRUE(Frame());
  for (A_ObjCtrl_EnemyBase* normal : scene->enemyCtrls) {
    if (normal->IsBoss()) continue;
    ASSERT_EQ(normal->GetMainCount(), 1);
    EXPECT_EQ(normal->GetEnemy(0)->GetLifeState(), ENEMY_GONE) << normal->GetFirstKind();
    EXPECT_FALSE(GetWorldSpriteCtrl()->IsVisible(normal->GetEnemy(0)->GetSprite())) << normal->GetFirstKind();
  }
  EXPECT_EQ(tovel->GetDyingStep(), 1);
  EXPECT_TRUE(scene->effectCtrl->HasKind(EFFECT_BOMB));
  EXPECT_TRUE(scene->effectCtrl->HasKind(EFFECT_BOSS_DIE));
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
  for (int i = 0; i < 1500 && requests.empty(); ++i) {
    ASSERT_TRUE(Frame());
    if (finishedAt < 0 && tovel->IsFinished()) finishedAt = frame;
    if (finishedAt >= 0) { ASSERT_TRUE(tovel->IsFinished()) << "stays dead"; }
    if (jingleAt < 0 && CountSounds("JIN_STAGECLEAR") > 0) jingleAt = frame;
    EXPECT_LE(ObjectRegistry::Count(), objects);
  }
  ASSERT_GT(finishedAt, 0);
  EXPECT_GE(jingleAt, finishedAt);
  EXPECT_EQ(CountSounds("JIN_STAGECLEAR"), 1);
  EXPECT_EQ(LastRequest(), SCENE_STAGESELECT_BACK);
  const int32_t stage = GetStagePlayState().stageIndex;
  EXPECT_EQ(record->stages[stage].lists[kListExit].at(0).flag, 1);
  std::remove((ModuleDir + kSaveFileName).c_str());
}
}  // namespace
