// The companion on a stage bench with the real player controller: paid for from SP, popping in, following
// over the player, firing bursts at an enemy on the screen but never at an iron ball, leaving after its
// time, refused while it is there, and leaving with every shot when the player dies.
#include <cmath>
#include <memory>
#include <set>

#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "A_Obj_Player_Opt_Kirra.h"
#include "A_Obj_Player_Opt_Kirra_Shoot.h"
#include "CommParam.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "EnemyBench.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "StagePlayState.h"

namespace {
// A room 20 x 12 with a floor on row 10.
const std::vector<std::string> kRoom = {
    "....................", "....................", "....................", "....................",
    "....................", "....................", "....................", "....................",
    "....................", "....................", "####################", "....................",
};
const int32_t kCompanionSpecial = 0;

class CompanionBenchTest : public EnemyBench {
 protected:
  void SetUp() override {
    EnemyBench::SetUp();
    UseBenchKeys();
    LoadMap(kRoom);
  }
  void TearDown() override {
    players.ReleaseAll();
    EnemyBench::TearDown();
  }
  // The player standing at column 10 with sp SP (-1: full) at a level.
  void CreatePlayer(int32_t sp, uint32_t level = 0) {
    record->savedSecond = sp;
    record->progress.level = level;
    ASSERT_TRUE(players.Create(3, record.get(), &stage));
    const int32_t tile[2] = {10, 9};
    ObjectRegistry::SetTilePos(players.GetPlayerId(), tile);
    players.ShowPlayer(true);
  }
  int32_t Sp() {
    int32_t sp[2] = {-1, -1};
    players.GetSp(sp);
    return sp[0];
  }
  // One frame in the scene's order: the player side, the enemies, placement, then (unless hits is off)
  // the player side's attacks on the enemies.
  void StepAll() {
    players.Update(&effects, ctrls, KeyStateTable, &map);
    EnemyBench::Step();
    players.UpdateScreenPosAll(scroll);
    GetWorldSpriteCtrl()->UpdateGroupAnimations(20);
    if (!hits) return;
    std::vector<HitQuad> attacks;
    players.CollectAttackQuadsNear(attacks, nullptr, 0.0f);
    for (A_ObjCtrl_EnemyBase* ctrl : ctrls) ctrl->TestDamageAll(&effects, nullptr, scroll, attacks);
  }
  A_Obj_Player_Opt_Kirra* Companion() {
    for (uint32_t id : players.GetIds()) {
      A_ObjectBase* o = ObjectRegistry::Get(id);
      if (o && o->GetKind() == OBJ_COMPANION) return static_cast<A_Obj_Player_Opt_Kirra*>(o);
    }
    return nullptr;
  }
  std::vector<A_Obj_Player_Opt_Kirra_Shoot*> Shots() {
    std::vector<A_Obj_Player_Opt_Kirra_Shoot*> shots;
    for (uint32_t id : players.GetIds()) {
      A_ObjectBase* o = ObjectRegistry::Get(id);
      if (o && o->GetKind() == OBJ_COMPANION_SHOT) shots.push_back(static_cast<A_Obj_Player_Opt_Kirra_Shoot*>(o));
    }
    return shots;
  }
  // The cosine between a shot's flight and the line from where it was fired to the middle of a target.
  static float Aim(const A_ObjectBase* shot, const A_ObjectBase* target) {
    float from[2], to[2], origin[2], v[2];
    shot->GetPos(from);
    target->GetPos(to);
    target->GetOrigin(origin);
    static_cast<const A_Obj_Player_Opt_Kirra_Shoot*>(shot)->GetSpeed(v);
    const float d[2] = {to[0] - from[0], to[1] + origin[1] - float(target->GetHitH() / 2) - from[1]};
    return (d[0] * v[0] + d[1] * v[1]) / std::hypot(d[0], d[1]) / std::hypot(v[0], v[1]);
  }
  int CountVoice(NMEMSNDID voice) const {
    int n = 0;
    for (const GameSoundRequest& r : soundLog) n += r.kind == GameSoundRequest::VOICE && r.voice == voice && voice >= 0;
    return n;
  }
  // A frog on the floor (active once it has appeared) and an iron ball high up on the left.
  void PlaceEnemies() {
    frogs = Make(0, {{17, 9}});
    balls = Make(6, {{2, 1}});
    ASSERT_NE(balls, nullptr);
    ASSERT_NE(frogs, nullptr);
    for (int i = 0; i < 1500 && frogs->GetEnemy(0)->GetLifeState() != ENEMY_ACTIVE; ++i) StepAll();
    ASSERT_EQ(frogs->GetEnemy(0)->GetLifeState(), ENEMY_ACTIVE);
  }

