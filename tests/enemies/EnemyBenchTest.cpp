// The enemies on a stage bench: appearing in smoke, walking, bouncing, striking, shooting, dying with
// their sound and coming back, with the sample banks and banks made here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "A_ActiveBarCtrl.h"
#include "A_ItemBase.h"
#include "A_ItemCtrl.h"
#include "A_Obj_Enemy_Atk.h"
#include "A_Obj_Enemy_TypeA.h"
#include "A_Obj_Enemy_TypeB.h"
#include "A_Obj_Enemy_TypeC.h"
#include "AssetTables.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgHitQuad.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "EnemyBench.h"
#include "EnemyTables.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "NQV_FW_SceneServices.h"
#include "ObjectRegistry.h"
#include "StagePlayState.h"

namespace {
// A room 20 x 12: a floor on row 10 from column 3 to 16, a wall on rows 8-9 at column 16, nothing left
// of column 3 (a ledge).
const std::vector<std::string> kRoom = {
    "....................", "....................", "....................", "....................",
    "....................", "....................", "....................", "....................",
    "................#...", "................#...", "...##############...", "....................",
};

// The room with a ceiling on row 2 from column 3 to 16.
const std::vector<std::string> kHall = {
    "....................", "....................", "...##############...", "....................",
    "....................", "....................", "....................", "....................",
    "................#...", "................#...", "...##############...", "....................",
};

const double kRadiansPerDegree = 3.14159265358979 / 180.0;

class EnemyBenchTest : public EnemyBench {
 protected:
  int CountVoice(NMEMSNDID voice) const {
    int n = 0;
    for (const GameSoundRequest& r : Sounds()) n += r.kind == GameSoundRequest::VOICE && r.voice == voice;
    return n;
  }
  bool BodyVisible(const A_ObjectBase* enemy) const { return GetWorldSpriteCtrl()->IsVisible(enemy->GetSprite()); }
  // Frames until the enemy is active, at most limit (limit + 1 when it never was).
  int StepUntilActive(const A_Obj_EnemyBase* enemy, int limit) {
    for (int f = 1; f <= limit; ++f) {
      Step();
      if (enemy->GetLifeState() == ENEMY_ACTIVE) return f;
    }
    return limit + 1;
  }
  struct Made {
    A_ObjCtrl_EnemyBase* ctrl;
    A_Obj_EnemyBase* enemy;
  };
  // The one enemy of a kind on the tile, with the player standing at (x, y), stepped until it is active.
  // One not made, or not active within limit frames, ends the test here: a fatal failure ends it from inside
  // the lambda too (tests/support/TestMain.cpp).
  Made MakeActive(int32_t kind, SpawnRecord tile, float x, float y, int limit = 2000) {
    player->MoveTo(x, y);
    Made made = {Make(kind, {tile}), nullptr};
    [&] {
      ASSERT_NE(made.ctrl, nullptr) << "kind " << kind;
      made.enemy = made.ctrl->GetEnemy(0);
      ASSERT_LE(StepUntilActive(made.enemy, limit), limit) << "kind " << kind << " never active";
    }();
    return made;
  }
  struct Walk {
    float lo, hi;  // how far across it went
    int turns;
  };
  // Steps the frames, the walker keeping the height it had at the start on every one.
  Walk WatchWalk(A_Obj_Enemy_TypeA* walker, int frames) {
    Walk walk = {1e9f, -1e9f, 0};
    float start[2], lastVx = 0.0f;
    walker->GetPos(start);
    [&] {
      for (int f = 0; f < frames; ++f) {
        Step();
        float pos[2], vel[2];
        walker->GetPos(pos);
        walker->GetVelocity(vel);
        ASSERT_FLOAT_EQ(pos[1], start[1]) << f;
        walk.lo = std::min(walk.lo, pos[0]);
        walk.hi = std::max(walk.hi, pos[0]);
        walk.turns += lastVx != 0.0f && vel[0] != lastVx;
        lastVx = vel[0];
      }
    }();
    return walk;
  }
  // The roses' banks (animation 3 the vertical shot, 4 the vertical roses' idle) and their shot.
  void LoadRoses() {
    for (const char* bank : {"COMM_MC_ENEMY_ROSE_A", "COMM_MC_ENEMY_ROSE_B"})
      LoadBank(bank, {2, 2, 2, 2, 2}, {true, true, false, false, true});
    LoadMissileBank("COMM_MC_ENEMY_ATK_SHOOT", 16, 8);
  }
  // A rose of the kind appears on the tile while the player is far; then the player keeps 150 px from it at
  // the angle (degrees counter-clockwise, y up) from the side the rose faces, or from its right when not
  // fromFacing. The direction of its first shot within 250 frames (-2 none) and the side it faced then.
  int32_t FirstShot(int32_t kind, int32_t column, int32_t row, double degrees, bool fromFacing, int32_t* facing) {
    A_Obj_EnemyBase* rose = MakeActive(kind, {column, row}, 5000.0f, 0.0f).enemy;
    const double a = degrees * kRadiansPerDegree;
    int32_t shot = -2;
    for (int f = 0; f < 250 && shot == -2; ++f) {
      float pos[2];
      rose->GetPos(pos);
      *facing = rose->GetFacing();
      const float dx = float(150.0 * std::cos(a)) * (fromFacing && !*facing ? -1.0f : 1.0f);
      const float dy = -float(150.0 * std::sin(a));
      player->MoveTo(pos[0] + dx, pos[1] + dy);
      const int before = CountMissiles(OBJ_MISSILE_SHOOT);
      Step();
      if (CountMissiles(OBJ_MISSILE_SHOOT) > before) shot = rose->GetShotDirection();
    }
    for (A_ObjCtrl_EnemyBase*& ctrl : ctrls) {
      ctrl->ReleaseAll();
      delete ctrl;
    }
    ctrls.clear();
    return shot;
  }
  // The bubble singer's body and bubble banks.
  void LoadBubbleSinger() {
    LoadBank("COMM_MC_ENEMY_FENNOW2_A", {2, 2, 2}, {true, true, false});
    LoadMissileBank("COMM_MC_ENEMY_ATK_BUBBLE", 16, 16);
  }
};

TEST_F(EnemyBenchTest, AFrogAppearsInSmokeAfterItsDrawnDelayAndTurnsAtLedgesAndWalls) {
  LoadMap(kRoom);
  player->MoveTo(300.0f, 200.0f);
  SeedRandom(2024);
  NRandom mirror(2024);
  const int32_t wait = DrawRespawnDelay(GetObjectKindParam(0)->respawnFrames, &mirror) >> 2;
  A_ObjCtrl_EnemyBase* frogs = Make(0, {{9, 9}});
  ASSERT_NE(frogs, nullptr);
  A_Obj_EnemyBase* frog = frogs->GetEnemy(0);
  ASSERT_NE(frog, nullptr);
  EXPECT_EQ(frog->GetLifeState(), ENEMY_DEAD);
  EXPECT_EQ(frog->GetRespawnTimer(), wait) << "a quarter of a drawn delay";

  for (int f = 1; f <= wait; ++f) {
    Step();
    ASSERT_EQ(frog->GetLifeState(), ENEMY_DEAD) << f;
  }
  Step();
  ASSERT_EQ(frog->GetLifeState(), ENEMY_APPEAR) << "on its (T+1)-th dead frame";
  EXPECT_EQ(frog->GetHp(), GetObjectKindStats(0)->maxHp);
  EXPECT_TRUE(frog->IsSmokeShown());
  EXPECT_TRUE(GetWorldSpriteCtrl()->IsVisible(frog->GetSmokeSprite()));
  EXPECT_FALSE(BodyVisible(frog)) << "hidden in the smoke";
  // The sample smoke shows cell 12 after 24 ticks.
  const int appeared = StepUntilActive(frog, 60);
  EXPECT_GE(appeared, 23);
  EXPECT_LE(appeared, 26);
  EXPECT_TRUE(BodyVisible(frog));

  // It walks on the floor within it from column 3 to the wall at 16, turning at both ends.
  float pos[2];
  frog->GetPos(pos);
  EXPECT_FLOAT_EQ(pos[1], 9 * 32 + 16.0f);
  const Walk walk = WatchWalk(static_cast<A_Obj_Enemy_TypeA*>(frog), 3000);
  EXPECT_GE(walk.lo, 3 * 32.0f);
  EXPECT_LE(walk.hi, 16 * 32.0f);
  EXPECT_GT(walk.hi - walk.lo, 100.0f) << "it walked";
  EXPECT_GE(walk.turns, 1);
}

TEST_F(EnemyBenchTest, SwordHitsKillWithTheDeathSoundAndTheyComeBackWithFullHp) {
  LoadMap(kRoom);
  const auto [stalks, stalk] = MakeActive(1, {8, 9}, 300.0f, 200.0f);
  EXPECT_TRUE(stalks->AnyEnemyAlive());
  float pos[2];
  stalk->GetPos(pos);
  EXPECT_FLOAT_EQ(pos[0], 8 * 32 + 16.0f);

  for (int i = 0; i < 20 && stalk->GetLifeState() == ENEMY_ACTIVE; ++i) {
    Strike(pos[0], pos[1] - 16.0f);
    for (int b = 0; b < 40; ++b) Step();
  }
  // The kill leaves it dying until its next update; then it vanishes with its sound, dead one frame later.
  ASSERT_NE(stalk->GetLifeState(), ENEMY_ACTIVE);
  EXPECT_FALSE(stalks->AnyEnemyAlive());
  EXPECT_EQ(CountVoice(stalk->GetSeVoice(0)), 1);
  EXPECT_FALSE(BodyVisible(stalk));
  ASSERT_EQ(stalk->GetLifeState(), ENEMY_DEAD);
  const uint16_t v = GetObjectKindParam(1)->respawnFrames;
  EXPECT_GE(stalk->GetRespawnTimer(), 0);
  EXPECT_LE(stalk->GetRespawnTimer(), int32_t(v + v / 4));
  EXPECT_TRUE(stalk->IsFinished());

  ASSERT_LE(StepUntilActive(stalk, int(v) * 2), int(v) * 2);
  EXPECT_EQ(stalk->GetHp(), GetObjectKindStats(1)->maxHp);
  EXPECT_TRUE(BodyVisible(stalk));
}

namespace {
// The mean of the rectangles' corners, across.
float MiddleAcross(const std::vector<HitQuad>& quads) {
  float sum = 0.0f;
  for (const HitQuad& q : quads)
    for (const auto& corner : q.pos) sum += corner[0];
  return quads.empty() ? -1.0f : sum / float(4 * quads.size());
}

bool AnyMeet(const std::vector<HitQuad>& a, const std::vector<HitQuad>& b) {
  float hit[2];
  for (const HitQuad& x : a)
    for (const HitQuad& y : b)
      if (IntersectHitQuads(hit, x, y)) return true;
  return false;
}
}  // namespace

// The sample enemies that walk or stand on the ground are drawn about their place: their boxes too,
// whichever way they face, so that what the player sees is what meets the sword.
TEST_F(EnemyBenchTest, AGroundEnemysBoxesCentreOnItsPlaceWhicheverWayItFaces) {
  LoadMap(kRoom);
  for (int32_t kind : {0, 1, 2, 3}) {
    const auto [ctrl, enemy] = MakeActive(kind, {8, 9}, 5000.0f, 0.0f, 4000);
    float pos[2];
    enemy->GetPos(pos);
    for (float way : {1.0f, -1.0f}) {
      const float dir[2] = {way, 0.0f};
      enemy->Face(dir);
      for (const char* group : {"DAMG", "ATCK"}) {
        std::vector<HitQuad> boxes;
        GetWorldSpriteCtrl()->GetHitQuads(boxes, true, group, enemy->GetSprite());
        ASSERT_FALSE(boxes.empty()) << kind << " " << group;
        EXPECT_NEAR(MiddleAcross(boxes), pos[0] - scroll[0], 1.0f) << "kind " << kind << " " << group << " facing " << way;
      }
    }
    ctrl->ReleaseAll();
    delete ctrl;
    ctrls.clear();
  }
}

// A swing forwards, placed as the player's is (56 pixels before its foot point, 24 up), meets a frog on
// the player's ground from where it stands against the player to a few steps ahead, whichever way it faces.
TEST_F(EnemyBenchTest, AForwardSwingMeetsAFrogFromAgainstThePlayerToAFewStepsAhead) {
  LoadMap(kRoom);
  A_Obj_EnemyBase* frog = MakeActive(3, {8, 9}, 5000.0f, 0.0f, 4000).enemy;
  float pos[2];
  frog->GetPos(pos);
  for (float way : {1.0f, -1.0f}) {
    const float dir[2] = {way, 0.0f};
    frog->Face(dir);
    std::vector<HitQuad> body;
    GetWorldSpriteCtrl()->GetHitQuads(body, true, "DAMG", frog->GetSprite());
    for (float ahead = 0.0f; ahead <= 80.0f; ahead += 8.0f) {
      StandInSword sword;
      const float playerX = pos[0] - ahead;
      EXPECT_TRUE(AnyMeet(PlaceSword(sword, playerX + 56.0f, pos[1] - 24.0f), body))
          << "the frog " << ahead << " pixels ahead, facing " << way;
    }
  }
}

// A silver frog always drops a key, whatever the generator's state: under each of many seeds (printed) one
// appears and is struck down by the sword.
TEST_F(EnemyBenchTest, ASilverFrogKilledUnderAnySeedDropsAKey) {
  LoadMap(kRoom);
  A_ItemCtrl items;
  ASSERT_TRUE(items.Init());
  const uint32_t kFirstSeed = 1, kSeeds = 200;
  std::printf("A silver frog killed under seeds %u to %u\n", kFirstSeed, kFirstSeed + kSeeds - 1);
  for (uint32_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
    SeedRandom(seed);
    items.Clear();
    for (A_ObjCtrl_EnemyBase* ctrl : ctrls) delete ctrl;
    ctrls.clear();
    A_Obj_EnemyBase* frog = MakeActive(3, {8, 9}, 5000.0f, 0.0f, 4000).enemy;
    // Struck every frame: the hits land as its blink allows, each taking 1 HP now and then.
    for (int f = 0; f < 1000 && frog->GetLifeState() == ENEMY_ACTIVE; ++f) {
      float pos[2];
      frog->GetPos(pos);
      StandInSword sword;
      const std::vector<HitQuad> attacks = PlaceSword(sword, pos[0] + 56.0f, pos[1] - 24.0f);
      ctrls[0]->TestDamageAll(&effects, &items, scroll, attacks);
      Step();
    }
    ASSERT_NE(frog->GetLifeState(), ENEMY_ACTIVE) << "seed " << seed;
    ASSERT_EQ(items.GetItems().size(), 1u) << "seed " << seed;
    EXPECT_EQ(items.GetItems().begin()->second->GetKind(), ITEM_KEY) << "seed " << seed;
  }
}

// A hit shows the bar under the enemy at its share of the maximum for 119 frames; a kill hides it at once.
TEST_F(EnemyBenchTest, AHitShowsTheHpBarUnderTheEnemyForItsFrames) {
  ASSERT_TRUE(LoadGameDataBank(RESOURCE_GROUP_STAGE, "gm0.nbn", kStageTable0, 28, "gm0"));  // the bar's image
  LoadMap(kRoom);
  A_Obj_EnemyBase* frog = MakeActive(0, {9, 9}, 300.0f, 100.0f).enemy;
  const A_ActiveBarCtrl* bar = frog->GetHpBar();
  ASSERT_NE(bar, nullptr);
  NdxgTLSpriteCtrl* screen = GetScreenSpriteCtrl();
  auto shown = [&] { return screen->IsVisible(bar->GetBackSprite()) && screen->IsVisible(bar->GetBarSprite()); };
  for (int f = 0; f < 5; ++f) Step();
  EXPECT_FALSE(shown()) << "appearing with full HP shows no bar";

  // Far more HP than one strike takes: the bar stays full (a value above the maximum shows a full bar).
  frog->AddHp(20000, false, nullptr);
  for (int f = 0; f < 120; ++f) Step();
  ASSERT_FALSE(shown());
  float pos[2];
  frog->GetPos(pos);
  const int32_t hp = frog->GetHp();
  Strike(pos[0], pos[1] - 16.0f);
  ASSERT_LT(frog->GetHp(), hp);
  for (int f = 1; f <= 119; ++f) {
    Step();
    ASSERT_TRUE(shown()) << f;
  }
  frog->GetPos(pos);
  float at[2], scale[2];
  screen->GetPositionVec(at, bar->GetBarSprite());
  screen->GetScaleVec(scale, bar->GetBarSprite());
  EXPECT_FLOAT_EQ(at[0], pos[0] - scroll[0] - 16.0f);
  EXPECT_FLOAT_EQ(at[1], pos[1] - scroll[1] + 22.0f + GetTypeASubtype(TypeASubtypeOfKind(0)).hpBarY);
  EXPECT_FLOAT_EQ(scale[0], 1.0f);
  Step();
  EXPECT_FALSE(shown()) << "hidden on the 120th frame";

  // Down to a quarter: the bar shows that share; the killing blow hides it at once.
  frog->AddHp(GetObjectKindStats(0)->maxHp / 4 - frog->GetHp(), true, nullptr);
  Step();
  ASSERT_TRUE(shown());
  screen->GetScaleVec(scale, bar->GetBarSprite());
  EXPECT_FLOAT_EQ(scale[0], 0.25f);
  EXPECT_FALSE(frog->AddHp(-frog->GetHp(), true, nullptr));
  EXPECT_FALSE(shown());
  Step();
  EXPECT_FALSE(shown()) << "a dying enemy shows no bar";
}

TEST_F(EnemyBenchTest, AWormBouncesInsideTheMapAndAnIronBallIsThereAtOnceAndTakesNoDamage) {
  LoadMap({"........", "........", "........", "........", "...##...", "........", "........", "........"});
  player->MoveTo(128.0f, 128.0f);
  A_ObjCtrl_EnemyBase* worms = Make(7, {{1, 1}});
  A_ObjCtrl_EnemyBase* balls = Make(6, {{6, 6}});
  ASSERT_NE(worms, nullptr);
  ASSERT_NE(balls, nullptr);
  A_Obj_EnemyBase* ball = balls->GetEnemy(0);
  EXPECT_EQ(ball->GetLifeState(), ENEMY_ACTIVE);
  Step();
  EXPECT_TRUE(BodyVisible(ball));
  const int32_t ballHp = ball->GetHp();
  float at[2];
  ball->GetPos(at);
  Strike(at[0], at[1] + 16.0f);
  EXPECT_EQ(ball->GetHp(), ballHp);
  EXPECT_EQ(ball->GetLifeState(), ENEMY_ACTIVE);

  A_Obj_Enemy_TypeB* worm = static_cast<A_Obj_Enemy_TypeB*>(worms->GetEnemy(0));
  ASSERT_LE(StepUntilActive(worm, 2000), 2000);
  int flipsX = 0, flipsY = 0;
  float last[2];
  worm->GetVelocity(last);
  for (int f = 0; f < 600; ++f) {
    Step();
    float pos[2], vel[2];
    worm->GetPos(pos);
    worm->GetVelocity(vel);
    ASSERT_FLOAT_EQ(std::fabs(vel[0]), 2.5f);
    ASSERT_FLOAT_EQ(std::fabs(vel[1]), 2.5f);
    flipsX += vel[0] != last[0];
    flipsY += vel[1] != last[1];
    last[0] = vel[0];
    last[1] = vel[1];
    const float half = float(GetObjectKindParam(7)->hitW / 2), h = float(GetObjectKindParam(7)->hitH);
    ASSERT_GE(pos[0], half);
    ASSERT_LE(pos[0], 256.0f - half);
    ASSERT_GE(pos[1], -h / 2.0f);
    ASSERT_LE(pos[1], 256.0f - h);
    const float want = vel[0] > 0 ? (vel[1] > 0 ? -30.0f : 10.0f) : (vel[1] > 0 ? 30.0f : -10.0f);
    ASSERT_FLOAT_EQ(worm->GetTilt(), want);
  }
  EXPECT_GT(flipsX, 1);
  EXPECT_GT(flipsY, 1);
}

// A worm bounces only off enemy walls and the map's edges. On the shipped stages, wherever their first
// draws send them, the worms never fly into a solid cell: into the ground, a wall or a ledge.
TEST_F(EnemyBenchTest, TheSampleStagesWormsNeverFlyIntoASolidCell) {
  const int32_t kWorm = 7, kFrames = 900;
  const uint32_t kSeeds[] = {1, 2, 3, 4};
  std::printf("The worms of every sample stage under seeds 1 to 4\n");
  int flown = 0;
  for (int32_t stage = 0; stage < kStageRecordCount; ++stage) {
    ASSERT_TRUE(map.Load("stgd0.nbn", stage, false)) << stage;
    StagePlayState state;
    PlayerStart start;
    std::vector<std::vector<SpawnRecord>> lists;
    ScanObjectLayer(map, state, &start, &lists);
    if (lists[kWorm].empty()) continue;
    for (uint32_t seed : kSeeds) {
      SeedRandom(seed);
      for (A_ObjCtrl_EnemyBase* ctrl : ctrls) delete ctrl;
      ctrls.clear();
      A_ObjCtrl_EnemyBase* worms = Make(kWorm, lists[kWorm]);
      ASSERT_NE(worms, nullptr);
      const float half = float(GetObjectKindParam(kWorm)->hitW / 2), h = float(GetObjectKindParam(kWorm)->hitH);
      for (int f = 0; f < kFrames; ++f) {
        Step();
        for (int32_t i = 0; i < worms->GetMainCount(); ++i) {
          const A_Obj_EnemyBase* worm = worms->GetEnemy(i);
          if (worm->GetLifeState() != ENEMY_ACTIVE) continue;
          float pos[2];
          worm->GetPos(pos);
          // The box's corners; the right and bottom edges are not its own.
          for (float x : {pos[0] - half, pos[0] + half - 0.01f}) {
            for (float y : {pos[1] + 16.0f - h, pos[1] + 15.99f}) {
              const float at[2] = {x, y};
              ASSERT_NE(map.GetCollisionAt(at), 1) << "stage " << stage << ", seed " << seed << ", worm " << i
                                                    << ", frame " << f << " at (" << pos[0] << ", " << pos[1] << ")";
            }
          }
          ++flown;
        }
      }
    }
  }
  EXPECT_GT(flown, 0);
}

TEST_F(EnemyBenchTest, ASpearWarnsStrikesHoldsAndCoolsDown) {
  // Upright spear A: warn 18, hold 61, cool-down 40; strike and withdraw 2 cells of 2 ticks.
  LoadBank("COMM_MC_ENEMY_SPEAR_A", {2, 2, 2, 2}, {true, false, true, false});
  LoadMap(kRoom);
  player->MoveTo(600.0f, 100.0f);
  A_ObjCtrl_EnemyBase* spears = Make(48, {{8, 9}});
  ASSERT_NE(spears, nullptr);
  A_Obj_Enemy_TypeC* spear = static_cast<A_Obj_Enemy_TypeC*>(spears->GetEnemy(0));
  for (int f = 0; f < 30; ++f) Step();
  EXPECT_EQ(spear->GetSpearState(), 0);
  const NMEMSNDID strike = spear->GetSeVoice(2);

  float pos[2];
  spear->GetPos(pos);
  player->MoveTo(pos[0], pos[1] - 40.0f);
  Step();
  ASSERT_EQ(spear->GetSpearState(), 1);
  player->MoveTo(600.0f, 100.0f);  // leaving the zone does not stop it
  int struck = 0;
  for (int f = 1; f <= 30 && !struck; ++f) {
    Step();
    if (CountVoice(strike) == 1) struck = f;
  }
  EXPECT_EQ(struck, 19) << "warnFrames + 1 frames after it saw the player";
  int held = 0;
  for (int f = 1; f <= 20 && !held; ++f) {
    Step();
    if (spear->GetSpearState() == 3) held = f;
  }
  EXPECT_GT(held, 0);
  for (int f = 1; f <= 61; ++f) {
    Step();
    ASSERT_EQ(spear->GetSpearState(), f < 61 ? 3 : 4) << f;
  }
  int cooling = 0;
  for (int f = 1; f <= 20 && !cooling; ++f) {
    Step();
    if (spear->GetSpearState() == 5) cooling = f;
  }
  ASSERT_GT(cooling, 0);
  player->MoveTo(pos[0], pos[1] - 40.0f);  // in the zone all along: nothing until the cool-down ends
  for (int f = 1; f <= 41; ++f) {
    Step();
    ASSERT_EQ(spear->GetSpearState(), f <= 40 ? 5 : 0) << f;
  }
  Step();
  EXPECT_EQ(spear->GetSpearState(), 1);
  EXPECT_EQ(CountVoice(strike), 1);
}

TEST_F(EnemyBenchTest, ARoseShootsOnlyWhenThePlayerIsOnItsSideAndTheShotHitsAndIsReaped) {
  LoadBank("COMM_MC_ENEMY_ROSE_A", {2, 2, 2, 2, 2}, {true, true, false, false, true});
  LoadMissileBank("COMM_MC_ENEMY_ATK_SHOOT", 16, 8);
  LoadMap(kRoom);
  // It shoots right; the player on its left: never.
  const auto [roses, rose] = MakeActive(25, {6, 9}, 6 * 32 + 16.0f - 150.0f, 9 * 32 + 16.0f);
  float pos[2];
  rose->GetPos(pos);
  for (int f = 0; f < 300; ++f) {
    Step();
    ASSERT_EQ(CountMissiles(OBJ_MISSILE_SHOOT), 0) << f;
  }
  player->MoveTo(pos[0] + 120.0f, pos[1] - 25.0f);  // level with the shot
  int fired = 0;
  for (int f = 1; f <= 130 && !fired; ++f) {
    Step();
    if (CountMissiles(OBJ_MISSILE_SHOOT)) fired = f;
  }
  ASSERT_GT(fired, 0);
  EXPECT_EQ(CountVoice(rose->GetSeVoice(2)), 1);
  EXPECT_EQ(CountMissiles(OBJ_MISSILE_SHOOT), 1);
  // Launched to the right of the rose; it shows and moves from its second update.
  A_ObjectBase* shot = ObjectRegistry::Get(roses->GetIds().back());
  ASSERT_NE(shot, nullptr);
  float at[2];
  shot->GetPos(at);
  EXPECT_FLOAT_EQ(at[0], pos[0] + 36.0f);
  EXPECT_FLOAT_EQ(at[1], pos[1] - 29.0f);
  EXPECT_FALSE(BodyVisible(shot));
  Step();
  shot->GetPos(at);
  EXPECT_FLOAT_EQ(at[0], pos[0] + 40.0f);
  EXPECT_TRUE(BodyVisible(shot));
  const int32_t hp = player->hp;
  int hitBy = -1;
  for (int f = 0; f < 60 && hitBy < 0; ++f) {
    Step();
    hitBy = MissilesHitPlayer();
  }
  EXPECT_EQ(hitBy, OBJ_MISSILE_SHOOT);
  EXPECT_LT(player->hp, hp);
  for (int f = 0; f < 60; ++f) Step();
  EXPECT_EQ(CountMissiles(OBJ_MISSILE_SHOOT), 0) << "faded and reaped";
  EXPECT_EQ(roses->GetIds().size(), 1u);
}

TEST_F(EnemyBenchTest, ASingerThrowsNotesThatConfuseAndABubbleSingerLaunchesAVolley) {
  LoadBank("COMM_MC_ENEMY_FENNOW_A", {2, 2, 2}, {true, true, false});
  LoadMissileBank("COMM_MC_ENEMY_ATK_ONPU", 32, 32);
  LoadBubbleSinger();
  LoadMap(kRoom);
  A_ObjCtrl_EnemyBase* singers = Make(4, {{8, 9}});
  A_ObjCtrl_EnemyBase* bubblers = Make(21, {{12, 9}});
  ASSERT_NE(singers, nullptr);
  ASSERT_NE(bubblers, nullptr);
  player->MoveTo(10 * 32.0f, 9 * 32 + 16.0f);
  int notes = 0, bubbles = 0, noteHits = 0;
  for (int f = 0; f < 1500; ++f) {
    float sp[2];
    singers->GetEnemy(0)->GetPos(sp);
    player->MoveTo(sp[0] + 40.0f, sp[1] - 20.0f);  // level with the notes
    Step();
    notes = std::max(notes, CountMissiles(OBJ_MISSILE_ONPU));
    bubbles = std::max(bubbles, CountMissiles(OBJ_MISSILE_BUBBLE));
    if (MissilesHitPlayer() == OBJ_MISSILE_ONPU) ++noteHits;
  }
  EXPECT_EQ(notes % 4, 0);
  EXPECT_GE(notes, 4);
  EXPECT_GE(bubbles, 6);
  EXPECT_GE(noteHits, 1);
  EXPECT_EQ(player->confusion, 300) << "what a note's hit gives the player";
  // Every missile ends and is reaped; the enemies stay.
  player->MoveTo(5000.0f, 5000.0f);
  for (int f = 0; f < 600; ++f) Step();
  EXPECT_EQ(CountMissiles(OBJ_MISSILE_ONPU) + CountMissiles(OBJ_MISSILE_BUBBLE), 0);
  EXPECT_EQ(singers->GetIds().size(), 1u);
  EXPECT_EQ(bubblers->GetIds().size(), 1u);
}

// A bubble that has popped to black is finished one frame after it reached its last phase: through that
// frame it is still held, shown and striking with its box; the next frame it is gone.
TEST_F(EnemyBenchTest, APoppedBubbleStrikesOneFrameMoreBeforeItIsReaped) {
  LoadBubbleSinger();
  LoadMap(kRoom);
  A_ObjCtrl_EnemyBase* bubblers = Make(21, {{12, 9}});
  ASSERT_NE(bubblers, nullptr);
  player->MoveTo(10 * 32.0f, 9 * 32 + 16.0f);
  std::vector<uint32_t> lastFrame;  // the bubbles seen in their last phase on the previous frame
  int seen = 0;
  for (int f = 0; f < 1500 && (seen < 3 || !lastFrame.empty()); ++f) {
    Step();
    for (uint32_t id : lastFrame) EXPECT_EQ(ObjectRegistry::Get(id), nullptr) << "reaped the frame after";
    lastFrame.clear();
    for (uint32_t id : bubblers->GetIds()) {
      auto* bubble = dynamic_cast<A_Obj_Enemy_Atk_Bubble*>(ObjectRegistry::Get(id));
      if (!bubble || bubble->GetPhase() != 50) continue;
      ++seen;
      lastFrame.push_back(id);
      EXPECT_FALSE(bubble->IsFinished());
      EXPECT_TRUE(BodyVisible(bubble));
      std::vector<HitQuad> box;
      bubble->CollectAttackQuads(box);
      EXPECT_FALSE(box.empty()) << "its box still strikes";
    }
  }
  EXPECT_GE(seen, 3);
}

// Launched at a wall that blocks enemies (column 16, from x 512), a shot meets it on its first moving
// frame and fades at once, and a note stops where it is and fades; launched the other way into the open
// room both fly on.
TEST_F(EnemyBenchTest, AShotFadesAtOnceAtAWallAndANoteStopsThere) {
  LoadMissileBank("COMM_MC_ENEMY_ATK_SHOOT", 16, 8);
  LoadMissileBank("COMM_MC_ENEMY_ATK_ONPU", 32, 32);
  std::vector<std::string> room = kRoom;
  room[8][16] = room[9][16] = '2';
  LoadMap(room);
  const float x = 498.0f, y = 9 * 32 + 12.0f;  // both boxes reach the wall on their first move
  for (const float dir : {1.0f, -1.0f}) {
    const bool wall = dir > 0.0f;
    SCOPED_TRACE(wall ? "at the wall" : "into the room");
    // The shot waits its one start frame, then lives 45 frames (1 at the wall) and fades over five more.
    A_Obj_Enemy_Atk_Shoot shot;
    const ShootParams sp{nullptr, 4.0f * dir, 0.0f, 100, 45, x, y, 0.0f, 0.0f, 1};
    ASSERT_TRUE(shot.Create(&sp));
    int updates = 0;
    while (!shot.IsFinished() && updates < 100) {
      shot.Update(&map, nullptr);
      ++updates;
    }
    EXPECT_EQ(updates, wall ? 6 : 50);

    A_Obj_Enemy_Atk_Onpu note;
    const OnpuParams np{nullptr, dir, 0.0f, 100, 0.065f, x, y, 0.0f, 4.0f};
    ASSERT_TRUE(note.Create(&np));
    note.Update(&map, nullptr);
    float stop[2], at[2];
    note.GetPos(stop);
    for (int f = 0; f < 11; ++f) note.Update(&map, nullptr);
    note.GetPos(at);
    EXPECT_EQ(note.IsFinished(), wall) << "faded over ten frames";
    if (wall) {
      EXPECT_EQ(at[0], stop[0]) << "stopped where it met the wall";
    } else {
      EXPECT_LT(at[0], stop[0] - 30.0f);
    }
  }
}

TEST_F(EnemyBenchTest, ATortoiseGuardsFromTheFrontAndHidesUntilItsWaitEnds) {
  // Rest, walk, retract (once), hidden (loops), coming out (once).
  LoadBank("COMM_MC_ENEMY_TORTOISE_A", {2, 2, 3, 2, 3}, {true, true, false, true, false});
  LoadMap(kRoom);
  A_Obj_EnemyBase* tortoise = MakeActive(41, {9, 9}, 300.0f, 200.0f).enemy;
  const NMEMSNDID guardVoice = tortoise->GetSeVoice(2);
  auto animation = [&] {
    int32_t a = -1;
    GetWorldSpriteCtrl()->GetAnimationIndex(&a, tortoise->GetSprite());
    return a;
  };
  auto strike = [&](bool front) {
    while (tortoise->GetBlinkLeft() > 0) Step();
    float pos[2];
    tortoise->GetPos(pos);
    const float ahead = tortoise->GetFacing() ? 10.0f : -10.0f;
    Strike(pos[0] + (front ? ahead : -ahead), pos[1] - 16.0f);
  };
  const int32_t hp = tortoise->GetHp();
  strike(true);
  EXPECT_EQ(tortoise->GetHp(), hp);
  EXPECT_EQ(CountVoice(guardVoice), 1);
  EXPECT_EQ(animation(), 2);
  EXPECT_TRUE(tortoise->GetFlags() & OBJF_GUARD_ALL);
  float vel[2];
  static_cast<A_Obj_Enemy_TypeA*>(tortoise)->GetVelocity(vel);
  EXPECT_EQ(vel[0], 0.0f) << "stopped";
  for (int f = 0; f < 10; ++f) Step();
  EXPECT_EQ(animation(), 3) << "hidden";

  // Hit again from behind while hidden: guarded all round, and the wait starts again.
  for (int f = 0; f < 100; ++f) Step();
  strike(false);
  EXPECT_EQ(tortoise->GetHp(), hp);
  EXPECT_EQ(CountVoice(guardVoice), 2);
  int out = 0;
  for (int f = 1; f <= 200 && !out; ++f) {
    Step();
    if (!(tortoise->GetFlags() & OBJF_GUARD_ALL)) out = f;
  }
  EXPECT_GE(out, 170);
  EXPECT_LE(out, 182);
  EXPECT_EQ(animation(), 4) << "coming out";

  // From behind it is hurt once out of its shell.
  for (int f = 0; f < 20; ++f) Step();
  strike(false);
  EXPECT_LT(tortoise->GetHp(), hp);
}

// A snake level with the player dashes at twice its speed while it moves towards the player, and turns to
// the player when its counter runs out; a player off its level sees it walk at its own speed.
TEST_F(EnemyBenchTest, ASnakeDashesAtAPlayerOnItsLevel) {
  LoadBank("COMM_MC_ENEMY_SNAKE_A", {2, 2, 2}, {true, true, false});
  LoadMap(kRoom);
  auto* snake = static_cast<A_Obj_Enemy_TypeA*>(MakeActive(38, {9, 9}, 5000.0f, 0.0f).enemy);
  float pos[2], vel[2];
  // Level on its right: within two frames it turns to the player and dashes.
  auto stepWithPlayer = [&](float dx, float dy) {
    snake->GetPos(pos);
    player->MoveTo(pos[0] + dx, pos[1] + dy);
    Step();
    snake->GetVelocity(vel);
  };
  for (int f = 0; f < 3; ++f) stepWithPlayer(150.0f, 0.0f);
  EXPECT_EQ(vel[0], 2.0f);
  for (int f = 0; f < 20; ++f) {
    stepWithPlayer(150.0f, 0.0f);
    ASSERT_EQ(vel[0], 2.0f) << f;
  }
  // Level on its left: it walks away at its own speed until its counter (60 to 89 frames) turns it.
  int turnedAt = -1;
  for (int f = 1; f <= 100 && turnedAt < 0; ++f) {
    stepWithPlayer(-150.0f, 0.0f);
    if (vel[0] < 0.0f) turnedAt = f;
    if (turnedAt < 0) { ASSERT_EQ(vel[0], 1.0f) << f; }
  }
  ASSERT_GT(turnedAt, 0);
  EXPECT_LE(turnedAt, 91);
  stepWithPlayer(-150.0f, 0.0f);
  EXPECT_EQ(vel[0], -2.0f);
  // Off its level, never a dash.
  for (int f = 0; f < 300; ++f) {
    stepWithPlayer(-150.0f, -40.0f);
    ASSERT_EQ(std::fabs(vel[0]), 1.0f) << f;
  }
}

// A club swinger swings at a player in front of it within 80 px: its first check comes after 61 frames,
// every later one 46 frames after a swing. Behind it the player is safe.
TEST_F(EnemyBenchTest, AClubSwingerSwingsOnlyAtAPlayerInFront) {
  LoadBank("COMM_MC_ENEMY_PELGRUM_A", {2, 2, 4}, {true, true, false});
  LoadMap(kRoom);
  SeedRandom(36);
  A_Obj_EnemyBase* swinger = MakeActive(5, {9, 9}, 5000.0f, 0.0f).enemy;
  const NMEMSNDID swing = swinger->GetSeVoice(2);
  for (const bool front : {false, true}) {
    std::vector<int> swings;
    for (int f = 1; f <= 400; ++f) {
      float pos[2];
      swinger->GetPos(pos);
      const float ahead = swinger->GetFacing() ? 40.0f : -40.0f;
      player->MoveTo(pos[0] + (front ? ahead : -ahead), pos[1]);
      const int before = CountVoice(swing);
      Step();
      if (CountVoice(swing) > before) swings.push_back(f);
    }
    if (!front) {
      EXPECT_TRUE(swings.empty()) << "never at a player behind it";
      continue;
    }
    // A turn at a wall may put the player behind it for one check.
    ASSERT_GE(swings.size(), 4u);
    EXPECT_LE(swings[0], 61);
    int short46 = 0;
    for (size_t k = 1; k < swings.size(); ++k) {
      EXPECT_GE(swings[k] - swings[k - 1], 46) << k;
      short46 += swings[k] - swings[k - 1] == 46;
    }
    EXPECT_GE(short46, 2);
  }
}

// A bubble singer turns to the player as it sings, whichever way it was walking.
TEST_F(EnemyBenchTest, ABubbleSingerTurnsToThePlayerAsItSings) {
  LoadBubbleSinger();
  LoadMap(kRoom);
  auto* singer = static_cast<A_Obj_Enemy_TypeA*>(MakeActive(21, {9, 9}, 5000.0f, 0.0f).enemy);
  int volleys = 0;
  for (int f = 0; f < 2000 && volleys < 4; ++f) {
    // The player stands on the side the singer walks away from.
    float pos[2], vel[2];
    singer->GetPos(pos);
    singer->GetVelocity(vel);
    const float side = vel[0] > 0.0f ? -1.0f : 1.0f;
    player->MoveTo(pos[0] + side * 100.0f, pos[1]);
    const int before = CountMissiles(OBJ_MISSILE_BUBBLE);
    Step();
    if (CountMissiles(OBJ_MISSILE_BUBBLE) <= before) continue;
    ++volleys;
    singer->GetVelocity(vel);
    EXPECT_EQ(singer->GetFacing(), side > 0.0f ? 1 : 0) << volleys;
    EXPECT_EQ(vel[0] > 0.0f, side > 0.0f) << volleys;
  }
  EXPECT_EQ(volleys, 4);
}

// The roses that shoot straight up or down keep quiet while the player is on their closed side; the aimed
// roses shoot vertically at a player strictly between 75 and 105 degrees on their open side (above a floor
// rose, below a ceiling rose) and otherwise sideways at a player on the side they face.
TEST_F(EnemyBenchTest, VerticalAndAimedRosesShootOnlyTowardsTheirOpenSide) {
  LoadRoses();
  LoadMap(kHall);
  struct Case {
    int32_t kind;
    int32_t column, row;
    double degrees;  // the player's direction from the rose, counter-clockwise from its facing side, y up
    int32_t shot;    // -2 no shot; -1 a shot of a rose that keeps no direction; 0 left, 1 right, 2 vertical
  } cases[] = {
      {26, 9, 9, 270.0, -2},  {26, 9, 9, 90.0, -1},   // shoots up: never at a player below it
      {29, 9, 3, 90.0, -2},   {29, 9, 3, 270.0, -1},  // a ceiling rose shooting down: never above it
      {30, 9, 9, 80.0, 2},    {30, 9, 9, 100.0, 2},  {30, 9, 9, 70.0, 3}, {30, 9, 9, 280.0, 3},
      {31, 9, 3, 280.0, 2},   {31, 9, 3, 80.0, 3},   {31, 9, 3, 290.0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.degrees));
    int32_t facing = -1;
    const int32_t shot = FirstShot(c.kind, c.column, c.row, c.degrees, true, &facing);
    // 3 stands for the side the rose faced.
    EXPECT_EQ(shot, c.shot == 3 ? facing : c.shot);
  }
}

