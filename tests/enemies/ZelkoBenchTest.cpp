// Boss Zelko on the stage bench with banks made here: its states and flights, its volleys from the bomb
// pool, bombs set off by the sword and by each other's explosions (never hurting the boss), its two heals,
// and its death setting off every bomb.
#include <cmath>
#include <set>

#include "A_ObjCtrl_Enemy_Boss_Zelko.h"
#include "A_Obj_Player_Opt_Kirra_Shoot.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "EnemyBench.h"
#include "GameBalance.h"
#include "ObjectRegistry.h"

namespace {
// Bombs of a volley by pattern: normal, low HP.
const int32_t kVolley[4][2] = {{16, 48}, {16, 48}, {32, 64}, {24, 56}};

class ZelkoBenchTest : public EnemyBench {
 protected:
  void SetUp() override {
    EnemyBench::SetUp();
    // Boss 0 idle, 1 start, 2 centre volley, 3 side volley, 4-6 heal, 7 dying; bombs 0 vertical flight and
    // hover, 1 ring flight, 2 horizontal flight, 3 explosion.
    LoadBank("GM_BOSS_ZELKO", {2, 2, 2, 2, 3, 3, 3, 4}, {true, false, false, false, false, false, false, false}, 96);
    LoadBank("GM_BOSS_ZELKO_FLY", {2, 2, 2, 4}, {true, true, true, false});
    LoadMap(std::vector<std::string>(15, std::string(20, '.')));
    player->MoveTo(320.0f, 440.0f);
    SeedRandom(61);
    ctrl = static_cast<A_ObjCtrl_Enemy_Boss_Zelko*>(Make(OBJ_BOSS_ZELKO, {{10, 5}}));
    ASSERT_NE(ctrl, nullptr);
    boss = static_cast<A_Obj_Enemy_Boss_Zelko*>(ctrl->GetEnemy(0));
    ASSERT_NE(boss, nullptr);
    while (ctrl->IsBossIntroRunning()) Step();
  }
  int32_t BombsOut() const {
    int32_t n = 0;
    for (int32_t i = 0; i < A_ObjCtrl_Enemy_Boss_Zelko::kBombPoolSize; ++i) n += !ctrl->GetBomb(i)->IsIdle();
    return n;
  }
  // Steps until the boss raises its attack request (the launch comes in the same frame), at most limit.
  bool StepUntilVolley(int limit) {
    for (int f = 0; f < limit; ++f) {
      const int32_t before = BombsOut();
      Step();
      if (boss->HasAttackRequest()) return BombsOut() > before || ctrl->GetPoolCount() == 0;
    }
    return false;
  }
  // Frames until the boss leaves state, at most limit; its position never leaps on the way.
  int StepThrough(int32_t state, int limit) {
    float last[2];
    boss->GetPos(last);
    for (int f = 1; f <= limit; ++f) {
      Step();
      float p[2];
      boss->GetPos(p);
      EXPECT_LT(std::hypot(p[0] - last[0], p[1] - last[1]), 120.0f) << "state " << state << " frame " << f;
      last[0] = p[0];
      last[1] = p[1];
      if (boss->GetState() != state) return f;
    }
    return limit + 1;
  }
  void LaunchRing(A_Obj_Enemy_Atk_Zelko* bomb, float x, float y) {
    ZelkoBombLaunch l = {};
    l.mode = 1;
    l.origin[0] = l.dirOrTarget[0] = x;
    l.origin[1] = l.dirOrTarget[1] = y;
    l.attack = 175;
    l.flightFrames = 15;
    bomb->Launch(l);
  }
  int CountVoiceOf(const A_ObjectBase* o, int32_t slot) const {
    int n = 0;
    for (const GameSoundRequest& r : Sounds()) n += r.kind == GameSoundRequest::VOICE && r.voice == o->GetSeVoice(slot);
    return n;
  }
  // The scene's strike of the player side's attacks: here only the exploding bombs'.
  void ChainExplosions() {
    std::vector<HitQuad> attacks;
    CollectZelkoBombAttacks(ctrls, attacks);
    for (A_ObjCtrl_EnemyBase* c : ctrls) c->TestDamageAll(&effects, nullptr, scroll, attacks);
  }