  std::unique_ptr<CommParamType> record{new CommParamType()};
  StagePlayState stage;
  A_ObjCtrl_Player players;
  A_ObjCtrl_EnemyBase* frogs = nullptr;
  A_ObjCtrl_EnemyBase* balls = nullptr;
  bool hits = true;
};
}  // namespace

TEST_F(CompanionBenchTest, SpecialIsPaidFromSpAndRefusedWhileTheCompanionIsThere) {
  CreatePlayer(249);
  EXPECT_FALSE(players.TryUseSpecial(kCompanionSpecial));
  EXPECT_EQ(Sp(), 249);
  EXPECT_FALSE(players.HasCompanion());

  CreatePlayer(-1);
  ASSERT_EQ(Sp(), 500);
  ASSERT_TRUE(players.TryUseSpecial(kCompanionSpecial));
  EXPECT_EQ(Sp(), 250);
  players.SpawnCompanion();
  EXPECT_TRUE(players.HasCompanion());
  EXPECT_FALSE(players.TryUseSpecial(kCompanionSpecial));
  EXPECT_EQ(Sp(), 250) << "a refusal costs nothing";
  // Told to leave, it is still there and still refuses a second one.
  Companion()->Leave();
  StepAll();
  EXPECT_EQ(Companion()->GetState(), A_Obj_Player_Opt_Kirra::STATE_LEAVE);
  EXPECT_FALSE(players.TryUseSpecial(kCompanionSpecial));
  for (int i = 0; i < 40 && players.HasCompanion(); ++i) StepAll();
  EXPECT_FALSE(players.HasCompanion());
  EXPECT_TRUE(players.TryUseSpecial(kCompanionSpecial));
  EXPECT_EQ(Sp(), 0);
}

// Level 9: it pops in with its sound, keeps to the box over the player, fires bursts (shots 11 frames
// apart) only toward the frog, each shot shown and sounded a frame after it is fired, and
// leaves with its sound after 901 frames of following.
TEST_F(CompanionBenchTest, CompanionPopsInFiresBurstsAtTheEnemyOnScreenAndLeavesAfterItsTime) {
  CreatePlayer(-1, 9);
  PlaceEnemies();
  hits = false;  // the frog stays to be aimed at
  players.SpawnCompanion();
  A_Obj_Player_Opt_Kirra* kirra = Companion();
  ASSERT_NE(kirra, nullptr);
  const NMEMSNDID in = kirra->GetSeVoice(0), out = kirra->GetSeVoice(1);
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  EXPECT_FALSE(sprites->IsVisible(kirra->GetSprite())) << "nothing shows before its first step";

  StepAll();
  EXPECT_EQ(CountVoice(in), 1);
  EXPECT_TRUE(sprites->IsVisible(kirra->GetSprite()));
  float scale[2];
  sprites->GetScale(&scale[0], &scale[1], kirra->GetSprite());
  EXPECT_GT(scale[0], 1.0f) << "squashed flat at first";
  EXPECT_LT(scale[1], 1.0f);

  int followFrom = -1, leaveFrom = -1, lastShotFrame = -1, shortGaps = 0, shots = 0;
  std::set<uint32_t> seen;
  for (int f = 1; f < 1000 && Companion(); ++f) {
    const int32_t before = kirra->GetState();
    StepAll();
    if (!Companion()) break;
    if (before == A_Obj_Player_Opt_Kirra::STATE_APPEAR && kirra->GetState() == A_Obj_Player_Opt_Kirra::STATE_FOLLOW) {
      followFrom = f;
      sprites->GetScale(&scale[0], &scale[1], kirra->GetSprite());
      EXPECT_FLOAT_EQ(scale[0], 1.0f);
      EXPECT_FLOAT_EQ(scale[1], 1.0f);
    }
    if (before == A_Obj_Player_Opt_Kirra::STATE_FOLLOW && kirra->GetState() == A_Obj_Player_Opt_Kirra::STATE_LEAVE) leaveFrom = f;
    if (followFrom > 0 && f == followFrom + 300) {
      float at[2];
      kirra->GetPos(at);
      const NT_RectType<float>& box = kirra->GetFollowBox();
      EXPECT_GE(at[0], box.left - 5.0f);
      EXPECT_LE(at[0], box.right + 5.0f);
      EXPECT_GE(at[1], box.top - 5.0f);
      EXPECT_LE(at[1], box.bottom + 5.0f);
    }
    for (A_Obj_Player_Opt_Kirra_Shoot* shot : Shots()) {
      if (!seen.insert(shot->GetId()).second) continue;
      // Registered after the frame it was fired in: placed once, still hidden and silent.
      EXPECT_GT(Aim(shot, frogs->GetEnemy(0)), 0.99f) << "aimed at the frog";
      EXPECT_LT(Aim(shot, balls->GetEnemy(0)), 0.9f) << "never at the iron ball";
      EXPECT_FALSE(sprites->IsVisible(shot->GetSprite()));
      EXPECT_EQ(CountVoice(shot->GetSeVoice(0)), 0);
      ++shots;
      shortGaps += lastShotFrame >= 0 && f - lastShotFrame == 11;
      lastShotFrame = f;
    }
  }
  EXPECT_GT(shots, 3);
  EXPECT_GT(shortGaps, 0) << "bursts at level 9";
  ASSERT_GT(followFrom, 0);
  EXPECT_EQ(leaveFrom - followFrom, A_Obj_Player_Opt_Kirra::kLifeFrames);
  EXPECT_FALSE(players.HasCompanion());
  EXPECT_EQ(CountVoice(out), 1);
}