// The aimed roses' vertical window, half a degree inside and outside each of its edges at 75 and 105
// degrees, on the open side of a floor rose and of a ceiling rose. The angles are the player's direction
// from the right, so whichever way a rose faces both edges are tried: inside it shoots vertically; outside
// only sideways towards the player, and only when it faces the player.
TEST_F(EnemyBenchTest, AnAimedRoseShootsVerticallyOnlyStrictlyBetween75And105Degrees) {
  LoadRoses();
  LoadMap(kHall);
  SeedRandom(44);
  struct Case {
    int32_t kind;
    int32_t column, row;
    double degrees;  // counter-clockwise from the right, y up
    bool vertical;
  } cases[] = {
      {30, 9, 9, 74.5, false},  {30, 9, 9, 75.5, true},  {30, 9, 9, 104.5, true},  {30, 9, 9, 105.5, false},
      {31, 9, 3, 254.5, false}, {31, 9, 3, 255.5, true}, {31, 9, 3, 284.5, true},  {31, 9, 3, 285.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.degrees));
    int32_t facing = -1;
    const int32_t shot = FirstShot(c.kind, c.column, c.row, c.degrees, false, &facing);
    if (c.vertical) {
      EXPECT_EQ(shot, 2);
    } else {
      const int32_t playerSide = std::cos(c.degrees * kRadiansPerDegree) > 0.0 ? 1 : 0;
      EXPECT_TRUE(shot == -2 || shot == playerSide) << shot;
      EXPECT_TRUE(shot == -2 || facing == playerSide) << facing;
    }
  }
}