  int Slashes() const {
    int n = 0;
    for (size_t i = 0; i < effects.GetCount(); ++i) n += effects.GetEffect(i)->GetKind() == EFFECT_HIT_FLASH;
    return n;
  }

  A_ObjCtrl_Enemy_Boss_Zelko* ctrl = nullptr;
  A_Obj_Enemy_Boss_Zelko* boss = nullptr;
};

// The sword, counting the hit sounds it is asked for.
class CountingSword : public StandInSword {
 public:
  void PlayHitSound() override { ++hitSounds; }
  int hitSounds = 0;
};

TEST_F(ZelkoBenchTest, ItFliesItsStatesAndThrowsItsVolleysFromThePoolAgainAndAgain) {
  ASSERT_EQ(ctrl->GetMainCount(), 1);
  ASSERT_EQ(ctrl->GetIds().size(), 301u);
  EXPECT_EQ(ctrl->GetPoolCount(), 300);
  const std::set<uint32_t> made(ctrl->GetIds().begin(), ctrl->GetIds().end());

  // Arc to the centre: it lands there (never at (0, 0)) and throws the centre volley on its 6th frame.
  boss->SetState(ZELKO_ARC_CENTRE);
  EXPECT_EQ(StepThrough(ZELKO_ARC_CENTRE, 100), 30);
  ASSERT_EQ(boss->GetState(), ZELKO_CENTRE_VOLLEY);
  float pos[2];
  boss->GetPos(pos);
  EXPECT_NEAR(pos[0], 320.0f, 1.0f);
  EXPECT_NEAR(pos[1], 192.0f, 1.0f);
  for (int f = 1; f <= 5; ++f) Step();
  EXPECT_FALSE(boss->MayFace());
  EXPECT_EQ(BombsOut(), 0);
  Step();
  ASSERT_TRUE(boss->HasAttackRequest());
  int32_t n = kVolley[boss->GetBombPattern()][0];
  EXPECT_EQ(BombsOut(), n);
  EXPECT_EQ(ctrl->GetPoolCount(), 300 - n);
  EXPECT_EQ(StepThrough(ZELKO_CENTRE_VOLLEY, 200), 112 - 6);
  EXPECT_EQ(boss->GetState(), ZELKO_ARC_SIDE);
  EXPECT_TRUE(boss->MayFace());

  // The swoop: a dive to the bottom of the far side, a dash along it, a rise to 192.
  boss->SetState(ZELKO_SWOOP);
  float lowest = 0.0f;
  int frames = 0;
  while (boss->GetState() == ZELKO_SWOOP && frames < 200) {
    Step();
    ++frames;
    boss->GetPos(pos);
    lowest = std::max(lowest, pos[1]);
  }
  EXPECT_EQ(frames, 123);
  EXPECT_FLOAT_EQ(lowest, 400.0f);
  EXPECT_FLOAT_EQ(pos[1], 192.0f);
  EXPECT_TRUE(pos[0] == 32.0f || pos[0] == 608.0f) << pos[0];
  EXPECT_EQ(boss->GetState(), ZELKO_WAIT);

  // Straight bombs leave the stage and come back to the pool; the next volleys reuse the same bombs.
  for (int f = 0; f < 400 && BombsOut() > 0; ++f) {
    if (boss->GetState() == ZELKO_CENTRE_VOLLEY || boss->GetState() == ZELKO_ARC_CENTRE ||
        boss->GetState() == ZELKO_SIDE_VOLLEY) {
      boss->SetState(ZELKO_WAIT);
    }
    Step();
  }
  if (BombsOut() > 0) ctrl->DetonateAll();  // ring bombs hover until set off
  for (int f = 0; f < 20; ++f) Step();
  ASSERT_EQ(BombsOut(), 0);
  Step();
  EXPECT_EQ(ctrl->GetPoolCount(), 300);

  // A side volley from the upper part of the screen, looking the way its bombs fly; a low-HP one.
  boss->AddHp(20000 - boss->GetHp(), false, nullptr);
  EXPECT_TRUE(boss->IsLowHp());
  boss->SetState(ZELKO_SIDE_VOLLEY);
  boss->GetPos(pos);
  ASSERT_LT(pos[1], 300.0f);
  Step();
  Step();
  ASSERT_TRUE(boss->HasAttackRequest()) << "on its 2nd frame";
  EXPECT_TRUE(boss->GetLowHp());
  EXPECT_LE(boss->GetBombPattern(), 1);
  n = kVolley[boss->GetBombPattern()][1];
  EXPECT_EQ(BombsOut(), n);
  bool mirrored = false;
  GetWorldSpriteCtrl()->GetFlipX(&mirrored, boss->GetSprite());
  EXPECT_EQ(mirrored, boss->GetBombPattern() == 1);
  EXPECT_EQ(ctrl->GetIds().size(), 301u);
  EXPECT_EQ(std::set<uint32_t>(ctrl->GetIds().begin(), ctrl->GetIds().end()), made) << "no bomb is made anew";
  EXPECT_EQ(StepThrough(ZELKO_SIDE_VOLLEY, 100), 63 - 2);
  EXPECT_EQ(boss->GetState(), ZELKO_WAIT);

  // Low on the screen a side volley becomes an arc at once.
  boss->SetState(ZELKO_SWOOP);
  for (int f = 0; f < 40; ++f) Step();  // on the bottom of the far side
  boss->SetState(ZELKO_SIDE_VOLLEY);
  Step();
  EXPECT_EQ(boss->GetState(), ZELKO_ARC_SIDE);
}

TEST_F(ZelkoBenchTest, HitsAndExplosionsChainBombsButNeverHurtZelko) {
  float at[2];
  boss->GetPos(at);
  A_Obj_Enemy_Atk_Zelko* a = ctrl->GetBomb(0);
  A_Obj_Enemy_Atk_Zelko* b = ctrl->GetBomb(1);
  A_Obj_Enemy_Atk_Zelko* distant = ctrl->GetBomb(2);
  A_Obj_Enemy_Atk_Zelko* onBoss = ctrl->GetBomb(3);
  LaunchRing(a, 100.0f, 400.0f);
  LaunchRing(distant, 560.0f, 60.0f);
  LaunchRing(onBoss, at[0], at[1]);
  ctrl->UpdateScreenPosAll(scroll);
  GetWorldSpriteCtrl()->UpdateGroupAnimations(kEnemyAnimGroup);
  const int32_t hp = boss->GetHp();

  // Nothing explodes: nothing strikes.
  ChainExplosions();
  EXPECT_FALSE(a->IsExploding());

  Strike(100.0f, 400.0f);
  ASSERT_TRUE(a->IsExploding()) << "the sword sets it off";
  EXPECT_GE(a->GetFuse(), 1);
  EXPECT_LE(a->GetFuse(), 6);
  // A bomb next to it, out after the strike.
  LaunchRing(b, 116.0f, 400.0f);
  ctrl->UpdateScreenPosAll(scroll);
  ChainExplosions();
  EXPECT_TRUE(b->IsExploding()) << "inside another bomb's explosion";
  EXPECT_FALSE(distant->IsExploding());
  EXPECT_FALSE(onBoss->IsExploding());

  onBoss->Detonate();
  ChainExplosions();
  EXPECT_EQ(boss->GetHp(), hp) << "an explosion never hurts the boss";
  EXPECT_EQ(boss->GetBlinkLeft(), 0);

  // Each explodes with its sound after the fuse, and goes back to the pool when its animation ends.
  for (int f = 0; f < 12; ++f) Step();
  EXPECT_TRUE(a->IsIdle());
  EXPECT_TRUE(b->IsIdle());
  EXPECT_FALSE(distant->IsIdle());
  EXPECT_FALSE(GetWorldSpriteCtrl()->IsVisible(a->GetSprite()));
  for (const A_Obj_Enemy_Atk_Zelko* bomb : {a, b, onBoss}) EXPECT_EQ(CountVoiceOf(bomb, 2), 1);
  EXPECT_EQ(CountVoiceOf(distant, 2), 0);
}

TEST_F(ZelkoBenchTest, ItHealsAtMostTwiceAndItsDeathSetsOffEveryBomb) {
  const int32_t maxHp = GetObjectKindStats(OBJ_BOSS_ZELKO)->maxHp;
  int heals = 0;
  int32_t last = boss->GetState();
  for (int f = 0; f < 1200 && heals < 3; ++f) {
    // Kept at 25000 whenever it has healed.
    if (boss->GetState() != ZELKO_HEAL && boss->GetHp() != 25000) boss->AddHp(25000 - boss->GetHp(), false, nullptr);
    const int32_t before = boss->GetHp();
    Step();
    if (boss->GetState() == ZELKO_HEAL && last != ZELKO_HEAL) ++heals;
    if (boss->GetHp() != before) {
      EXPECT_GE(boss->GetHp() - before, ZelkoHpThreshold(maxHp, 0.28f));
      EXPECT_LT(boss->GetHp() - before, ZelkoHpThreshold(maxHp, 0.28f) + ZelkoHpThreshold(maxHp, 0.18f));
      EXPECT_LE(boss->GetHp(), maxHp);
    }
    last = boss->GetState();
  }
  EXPECT_EQ(heals, 2);
  EXPECT_EQ(boss->GetHealCount(), 2);
  EXPECT_EQ(CountVoiceOf(boss, 3), 2);

  // A volley is out when the boss is beaten: on the controller's next frame every bomb goes off.
  boss->SetState(ZELKO_ARC_CENTRE);
  ASSERT_TRUE(StepUntilVolley(60));
  const int32_t out = BombsOut();
  ASSERT_GT(out, 0);
  EXPECT_FALSE(boss->AddHp(-boss->GetHp(), true, nullptr));
  Step();
  EXPECT_TRUE(ctrl->IsStopped());
  EXPECT_EQ(ctrl->GetPoolCount(), 0);
  int exploding = 0;
  for (int32_t i = 0; i < A_ObjCtrl_Enemy_Boss_Zelko::kBombPoolSize; ++i) exploding += ctrl->GetBomb(i)->IsExploding();
  EXPECT_EQ(exploding, out);
  EXPECT_FALSE(ctrl->AllFinished());

  int frames = 0;
  while (!ctrl->AllFinished() && frames < 600) {
    Step();
    ++frames;
    ASSERT_EQ(ctrl->GetPoolCount(), 0) << "no bomb flies again";
  }
  EXPECT_TRUE(ctrl->AllFinished());
  EXPECT_TRUE(boss->IsFinished());
  EXPECT_EQ(BombsOut(), 0);
  EXPECT_FALSE(ctrl->AnyEnemyAlive());
}
}  // namespace