// A shot's first landed hit spends it, with the hit sound of its own voice.
TEST_F(CompanionBenchTest, ShotIsSpentByTheHitItLands) {
  CreatePlayer(-1);
  PlaceEnemies();
  A_Obj_EnemyBase* frog = frogs->GetEnemy(0);
  const int32_t hp = frog->GetHp();
  float at[2];
  frog->GetPos(at);
  A_Obj_Player_Opt_Kirra_Shoot shot;
  const CompanionShotParam param{at[0], at[1] - 16.0f, 16.0f, 0.0f, 400};
  ASSERT_TRUE(shot.Create(&param));
  shot.UpdateScreenPos(scroll);
  EXPECT_FALSE(GetWorldSpriteCtrl()->IsVisible(shot.GetSprite()));
  shot.UpdateScreenPos(scroll);
  std::vector<HitQuad> attacks;
  shot.CollectAttackQuads(attacks);
  ASSERT_FALSE(attacks.empty());
  EXPECT_FALSE(shot.IsFinished());
  frogs->TestDamageAll(&effects, nullptr, scroll, attacks);
  EXPECT_TRUE(shot.IsFinished());
  EXPECT_LT(frog->GetHp(), hp);
  EXPECT_EQ(CountVoice(shot.GetSeVoice(1)), 1);
}

TEST_F(CompanionBenchTest, CompanionLeavesAndEveryShotGoesWhenThePlayerDies) {
  CreatePlayer(-1, 9);
  PlaceEnemies();
  players.SpawnCompanion();
  for (int i = 0; i < 400 && Shots().empty(); ++i) StepAll();
  ASSERT_FALSE(Shots().empty());
  A_Obj_Player_Opt_Kirra_Shoot* shot = Shots().front();
  StepAll();
  ASSERT_FALSE(Shots().empty());
  ASSERT_EQ(Shots().front(), shot) << "still flying on its second frame";
  EXPECT_TRUE(GetWorldSpriteCtrl()->IsVisible(shot->GetSprite())) << "shown a frame after it was fired";
  EXPECT_EQ(CountVoice(shot->GetSeVoice(0)), 1);
  for (int i = 0; i < 100 && Shots().empty(); ++i) StepAll();
  ASSERT_FALSE(Shots().empty());
  players.KillPlayer();
  StepAll();
  EXPECT_TRUE(Shots().empty());
  ASSERT_NE(Companion(), nullptr);
  EXPECT_EQ(Companion()->GetState(), A_Obj_Player_Opt_Kirra::STATE_LEAVE);
  for (int i = 0; i < 40 && Companion(); ++i) StepAll();
  EXPECT_EQ(Companion(), nullptr);
  EXPECT_EQ(players.GetIds().size(), 1u) << "only the player is left";
}
