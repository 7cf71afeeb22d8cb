// The bosses on the stage bench with banks made here: the entrance (with no bubble images), facing, the
// dying routine with its effects, and a beaten boss that stays dead.
#include <cmath>

#include "A_EffectCtrl.h"
#include "A_ObjCtrl_Enemy_Boss.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "EnemyBench.h"
#include "GameCommon.h"
#include "ObjectRegistry.h"

namespace {
class BossBenchTest : public EnemyBench {
 protected:
  void SetUp() override {
    EnemyBench::SetUp();
    LoadMap(std::vector<std::string>(15, std::string(20, '.')));
  }
  A_ObjCtrl_Enemy_BossBase* MakeBoss(int32_t kind, const std::vector<SpawnRecord>& tiles) {
    return static_cast<A_ObjCtrl_Enemy_BossBase*>(Make(kind, tiles));
  }
  A_Obj_Enemy_BossBase* Boss(A_ObjCtrl_EnemyBase* ctrl, int32_t i = 0) {
    return static_cast<A_Obj_Enemy_BossBase*>(ctrl->GetEnemy(i));
  }
  // Entrance frames as the scene runs them: the controller's question, then a frame; the count of
  // frames it answered true.
  int RunEntrance(A_ObjCtrl_EnemyBase* ctrl) {
    int frames = 0;
    while (ctrl->IsBossIntroRunning() && frames < 1000) {
      ++frames;
      Step();
    }
    return frames;
  }
  int CountVoiceOf(const A_ObjectBase* o, int32_t slot) const {
    int n = 0;
    for (const GameSoundRequest& r : Sounds()) n += r.kind == GameSoundRequest::VOICE && r.voice == o->GetSeVoice(slot);
    return n;
  }
  static bool Mirrored(const A_ObjectBase* o) {
    bool flip = false;
    GetWorldSpriteCtrl()->GetFlipX(&flip, o->GetSprite());
    return flip;
  }
};

TEST_F(BossBenchTest, LurraMakesItsEntranceWithoutABubbleStandsAndFacesThePlayer) {
  LoadBank("GM_BOSS_LURRA_00", {2, 2, 2, 2, 4}, {true, true, true, true, false});
  player->MoveTo(100.0f, 272.0f);
  A_ObjCtrl_Enemy_BossBase* ctrl = MakeBoss(OBJ_BOSS_LURRA, {{5, 8}, {12, 8}});
  ASSERT_NE(ctrl, nullptr);
  EXPECT_TRUE(ctrl->IsBoss());
  ASSERT_EQ(ctrl->GetMainCount(), 2);
  A_Obj_Enemy_BossBase* lurra = Boss(ctrl);
  ASSERT_NE(lurra, nullptr);
  EXPECT_FALSE(lurra->HasTalk()) << "no bubble images";
  EXPECT_EQ(lurra->GetLifeState(), ENEMY_ACTIVE);
  EXPECT_TRUE(ctrl->AnyEnemyAlive());
  EXPECT_NE(lurra->GetPriority(), Boss(ctrl, 1)->GetPriority()) << "each its own depth";
  float spawn[2], pos[2];
  TileToWorld(spawn, 5, 8);
  lurra->GetPos(pos);
  EXPECT_EQ(pos[0], spawn[0]);
  EXPECT_EQ(pos[1], spawn[1]);

  // Both entrances run in the same frames: the restart, then 31 frames of standing.
  EXPECT_FALSE(ctrl->IsStarted());
  EXPECT_EQ(RunEntrance(ctrl), 32);
  EXPECT_TRUE(ctrl->IsStarted());
  EXPECT_EQ(Boss(ctrl, 1)->GetIntroStep(), 3);

  // It turns towards the player, mirrored unless the player is strictly to the right.
  Step();
  EXPECT_TRUE(Mirrored(lurra));
  player->MoveTo(spawn[0] + 1.0f, 272.0f);
  Step();
  EXPECT_FALSE(Mirrored(lurra));
  player->MoveTo(spawn[0], 272.0f);
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_TRUE(Mirrored(lurra));
  lurra->GetPos(pos);
  EXPECT_EQ(pos[0], spawn[0]) << "Lurra never moves";
}

TEST_F(BossBenchTest, ABeatenBossExplodesFadesWaitsForItsDeathEffectAndStaysDead) {
  LoadBank("GM_BOSS_LURRA_00", {2, 2, 2, 2, 4}, {true, true, true, true, false});
  player->MoveTo(100.0f, 272.0f);
  A_ObjCtrl_Enemy_BossBase* ctrl = MakeBoss(OBJ_BOSS_LURRA, {{5, 8}});
  ASSERT_NE(ctrl, nullptr);
  RunEntrance(ctrl);
  A_Obj_Enemy_BossBase* lurra = Boss(ctrl);
  Step();
  float before[2];
  lurra->GetPos(before);
  // Exactly 0 HP kills.
  EXPECT_FALSE(lurra->AddHp(-lurra->GetHp(), true, nullptr));
  EXPECT_FALSE(ctrl->AnyEnemyAlive());
  EXPECT_FALSE(ctrl->AllFinished());
  Step();
  EXPECT_EQ(lurra->GetDyingStep(), 1);
  EXPECT_TRUE(effects.HasKind(EFFECT_BOSS_DIE));
  EXPECT_TRUE(effects.HasKind(EFFECT_BOMB));
  int deathEffectFrames = 0;
  int frames = 1;
  bool shook = false;
  while (!lurra->IsFinished() && frames < 1000) {
    Step();
    ++frames;
    deathEffectFrames += effects.HasKind(EFFECT_BOSS_DIE);
    float p[2];
    lurra->GetPos(p);
    EXPECT_EQ(p[1], before[1]) << "the jitter moves only x";
    EXPECT_LE(std::abs(p[0] - before[0]), 5.0f);
    shook = shook || p[0] != before[0];
  }
  EXPECT_TRUE(shook);
  EXPECT_EQ(deathEffectFrames, 328) << "the death effect lasts its longest track";
  // The effect is gone on its 329th step after the one that added it; 61 frames more, then one frame to
  // vanish and one to be dead.
  EXPECT_EQ(frames, 330 + 61 + 2);
  EXPECT_FALSE(GetWorldSpriteCtrl()->IsVisible(lurra->GetSprite()));
  EXPECT_EQ(CountVoiceOf(lurra, 0), 1) << "the vanish sound";
  for (int i = 0; i < 300; ++i) Step();
  EXPECT_TRUE(lurra->IsFinished());
  EXPECT_TRUE(ctrl->AllFinished());
  EXPECT_FALSE(ctrl->AnyEnemyAlive());
}
}  // namespace