// The sword held over a cluster of bombs sets each off once, with one slash each however long it stays on
// them while they explode: a fight among the bombs leaves the sprite table room for the boss's death, which
// comes with both its explosions and its flashes.
TEST_F(ZelkoBenchTest, TheSwordSetsEachBombOffOnceAndTheBossDiesInItsExplosionsAndFlashes) {
  const int32_t kCluster = 64;
  for (int32_t i = 0; i < kCluster; ++i) LaunchRing(ctrl->GetBomb(i), 160.0f, 360.0f);
  ctrl->UpdateScreenPosAll(scroll);
  GetWorldSpriteCtrl()->UpdateGroupAnimations(kEnemyAnimGroup);
  int made = 0;
  // Past the explosions' end (4 cells of 2 ticks after a fuse of at most 6 frames), well within a slash's life.
  for (int f = 0; f < 14; ++f) {
    const int before = Slashes();
    Strike(160.0f, 360.0f);
    made += Slashes() - before;
    Step();
  }
  EXPECT_EQ(made, kCluster);

  EXPECT_FALSE(boss->AddHp(-boss->GetHp(), true, nullptr));
  Step();
  // A death effect that could not be made would be gone at the next step.
  Step();
  EXPECT_TRUE(effects.HasKind(EFFECT_BOMB));
  EXPECT_TRUE(effects.HasKind(EFFECT_BOSS_DIE));
}

