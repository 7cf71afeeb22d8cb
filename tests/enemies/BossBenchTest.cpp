// The bosses on the stage bench with banks made here: the entrance (with no bubble images), facing, the
// dying routine with its effects, a beaten boss that stays dead, Pemsa's beam run, Ardun's attacks, Tovel's
// glides with their trail and waits, its HP bar, and a boss without a player.
#include <cmath>
#include <cstddef>
#include <map>
#include <new>

#include "A_ActiveBarCtrl.h"
#include "A_EffectASQ_Words.h"
#include "A_EffectCtrl.h"
#include "A_ObjCtrl_Enemy_Boss.h"
#include "A_Obj_Enemy_Boss_Ardun.h"
#include "A_Obj_Enemy_Boss_Pemsa.h"
#include "A_Obj_Enemy_Boss_Tovel.h"
#include "A_OtherSelfCtrl.h"
#include "AssetTables.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "EnemyBench.h"
#include "GameCommon.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "NQV_FW_SceneServices.h"
#include "ObjectRegistry.h"

namespace {
// Allocations without exceptions of one size are counted, and the one with the number failAt fails.
std::size_t watchedSize = 0;
int watchedCount = 0, failAt = 0;
}  // namespace

// Allocations without exceptions go through here, so that a test can make one of them fail.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (watchedSize != 0 && size == watchedSize && ++watchedCount == failAt) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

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
  static int32_t Animation(const A_ObjectBase* o) {
    int32_t a = -1;
    GetWorldSpriteCtrl()->GetAnimationIndex(&a, o->GetSprite());
    return a;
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

namespace {
class PemsaBenchTest : public BossBenchTest {
 protected:
  void SetUp() override {
    BossBenchTest::SetUp();
    // Hover, glide, unused, wind-up (once), dying (once); the beam falls, then ends.
    LoadBank("GM_BOSS_PEMSAWING", {2, 2, 2, 2, 4}, {true, true, true, false, false}, 80);
    LoadMissileBank("GM_BOSS_PEMSAWING_BEAM", 128, 32);
  }
};

TEST_F(PemsaBenchTest, ABeamRunDropsItsNineBeamsThatFallFasterAndAreReapedAndConfuseThePlayer) {
  player->MoveTo(100.0f, 400.0f);
  A_ObjCtrl_Enemy_BossBase* ctrl = MakeBoss(OBJ_BOSS_PEMSA, {{10, 5}});
  ASSERT_NE(ctrl, nullptr);
  auto* pemsa = static_cast<A_Obj_Enemy_Boss_Pemsa*>(Boss(ctrl));
  EXPECT_EQ(pemsa->GetState(), A_Obj_Enemy_Boss_Pemsa::STATE_GLIDE);
  EXPECT_EQ(RunEntrance(ctrl), 32);
  pemsa->SetState(A_Obj_Enemy_Boss_Pemsa::STATE_BEAM, 0);

  struct Seen {
    float y, speed;
  };
  std::map<uint32_t, Seen> beams;
  int hitsOnPlayer = 0;
  bool sweepEndedAtCorner = false;
  for (int f = 0; f < 240; ++f) {
    const int32_t stateBefore = pemsa->GetState();
    // The player stands in the way of the first beam well below the boss.
    for (uint32_t id : ctrl->GetIds()) {
      auto* beam = dynamic_cast<A_Obj_Enemy_Atk_PemsaBeam*>(ObjectRegistry::Get(id));
      float at[2], boss[2];
      if (beam == nullptr) continue;
      beam->GetPos(at);
      pemsa->GetPos(boss);
      if (at[1] - boss[1] > 150.0f && hitsOnPlayer == 0) player->MoveTo(at[0], at[1]);
    }
    Step();
    if (MissilesHitPlayer() == OBJ_MISSILE_PEMSA_BEAM) ++hitsOnPlayer;
    if (stateBefore == A_Obj_Enemy_Boss_Pemsa::STATE_BEAM && pemsa->GetState() != stateBefore) {
      float centre[2];
      pemsa->GetOrbitCentre(centre);
      sweepEndedAtCorner = (centre[0] == 0.0f || centre[0] == 640.0f) && centre[1] == 80.0f;
    }
    for (uint32_t id : ctrl->GetIds()) {
      auto* beam = dynamic_cast<A_Obj_Enemy_Atk_PemsaBeam*>(ObjectRegistry::Get(id));
      if (beam == nullptr) continue;
      float at[2];
      beam->GetPos(at);
      auto it = beams.find(id);
      if (it != beams.end()) {
        EXPECT_GT(at[1], it->second.y) << "falls";
        EXPECT_GT(beam->GetSpeed(), it->second.speed) << "speeds up";
      }
      beams[id] = Seen{at[1], beam->GetSpeed()};
    }
  }
  EXPECT_EQ(beams.size(), 9u) << "one beam every 12 sweep frames";
  EXPECT_EQ(CountMissiles(OBJ_MISSILE_PEMSA_BEAM), 0) << "every beam reaped below the map";
  EXPECT_EQ(ctrl->GetIds().size(), 1u);
  EXPECT_TRUE(sweepEndedAtCorner) << "the centre takes the far corner before the next glide";
  EXPECT_GE(hitsOnPlayer, 1);
  EXPECT_EQ(player->confusion, 480);
  EXPECT_EQ(CountVoiceOf(pemsa, 2), 9) << "one beam sound each";
}

TEST_F(BossBenchTest, ArdunChargesToItsWallOrLeapsOverThePlayerToTheFarWall) {
  LoadBank("GM_BOSS_ARDUN", std::vector<int>(11, 2), {true, false, false, true, false, true, true, true, true, true, false},
           200);
  // The player between Ardun and its own wall: a charge to that wall.
  player->MoveTo(60.0f, 364.0f);
  A_ObjCtrl_Enemy_BossBase* ctrl = MakeBoss(OBJ_BOSS_ARDUN, {{3, 10}});
  ASSERT_NE(ctrl, nullptr);
  auto* ardun = static_cast<A_Obj_Enemy_Boss_Ardun*>(Boss(ctrl));
  float pos[2];
  ardun->GetPos(pos);
  EXPECT_EQ(pos[1], kArdunFloorY);
  EXPECT_FALSE(ardun->HasTalk());
  EXPECT_EQ(RunEntrance(ctrl), 32);
  // A heavy hit ends the wait at its next choice.
  ardun->AddHp(-3001, false, nullptr);
  int f = 0;
  while (ardun->GetState() == A_Obj_Enemy_Boss_Ardun::STATE_WAIT && f++ < 100) Step();
  ASSERT_EQ(ardun->GetState(), A_Obj_Enemy_Boss_Ardun::STATE_CHARGE);
  EXPECT_EQ(ardun->GetSide(), 1);
  EXPECT_EQ(ardun->GetWallX(), 52.0f);
  while (ardun->GetState() == A_Obj_Enemy_Boss_Ardun::STATE_CHARGE && f++ < 300) Step();
  ardun->GetPos(pos);
  EXPECT_EQ(pos[0], 52.0f);
  EXPECT_EQ(pos[1], kArdunFloorY);

  // From the left half with the player towards the centre: a leap over the player to the far wall.
  player->MoveTo(300.0f, 364.0f);
  ardun->AddHp(-3001, false, nullptr);
  while (ardun->GetState() == A_Obj_Enemy_Boss_Ardun::STATE_WAIT && f++ < 600) Step();
  ASSERT_EQ(ardun->GetState(), A_Obj_Enemy_Boss_Ardun::STATE_LEAP);
  EXPECT_EQ(ardun->GetSide(), 0);
  EXPECT_EQ(ardun->GetApproachX(), 300.0f - 68.0f);
  player->MoveTo(500.0f, 364.0f);  // not followed during the wind-up
  bool outOfSight = false;
  float dashEnd = 0.0f;
  while (ardun->GetState() == A_Obj_Enemy_Boss_Ardun::STATE_LEAP && f++ < 1200) {
    Step();
    ardun->GetPos(pos);
    outOfSight = outOfSight || pos[1] == -256.0f;
    if (ardun->GetSubState() == 4) dashEnd = pos[0];
  }
  EXPECT_EQ(dashEnd, 232.0f);
  EXPECT_TRUE(outOfSight);
  ardun->GetPos(pos);
  EXPECT_EQ(pos[0], 588.0f);
  EXPECT_EQ(pos[1], kArdunFloorY);
  Step();
  EXPECT_TRUE(Mirrored(ardun)) << "faces the player again";
}
}  // namespace

namespace {
TEST_F(BossBenchTest, TovelLandsOnItsTargetThenWaitsAndAHitCutsTheWaitShort) {
  ASSERT_TRUE(LoadGameDataBank(RESOURCE_GROUP_STAGE, "gm0.nbn", kStageTable0, 28, "gm0"));  // the HP bar's image
  LoadBank("GM_BOSS_TOVEL", {2, 4, 2, 2, 2, 2, 2, 2, 4}, {true, false, true, true, true, true, true, true, false});
  player->MoveTo(600.0f, 100.0f);
  A_ObjCtrl_Enemy_BossBase* ctrl = MakeBoss(OBJ_BOSS_TOVEL, {{10, 8}});
  ASSERT_NE(ctrl, nullptr);
  auto* tovel = static_cast<A_Obj_Enemy_Boss_Tovel*>(Boss(ctrl));
  RunEntrance(ctrl);
  float target[2], pos[2];
  tovel->GetMoveTo(target);
  int f = 0;
  // Gliding, it leaves a trail of three ghosts, the oldest furthest behind at the glide's last frame.
  const A_OtherSelfCtrl* trail = tovel->GetAfterimage();
  ASSERT_NE(trail, nullptr);
  ASSERT_EQ(trail->GetGhostCount(), 3);
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  float lag[3] = {};
  while (tovel->GetState() == A_Obj_Enemy_Boss_Tovel::STATE_GLIDE && f++ < 100) {
    Step();
    if (tovel->GetState() != A_Obj_Enemy_Boss_Tovel::STATE_GLIDE) break;
    float body[2], ghost[2];
    ASSERT_TRUE(sprites->GetPositionVec(body, tovel->GetSprite()));
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(sprites->GetPositionVec(ghost, trail->GetGhost(k)));
      EXPECT_TRUE(sprites->IsVisible(trail->GetGhost(k))) << k;
      lag[k] = std::hypot(ghost[0] - body[0], ghost[1] - body[1]);
    }
  }
  EXPECT_GT(lag[0], lag[1]);
  EXPECT_GT(lag[1], lag[2]);
  EXPECT_GT(lag[2], 0.0f);
  tovel->GetPos(pos);
  EXPECT_EQ(pos[0], target[0]) << "the glide ends on its target, not on the wait's values";
  EXPECT_EQ(pos[1], target[1]);
  EXPECT_EQ(Animation(tovel), 0) << "far from the player: idle";

  // A hit during a pause ends it and leaves no pause to follow.
  auto pausing = [&] { return tovel->GetState() == A_Obj_Enemy_Boss_Tovel::STATE_WAIT && tovel->GetSubState() == 1; };
  while (!pausing() && f++ < 2000) Step();
  ASSERT_TRUE(pausing());
  const A_ActiveBarCtrl* bar = tovel->GetHpBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(GetScreenSpriteCtrl()->IsVisible(bar->GetBackSprite()));
  tovel->AddHp(-100, false, nullptr);
  Step();
  EXPECT_TRUE(GetScreenSpriteCtrl()->IsVisible(bar->GetBackSprite())) << "its HP bar shows the hit";
  EXPECT_EQ(tovel->GetSubState(), 0);
  EXPECT_EQ(tovel->GetIdleBudget(), 0);
  Step();
  EXPECT_EQ(tovel->GetState(), A_Obj_Enemy_Boss_Tovel::STATE_GLIDE);

  // The player within 96 pixels: the attack.
  tovel->GetPos(pos);
  player->MoveTo(pos[0] + 95.0f, pos[1]);
  Step();
  EXPECT_EQ(Animation(tovel), 2);
}

// A boss with no room for its speech bubble gives up its sprite, trail and HP bar; its controller keeps it,
// active, and it makes its entrance without a bubble.
TEST_F(BossBenchTest, ABossWithoutRoomForItsBubbleStaysActiveWithoutSpriteOrHpBar) {
  ASSERT_TRUE(LoadGameDataBank(RESOURCE_GROUP_STAGE, "gm0.nbn", kStageTable0, 28, "gm0"));  // the HP bar's image
  const AssetNameEntry bubble = {ASSET_IMAGE, "GM_BOSS_TALK_TOVEL_1"};  // the first boss's third entry
  ASSERT_TRUE(DirectXPac->AddBankEntry(RESOURCE_GROUP_STAGE, GameDataDir.c_str(), "stgboss.nbn", &bubble, 2,
                                       TextureFormat, "bubble"));
  LoadBank("GM_BOSS_TOVEL", {2, 4, 2, 2, 2, 2, 2, 2, 4}, {true, false, true, true, true, true, true, true, false});
  player->MoveTo(600.0f, 100.0f);
  // The bubble is the last allocation of its size while the boss is made: counted once, then failed.
  watchedSize = sizeof(A_EffectASQ_TalkCtrl);
  A_ObjCtrl_EnemyBase* counted = MakeBoss(OBJ_BOSS_TOVEL, {{10, 8}});
  ASSERT_NE(counted, nullptr);
  ASSERT_GT(watchedCount, 0);
  ASSERT_TRUE(Boss(counted)->HasTalk());
  ctrls.pop_back();
  counted->ReleaseAll();
  delete counted;
  failAt = watchedCount;
  watchedCount = 0;
  A_ObjCtrl_Enemy_BossBase* ctrl = MakeBoss(OBJ_BOSS_TOVEL, {{10, 8}});
  EXPECT_EQ(watchedCount, failAt);
  watchedSize = 0;
  failAt = 0;
  ASSERT_NE(ctrl, nullptr);
  ASSERT_EQ(ctrl->GetMainCount(), 1);
  A_Obj_Enemy_BossBase* tovel = Boss(ctrl);
  ASSERT_NE(tovel, nullptr);
  EXPECT_FALSE(tovel->HasTalk());
  EXPECT_FALSE(GetWorldSpriteCtrl()->IsValidSprite(tovel->GetSprite()));
  EXPECT_EQ(tovel->GetHpBar(), nullptr);
  EXPECT_EQ(tovel->GetAfterimage(), nullptr);
  EXPECT_EQ(tovel->GetLifeState(), ENEMY_ACTIVE);
  EXPECT_TRUE(ctrl->AnyEnemyAlive());
  EXPECT_EQ(RunEntrance(ctrl), 32) << "the restart, then 31 frames of standing";
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_EQ(tovel->GetLifeState(), ENEMY_ACTIVE);
}

TEST_F(BossBenchTest, ABossWithoutAPlayerActsWithoutReadingOne) {
  LoadBank("GM_BOSS_TOVEL", {2, 4, 2, 2, 2, 2, 2, 2, 4}, {true, false, true, true, true, true, true, true, false});
  ASSERT_TRUE(GetEnemyCtrlFactory(OBJ_BOSS_TOVEL)(ctrls, nullptr, OBJ_BOSS_TOVEL, {{10, 8}}, 3));
  A_ObjCtrl_EnemyBase* ctrl = ctrls.back();
  RunEntrance(ctrl);
  const bool mirrored = Mirrored(ctrl->GetEnemy(0));
  for (int i = 0; i < 200; ++i) Step();
  EXPECT_EQ(Mirrored(ctrl->GetEnemy(0)), mirrored) << "never turned";
  EXPECT_EQ(Animation(ctrl->GetEnemy(0)), 1) << "its start animation stays";
}
}  // namespace