// A ceiling walker walks under its ceiling and turns where the ceiling ends.
TEST_F(EnemyBenchTest, ACeilingRoseWalksUnderItsCeilingAndTurnsWhereItEnds) {
  LoadBank("COMM_MC_ENEMY_ROSE_C", {2, 2, 2, 2, 2}, {true, true, false, false, true});
  LoadMap(kHall);
  auto* rose = static_cast<A_Obj_Enemy_TypeA*>(MakeActive(33, {9, 3}, 9 * 32.0f, 9 * 32.0f).enemy);
  bool flipped = false;
  EXPECT_TRUE(GetWorldSpriteCtrl()->GetFlipY(&flipped, rose->GetSprite()));
  EXPECT_TRUE(flipped) << "drawn upside down";
  const Walk walk = WatchWalk(rose, 3000);
  EXPECT_GE(walk.lo, 3 * 32.0f) << "the ceiling starts at column 3";
  EXPECT_LE(walk.hi, 17 * 32.0f) << "and ends after column 16";
  EXPECT_LT(walk.lo, 5 * 32.0f);
  EXPECT_GT(walk.hi, 15 * 32.0f);
  EXPECT_GE(walk.turns, 2);
}

// The scene's own use of VanishAll when its boss is beaten is checked on the first boss's stage.
TEST_F(EnemyBenchTest, TheSetUpMakesOneControllerPerKindAndVanishAllForcesEveryEnemyOut) {
  LoadMap(kRoom);
  std::vector<std::vector<SpawnRecord>> lists(63);
  lists[0] = {{5, 9}, {9, 9}};
  lists[6] = {{12, 9}};
  lists[7] = {{4, 4}};
  lists[34] = {{10, 4}};
  ASSERT_TRUE(CreateEnemyCtrls(ctrls, player, lists, 3));
  ASSERT_EQ(ctrls.size(), 4u);
  EXPECT_TRUE(ctrls[3]->IsBoss());
  EXPECT_EQ(ctrls[3]->GetFirstKind(), 34);
  EXPECT_EQ(ctrls[0]->GetFirstKind(), 0);
  EXPECT_EQ(ctrls[0]->GetMainCount(), 2);
  EXPECT_EQ(ctrls[1]->GetFirstKind(), 6);
  EXPECT_EQ(ctrls[2]->GetFirstKind(), 7);
  EXPECT_FALSE(ctrls[0]->IsBoss());
  EXPECT_LT(ctrls[0]->GetEnemy(0)->GetBodyDepth(0), ctrls[0]->GetEnemy(0)->GetBodyDepth(-1));
  EXPECT_TRUE(ctrls[1]->AnyEnemyAlive()) << "a trap is active at once";
  EXPECT_FALSE(ctrls[0]->AnyEnemyAlive());
  for (int f = 0; f < 2000; ++f) Step();
  EXPECT_TRUE(ctrls[0]->AnyEnemyAlive());
  std::vector<A_ObjectBase*> onScreen;
  ctrls[0]->CollectActiveOnScreen(onScreen);
  EXPECT_EQ(onScreen.size(), 2u);

  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) ctrl->VanishAll();
  for (int f = 0; f < 2000; ++f) Step();
  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) {
    EXPECT_FALSE(ctrl->AnyEnemyAlive());
    EXPECT_FALSE(ctrl->AllFinished()) << "forced out, never finished";
    for (int32_t i = 0; i < ctrl->GetMainCount(); ++i) EXPECT_EQ(ctrl->GetEnemy(i)->GetLifeState(), ENEMY_GONE);
    for (int32_t i = 0; i < ctrl->GetMainCount(); ++i) EXPECT_FALSE(BodyVisible(ctrl->GetEnemy(i)));
  }

  // A controller left empty answers the none kind.
  const std::vector<SpawnRecord> none;
  A_ObjCtrl_Enemy_TypeA empty;
  const SpawnList list = {0, nullptr, none, 3};
  EXPECT_TRUE(empty.Create(list));
  EXPECT_EQ(empty.GetFirstKind(), OBJ_KIND_NONE);
}
}  // namespace