// A hit on a bomb that is already going off lands as any hit does: the sword's hit sounds, a companion shot
// is spent on it with its hit sound and its burst, and a special skill's area strike reaches it as it sets
// off a bomb still flying. Only the sword's slash, made when the hit set the bomb off, is not made again.
TEST_F(ZelkoBenchTest, HitsOnAnExplodingBombLandWithoutANewSlash) {
  A_Obj_Enemy_Atk_Zelko* bomb = ctrl->GetBomb(0);
  LaunchRing(bomb, 160.0f, 360.0f);
  ctrl->UpdateScreenPosAll(scroll);
  GetWorldSpriteCtrl()->UpdateGroupAnimations(kEnemyAnimGroup);
  CountingSword sword;
  const std::vector<HitQuad> swing = PlaceSword(sword, 160.0f, 360.0f);
  ctrl->TestDamageAll(&effects, nullptr, scroll, swing);
  ASSERT_TRUE(bomb->IsExploding());
  EXPECT_EQ(sword.hitSounds, 1);
  EXPECT_EQ(Slashes(), 1);

  Step();
  ASSERT_TRUE(bomb->IsExploding());
  ctrl->TestDamageAll(&effects, nullptr, scroll, swing);
  EXPECT_EQ(sword.hitSounds, 2) << "the sword's hit on the exploding bomb lands";
  EXPECT_EQ(Slashes(), 1) << "without a slash of its own";

  A_Obj_Player_Opt_Kirra_Shoot shot;
  const CompanionShotParam param{160.0f, 360.0f, 16.0f, 0.0f, 400};
  ASSERT_TRUE(shot.Create(&param));
  shot.UpdateScreenPos(scroll);
  shot.UpdateScreenPos(scroll);  // shown from its second placement
  std::vector<HitQuad> attacks;
  shot.CollectAttackQuads(attacks);
  ASSERT_FALSE(attacks.empty());
  ctrl->TestDamageAll(&effects, nullptr, scroll, attacks);
  EXPECT_TRUE(shot.IsFinished()) << "the shot is spent on the exploding bomb";
  EXPECT_EQ(CountVoiceOf(&shot, 1), 1) << "with its hit sound";
  EXPECT_TRUE(effects.HasKind(EFFECT_HIT_KIRRA_SHOOT));
  EXPECT_EQ(Slashes(), 1);
  EXPECT_TRUE(bomb->IsExploding());

  // The area strike, on a bomb set off without a hit (as by its boss's death) and on one still flying.
  A_Obj_Enemy_Atk_Zelko* setOff = ctrl->GetBomb(1);
  A_Obj_Enemy_Atk_Zelko* flying = ctrl->GetBomb(2);
  LaunchRing(setOff, 320.0f, 300.0f);
  LaunchRing(flying, 480.0f, 300.0f);
  setOff->Detonate();
  ctrl->UpdateScreenPosAll(scroll);
  GetWorldSpriteCtrl()->UpdateGroupAnimations(kEnemyAnimGroup);
  ASSERT_TRUE(setOff->IsExploding());
  ASSERT_FALSE(setOff->IsBlinkFlashing());
  const int32_t kAreaStrike = -96;  // no sword and no shot: neither slash nor burst
  ctrl->ApplyAreaHitAll(&effects, nullptr, scroll, kAreaStrike, -2000);
  EXPECT_TRUE(setOff->IsBlinkFlashing()) << "the strike lands on the exploding bomb";
  EXPECT_TRUE(flying->IsExploding()) << "and sets off the flying one";
  EXPECT_EQ(Slashes(), 1);
}
