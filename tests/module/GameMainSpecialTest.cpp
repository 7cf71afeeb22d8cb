// The special skills in the main game scene: selecting over the owned specials with its sound, the special
// key refused until READY has ended, the companion paid for and called after the cut-in, and the area
// strike's damage on a normal and a boss controller.
#include <memory>
#include <vector>

#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "A_EffectASQ_UseSkillCtrl.h"
#include "A_MapCtrl.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "SceneBench.h"
#include "StageInfo.h"

namespace {
const int kSpecialKey = 11, kLeft = 14, kRight = 15;

// A body with damage boxes that counts what it was dealt; of a boss kind in a boss controller.
class Target : public A_ObjectBase {
 public:
  explicit Target(int32_t kind) : A_ObjectBase(kind, 64, 64) {}
  ~Target() override { Release(); }
  bool Create(const void* pos) override {
    SetPos(static_cast<const float*>(pos));
    NdxgS1Type record;
    record.Reset(16);
    record.imageSet = GetTextureCtrl()->FindByName("COMM_MC_PLAYER_VESKO");
    record.originX = record.originY = 32.0f;
    record.sourceRect = RECT{0, 0, 64, 64};
    NAniPlayerCtrl animation;
    animation.Initialize(20, GetAniCtrl(), "COMM_MC_PLAYER_VESKO");
    animation.Play(1, true, false);
    GetWorldSpriteCtrl()->CreateSprite(&mc_sprite, record, &animation);
    return mc_sprite >= 0;
  }
  void Update(const A_MapCtrl*, const void*) override {}
  void ShowHpBar() override {}
  bool IsFinished() override { return false; }
  bool AddHp(int32_t delta, bool, A_ItemCtrl*) override {
    dealt.push_back(-delta);
    return true;
  }
  std::vector<int32_t> dealt;
};

class TargetCtrl : public A_ObjCtrl_EnemyBase {
 public:
  explicit TargetCtrl(bool boss) : mc_boss(boss) {}
  bool Create(const SpawnList&) override { return true; }
  void Update(const A_MapCtrl*, const float*, A_EffectCtrl*) override {}
  bool IsBoss() override { return mc_boss; }
  Target* Add(const float pos[2]) {
    return static_cast<Target*>(prvAdopt(new Target(mc_boss ? OBJ_BOSS_PEMSA : 0), pos));
  }

 private:
  bool mc_boss;
};

class GameMainSpecialTest : public SceneBench {
 protected:
  // Stage 0 with these specials owned and one selected, the bench's keys in the stage's table.
  bool StartStage(std::vector<uint8_t> owned, int32_t selected, uint32_t spLevel = 0) {
    render = false;
    return SceneBench::StartStage(0, true, [&](CommParamType& record) {
      for (int i = 0; i < 4; ++i) record.progress.ownedSpecial[i] = owned[size_t(i)];
      record.selectedSpecial = selected;
      record.progress.spLevel = spLevel;
    });
  }
  static CommParamType* Record() { return WPGM006::GetCommParam(); }
  static SC_GameMain* Scene() { return StageScene(); }
  static int32_t Sp() {
    int32_t sp[2] = {-1, -1};
    Scene()->playerCtrl->GetSp(sp);
    return sp[0];
  }
  bool RunUntilReadyEnds() {
    for (int i = 0; i < 300 && Scene()->readyState != 2; ++i) Frame();
    return Scene()->readyState == 2;
  }
  // Frames until play resumes, at most limit; the frames run.
  int RunUntilPlay(int limit) {
    int n = 0;
    while (n < limit && Scene()->gameState != SC_GameMain::GAMESTATE_PLAY) {
      Frame();
      ++n;
    }
    return n;
  }
};

// Keys 14 and 15 step over the specials not owned, wrapping, with the selection sound; they already work
// while READY runs. With a single special owned they change nothing and stay silent.
TEST_F(GameMainSpecialTest, SelectionStepsOverOwnedSpecialsWithItsSound) {
  ASSERT_TRUE(StartStage({1, 0, 1, 1}, 0));
  struct Step {
    int key;
    int32_t want;
  };
  int sounds = 0;
  for (const Step& s : {Step{kRight, 2}, Step{kRight, 3}, Step{kRight, 0}, Step{kLeft, 3}, Step{kLeft, 2}, Step{kLeft, 0}}) {
    PushKey(s.key);
    Frame();
    EXPECT_EQ(Record()->selectedSpecial, s.want);
    EXPECT_EQ(CountSounds("SE_SELECT_SPECIAL"), ++sounds);
  }
  EXPECT_NE(Scene()->readyState, 2) << "all of it before READY ended";
  game.Release();

  ASSERT_TRUE(StartStage({0, 0, 1, 0}, 2));
  for (int key : {kLeft, kRight}) {
    PushKey(key);
    Frame();
  }
  EXPECT_EQ(Record()->selectedSpecial, 2);
  EXPECT_EQ(CountSounds("SE_SELECT_SPECIAL"), 0);
}

// Before READY has ended the special key does nothing; after it, the companion is paid for, the cut-in
// plays while the player holds still, and the companion appears as play resumes. A second use is refused
// while it is there.
TEST_F(GameMainSpecialTest, SpecialKeyCallsTheCompanionAfterReadyAndRefusesASecond) {
  ASSERT_TRUE(StartStage({1, 0, 0, 0}, 0));
  SC_GameMain* scene = Scene();
  const int32_t full = Sp();
  ASSERT_GE(full, 250);
  for (int i = 0; i < 100 && scene->phase != SC_GameMain::PHASE_PLAY; ++i) Frame();
  ASSERT_EQ(scene->readyState, 1);
  PushKey(kSpecialKey);
  Frame();
  EXPECT_EQ(scene->gameState, SC_GameMain::GAMESTATE_PLAY);
  EXPECT_EQ(Sp(), full);

  ASSERT_TRUE(RunUntilReadyEnds());
  PushKey(kSpecialKey);
  Frame();
  EXPECT_EQ(scene->gameState, SC_GameMain::GAMESTATE_USE_SPECIAL);
  EXPECT_EQ(scene->playerActs, 0);
  EXPECT_EQ(scene->pauseAllowed, 0);
  EXPECT_EQ(Sp(), full - 250);
  ASSERT_NE(scene->skillCutIn, nullptr);
  const int frames = RunUntilPlay(400);
  EXPECT_GT(frames, 20) << "the cut-in plays first";
  ASSERT_EQ(scene->gameState, SC_GameMain::GAMESTATE_PLAY);
  EXPECT_EQ(scene->playerActs, 1);
  EXPECT_TRUE(scene->playerCtrl->HasCompanion());

  PushKey(kSpecialKey);
  Frame();
  EXPECT_EQ(scene->gameState, SC_GameMain::GAMESTATE_PLAY);
  EXPECT_EQ(Sp(), full - 250);
}

// The invincibility and the power-up specials take hold once their cut-in has played, and are refused
// again while they last.
TEST_F(GameMainSpecialTest, InvincibilityAndPowerUpTakeHoldAfterTheCutIn) {
  for (int32_t special : {2, 3}) {
    std::vector<uint8_t> owned(4, 0);
    owned[size_t(special)] = 1;
    ASSERT_TRUE(StartStage(owned, special, 50));  // SP enough for the power-up's 2500
    SC_GameMain* scene = Scene();
    ASSERT_TRUE(RunUntilReadyEnds());
    const int32_t sp = Sp();
    PushKey(kSpecialKey);
    Frame();
    ASSERT_EQ(scene->gameState, SC_GameMain::GAMESTATE_USE_SPECIAL) << special;
    RunUntilPlay(400);
    ASSERT_EQ(scene->gameState, SC_GameMain::GAMESTATE_PLAY);
    if (special == 2) {
      EXPECT_TRUE(scene->playerCtrl->IsInvincible());
    } else {
      EXPECT_TRUE(scene->playerCtrl->IsPoweredUp());
    }
    const int32_t paid = Sp();
    EXPECT_EQ(paid, sp - (special == 2 ? 500 : 2500)) << special;
    PushKey(kSpecialKey);
    Frame();
    EXPECT_EQ(scene->gameState, SC_GameMain::GAMESTATE_PLAY) << "refused while it lasts";
    EXPECT_EQ(Sp(), paid);
    game.Release();
  }
}

// The strike rolls (level + 20) x 100 give or take a tenth for every controller; a boss controller's
// objects take a tenth of theirs. Without a cut-in the strike still comes.
TEST_F(GameMainSpecialTest, AreaStrikeDealsABossATenth) {
  ASSERT_TRUE(StartStage({0, 1, 0, 0}, 1));
  SC_GameMain* scene = Scene();
  ASSERT_TRUE(RunUntilReadyEnds());
  delete scene->skillCutIn;
  scene->skillCutIn = nullptr;
  float at[2];
  ASSERT_TRUE(scene->playerCtrl->GetPlayerPos(at));
  at[0] += 64.0f;
  TargetCtrl* normal = new TargetCtrl(false);
  TargetCtrl* boss = new TargetCtrl(true);
  scene->enemyCtrls.push_back(normal);
  scene->enemyCtrls.push_back(boss);
  Target* minion = normal->Add(at);
  Target* pemsa = boss->Add(at);
  ASSERT_TRUE(minion && pemsa);
  Frame();
  const int32_t sp = Sp();
  PushKey(kSpecialKey);
  Frame();
  ASSERT_EQ(scene->gameState, SC_GameMain::GAMESTATE_USE_SPECIAL);
  EXPECT_EQ(Sp(), sp - 100);
  EXPECT_LT(RunUntilPlay(10), 10);
  ASSERT_EQ(minion->dealt.size(), 1u);
  ASSERT_EQ(pemsa->dealt.size(), 1u);
  EXPECT_GE(minion->dealt[0], 1801);
  EXPECT_LE(minion->dealt[0], 2199);
  EXPECT_GE(pemsa->dealt[0], 180);
  EXPECT_LE(pemsa->dealt[0], 219);
}
}  // namespace
