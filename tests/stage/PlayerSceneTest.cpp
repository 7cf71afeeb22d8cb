// The player on a sample stage in the real game on the sample data, driven only by key states through the
// game's key table: standing, running, jumping, dashing and stopping at walls; the body, overlay, ghost
// and HP-bar placement; the sword swing in five directions; falling out of the map and dying.
// Before windows.h, whose LoadImage macro would rename the grid's loader here.
#include "StageMapFixture.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "A_ActiveBarCtrl.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "A_Obj_Player_Atk.h"
#include "A_OtherSelfCtrl.h"
#include "A_StateEffectCtrl.h"
#include "AssetTables.h"
#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgCamera.h"
#include "GraphicsBench.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SceneBench.h"
#include "StageInfo.h"
#include "StagePlayState.h"

namespace {
const int32_t kGroup = RESOURCE_GROUP_STAGE;
const int kKeys[] = {PLAYER_KEY_LEFT, PLAYER_KEY_RIGHT, PLAYER_KEY_UP, PLAYER_KEY_DOWN, PLAYER_KEY_ATTACK, PLAYER_KEY_JUMP};

class PlayerSceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  PlayerSceneTest() { render = false; }
  void SetUp() override {
    SceneBench::SetUp();
    ASSERT_TRUE(StartObjectHost(*record));
    sprites = GetWorldSpriteCtrl();
    // A walled room: floor row 10, walls in columns 0 and 19, a low ceiling over columns 12-14.
    std::vector<std::string> rows(12, "#..................#");
    rows[0] = rows[10] = rows[11] = std::string(20, '#');
    rows[7] = "#...........###....#";
    ASSERT_TRUE(LoadGrid(map, MakeStageMap(rows)));
  }
  void LoadSampleStage() {
    ASSERT_TRUE(map.Load("stgd0.nbn", 0, false));
    std::vector<std::vector<SpawnRecord>> spawns;
    ScanObjectLayer(map, StagePlayState(), &start, &spawns);
  }
  // Requests of one object voice since Start.
  int CountVoice(const A_Core* owner, int32_t slot) const {
    int n = 0;
    const NMEMSNDID voice = owner->GetSeVoice(slot);
    for (const GameSoundRequest& r : soundLog) n += r.kind == GameSoundRequest::VOICE && r.voice == voice && voice >= 0;
    return n;
  }
  void TearDown() override {
    players.ReleaseAll();
    SceneBench::TearDown();
  }

  A_Obj_Player* CreatePlayer() {
    EXPECT_TRUE(players.Create(kGroup, record.get(), &stage));
    const int32_t tile[2] = {start.column, start.row};
    ObjectRegistry::SetTilePos(players.GetPlayerId(), tile);
    players.ShowPlayer(true);
    return players.GetPlayer();
  }

  // One frame with these keys held (pushed on the frame they go down), in the stage's order: the player's
  // side moves, the camera follows, everything is placed and animated.
  void Step(std::initializer_list<int> held = {}) {
    for (int key : kKeys) {
      bool down = false;
      for (int h : held) down = down || h == key;
      const bool first = down && !wasHeld[key];
      SetKey(key, down, first, first);
      wasHeld[key] = down;
    }
    SetGameSoundLogFrame(++frame);
    players.Update(nullptr, enemies, KeyStateTable, &map);
    float pos[2];
    // The camera stays where it was while the player dies.
    if (!players.IsPlayerFinished() && players.GetPlayerPos(pos)) map.UpdateCamera(pos);
    players.UpdateScreenPosAll(map.GetScroll());
    sprites->UpdateAnimations(false, 0);
  }
  A_Obj_Player* Player() { return players.GetPlayer(); }
  int32_t BodyPose() {
    int32_t pose = -1;
    sprites->GetAnimationIndex(&pose, Player()->GetSprite());
    return pose;
  }
  float X() {
    float pos[2];
    Player()->GetPos(pos);
    return pos[0];
  }
  float Y() {
    float pos[2];
    Player()->GetPos(pos);
    return pos[1];
  }
  // Steps until the player stands on the ground, at most limit frames.
  void Land(int limit = 200) {
    for (int i = 0; i < limit && !(Player()->IsOnGround() && Player()->GetMotion().vy == 0.0f); ++i) Step();
    ASSERT_TRUE(Player()->IsOnGround());
  }
  A_Obj_Player_Atk* Swing() {
    for (uint32_t id : players.GetIds()) {
      A_ObjectBase* o = ObjectRegistry::Get(id);
      if (o && o->GetKind() == OBJ_SWORD) return static_cast<A_Obj_Player_Atk*>(o);
    }
    return nullptr;
  }

  std::unique_ptr<CommParamType> record{new CommParamType()};
  StagePlayState stage;
  A_MapCtrl map;
  PlayerStart start{5, 9, 1};
  A_ObjCtrl_Player players;
  std::vector<A_ObjCtrl_EnemyBase*> enemies;
  NdxgLSpriteCtrl* sprites = nullptr;
  bool wasHeld[kKeyCount] = {};
};
}  // namespace

TEST_F(PlayerSceneTest, StandsAndRunsOnASampleStage) {
  LoadSampleStage();
  A_Obj_Player* player = CreatePlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(players.GetIds().size(), 1u);
  Land();
  EXPECT_EQ(Y(), std::trunc(Y())) << "stands on a whole pixel";
  EXPECT_EQ(BodyPose(), PLAYER_POSE_STAND);
  EXPECT_EQ(CountVoice(player, 0), 1) << "the landing step";

  // Running right: 0.1 a frame up to 3.0, the run pose, facing +x, footsteps; then braking 0.3 a frame.
  const float x0 = X();
  for (int i = 0; i < 40; ++i) Step({PLAYER_KEY_RIGHT});
  EXPECT_FLOAT_EQ(player->GetMotion().vx, 3.0f);
  EXPECT_EQ(BodyPose(), PLAYER_POSE_RUN);
  EXPECT_GT(X(), x0 + 60.0f);
  EXPECT_EQ(player->GetFacing(), 1);
  EXPECT_GE(CountVoice(player, 0), 3);
  Step();
  EXPECT_FLOAT_EQ(player->GetMotion().vx, 2.7f);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(player->GetMotion().vx, 0.0f);
  EXPECT_EQ(BodyPose(), PLAYER_POSE_STAND);
}

TEST_F(PlayerSceneTest, JumpsStopsAtWallsAndUnderACeiling) {
  A_Obj_Player* player = CreatePlayer();
  Land();
  EXPECT_EQ(Y(), 304.0f);

  // Held right, it stops with its right edge on the wall.
  for (int i = 0; i < 300; ++i) Step({PLAYER_KEY_RIGHT});
  EXPECT_EQ(X() + 12.0f, 19 * 32.0f);
  EXPECT_EQ(player->GetMotion().vx, 0.0f);

  // Back in the open, a jump held for ten frames rises by the thrust table and lands on whole pixels.
  for (int i = 0; i < 120; ++i) Step({PLAYER_KEY_LEFT});
  for (int i = 0; i < 30; ++i) Step();
  ASSERT_LT(X(), 12 * 32.0f - 12.0f);
  const float expected[] = {-0.955f, -1.61f, -2.265f, -2.92f, -3.575f, -4.23f, -4.885f, -5.54f, -6.195f, -6.85f};
  for (float vy : expected) {
    Step({PLAYER_KEY_JUMP});
    EXPECT_NEAR(player->GetMotion().vy, vy, 1e-4f);
  }
  EXPECT_EQ(CountVoice(player, 1), 1);
  EXPECT_EQ(BodyPose(), PLAYER_POSE_AIR);
  for (int i = 0; i < 300 && !player->IsOnGround(); ++i) Step({PLAYER_KEY_JUMP});
  Land();
  EXPECT_EQ(Y(), 304.0f);
  for (int i = 0; i < 20; ++i) Step({PLAYER_KEY_JUMP});
  EXPECT_EQ(CountVoice(player, 1), 1) << "holding the key while landing does not jump again";
  EXPECT_EQ(Y(), 304.0f);

  // Under the ceiling the thrust ends at the bump.
  Step();
  for (int i = 0; i < 200 && X() < 13 * 32.0f + 16.0f; ++i) Step({PLAYER_KEY_RIGHT});
  for (int i = 0; i < 20; ++i) Step();
  Land();
  Step({PLAYER_KEY_JUMP});
  for (int i = 0; i < 5 && player->GetMotion().jumpFrames < 10; ++i) Step({PLAYER_KEY_JUMP});
  EXPECT_EQ(player->GetMotion().jumpFrames, 10);
  EXPECT_NEAR(Y() - 44.0f, 8 * 32.0f, 1.0f) << "the head on the ceiling";
  EXPECT_EQ(player->GetMotion().vy, 0.0f);
}

TEST_F(PlayerSceneTest, ADoubleTapDashesAndAWallEndsIt) {
  record->progress.ability[1] = 1;
  A_Obj_Player* player = CreatePlayer();
  Land();
  Step({PLAYER_KEY_LEFT});
  Step();
  Step();
  float fastest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Step({PLAYER_KEY_LEFT});
    if (player->GetMotion().leftTapFrames != -1) break;
    fastest = std::min(fastest, player->GetMotion().vx);
    if (player->GetMotion().vx < -3.0f) { EXPECT_EQ(BodyPose(), PLAYER_POSE_DASH); }
  }
  EXPECT_FLOAT_EQ(fastest, -5.0f);
  EXPECT_EQ(player->GetFacing(), 0);
  // Held into the wall, the dash ends with its timers.
  EXPECT_EQ(player->GetMotion().leftTapFrames, 0);
  EXPECT_NEAR(X() - 12.0f, 32.0f, 1.0f) << "the left edge on the wall's boundary, keeping its fraction";
  EXPECT_EQ(player->GetMotion().vx, 0.0f);
  EXPECT_EQ(BodyPose(), PLAYER_POSE_STAND);
}

TEST_F(PlayerSceneTest, BodyOverlayGhostsAndHpBarFollowTheFormulas) {
  A_Obj_Player* player = CreatePlayer();
  Land();
  std::vector<std::pair<float, float>> history;
  for (int i = 0; i < 12; ++i) {
    Step({PLAYER_KEY_RIGHT});
    history.push_back({X(), Y()});
  }
  const float* scroll = map.GetScroll();
  const float rel[2] = {X() - scroll[0], Y() - scroll[1]};
  float p[2];
  ScreenToSpritePos(p, rel);
  float body[2], overlay[2];
  ASSERT_TRUE(sprites->GetPositionVec(body, player->GetSprite()));
  EXPECT_EQ(body[0], p[0]);
  EXPECT_EQ(body[1], p[1] - 1.0f);
  ASSERT_TRUE(sprites->GetPositionVec(overlay, player->GetOverlaySprite()));
  EXPECT_EQ(overlay[0], p[0]);
  EXPECT_TRUE(overlay[1] == body[1] || overlay[1] == body[1] + 1.0f);

  // The two ghosts show the states of 7 and 3 frames ago, blue, at a quarter and half the owner's alpha.
  const A_OtherSelfCtrl* trail = player->GetTrail();
  ASSERT_EQ(trail->GetGhostCount(), 2);
  const int ago[2] = {7, 3};
  const float base[2] = {0.25f, 0.5f};
  for (int k = 0; k < 2; ++k) {
    const auto& then = history[history.size() - 1 - ago[k]];
    const float world[2] = {then.first, then.second};
    float expected[2], ghost[2];
    WorldToSpritePos(expected, world, scroll);
    ASSERT_TRUE(sprites->GetPositionVec(ghost, trail->GetGhost(k)));
    EXPECT_EQ(ghost[0], expected[0]) << k;
    EXPECT_EQ(ghost[1], expected[1] - 1.0f) << k;
    float colour[4];
    sprites->GetColor(colour, trail->GetGhost(k));
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_FLOAT_EQ(colour[3], base[k]);
    EXPECT_TRUE(sprites->IsVisible(trail->GetGhost(k)));
  }

  // The HP bar: hidden until HP changes, then up for exactly 119 frames, 22 pixels below the foot point.
  const A_ActiveBarCtrl* bar = player->GetHpBar();
  NdxgTLSpriteCtrl* screen = GetScreenSpriteCtrl();
  EXPECT_FALSE(screen->IsVisible(bar->GetBackSprite()));
  EXPECT_TRUE(player->AddHp(-100, true, nullptr));
  int shown = 0;
  for (int i = 0; i < 200; ++i) {
    Step();
    if (!screen->IsVisible(bar->GetBackSprite())) continue;
    ++shown;
    const float r[2] = {X() - map.GetScroll()[0], Y() - map.GetScroll()[1]};
    float at[2], scale[2];
    screen->GetPositionVec(at, bar->GetBarSprite());
    screen->GetScaleVec(scale, bar->GetBarSprite());
    EXPECT_EQ(at[0], r[0] - 16.0f);
    EXPECT_EQ(at[1], r[1] + 22.0f);
    EXPECT_FLOAT_EQ(scale[0], 900.0f / 1000.0f);
  }
  EXPECT_EQ(shown, 119);

  // Confused: the marker fades in over 20 frames, and left runs right at half speed facing right.
  player->SetConfusion(300);
  EXPECT_EQ(CountVoice(player, 5), 1);
  float alpha = 0.0f;
  for (int i = 0; i < 20; ++i) Step({PLAYER_KEY_LEFT});
  sprites->GetAlpha(&alpha, player->GetPenaltyMarker()->GetSprite());
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  EXPECT_GT(player->GetMotion().vx, 0.0f);
  EXPECT_EQ(player->GetFacing(), 1);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(player->GetFacing(), 1) << "no key keeps the facing";
}

TEST_F(PlayerSceneTest, TheSwordSwingsInFiveDirectionsAndEnds) {
  A_Obj_Player* player = CreatePlayer();
  Land();
  // Where the swing stands from the player's foot point, for a player facing right (sign 1) or left (-1),
  // and its sprite's angle in radians.
  struct Case {
    std::initializer_list<int> keys;
    int32_t direction;
    float sign, dx, dy, angle;
  } cases[] = {{{PLAYER_KEY_UP}, 0, 1.0f, 14.0f, -86.0f, 1.3962634f},
               {{PLAYER_KEY_UP, PLAYER_KEY_RIGHT}, 1, 1.0f, 42.0f, -62.0f, 0.6981317f},
               {{}, 2, 1.0f, 56.0f, -24.0f, 0.0f},
               {{PLAYER_KEY_DOWN, PLAYER_KEY_RIGHT}, 3, 1.0f, 42.0f, 14.0f, -0.6981317f},
               {{PLAYER_KEY_DOWN}, 4, 1.0f, 14.0f, 38.0f, -1.3962634f},
               {{PLAYER_KEY_UP, PLAYER_KEY_LEFT}, 1, -1.0f, 42.0f, -62.0f, 0.6981317f}};
  for (const Case& c : cases) {
    Step({});
    std::initializer_list<int> held = c.keys;
    // The attack key goes down on this frame together with the direction keys.
    for (int key : kKeys) {
      bool down = key == PLAYER_KEY_ATTACK;
      for (int h : held) down = down || h == key;
      SetKey(key, down, down && !wasHeld[key], down && !wasHeld[key]);
      wasHeld[key] = down;
    }
    SetGameSoundLogFrame(++frame);
    players.Update(nullptr, enemies, KeyStateTable, &map);
    players.UpdateScreenPosAll(map.GetScroll());
    A_Obj_Player_Atk* swing = Swing();
    ASSERT_NE(swing, nullptr) << c.direction;
    EXPECT_EQ(swing->GetDirection(), c.direction);
    EXPECT_EQ(CountVoice(swing, 0), 1) << "the swing sound";
    EXPECT_EQ(player->GetFacing() ? 1.0f : -1.0f, c.sign) << c.direction;
    float at[2];
    swing->GetPos(at);
    EXPECT_EQ(at[0], X() + c.dx * c.sign) << c.direction;
    EXPECT_EQ(at[1], Y() + c.dy) << c.direction;
    float angle = 0.0f;
    sprites->GetAngle(&angle, swing->GetSprite());
    EXPECT_FLOAT_EQ(angle, c.angle * c.sign) << c.direction;
    EXPECT_TRUE(sprites->IsVisible(swing->GetSprite()));
    EXPECT_FALSE(players.CanAttack()) << "one swing at a time";
    sprites->UpdateAnimations(false, 0);
    int frames = 0;
    while (Swing() && frames < 100) {
      Step(c.keys);
      ++frames;
    }
    EXPECT_EQ(Swing(), nullptr) << "the swing ends with its animation";
    for (int i = 0; i < 30 && !players.CanAttack(); ++i) Step();
    EXPECT_TRUE(players.CanAttack()) << "the overlay returned to rest";
  }
  EXPECT_EQ(players.GetIds().size(), 1u);
}

TEST_F(PlayerSceneTest, DyingLeapsFallsOffTheScreenAndEndsDown) {
  record->savedSecond = 100;
  A_Obj_Player* player = CreatePlayer();
  EXPECT_EQ(player->GetStatus().sp, 100) << "the carried SP";
  Land();
  EXPECT_TRUE(player->AddHp(-999, true, nullptr));
  EXPECT_FALSE(player->AddHp(-1, true, nullptr));
  EXPECT_EQ(player->GetState(), PLAYER_STATE_DYING);
  EXPECT_EQ(player->GetStatus().hp, 0);
  EXPECT_EQ(BodyPose(), PLAYER_POSE_STRUCK);
  EXPECT_TRUE(players.IsPlayerFinished());
  const float y0 = Y();
  int frames = 0;
  bool fell = false;
  while (!players.IsPlayerDown() && frames < 1000) {
    Step({PLAYER_KEY_RIGHT});
    ++frames;
    if (frames == 31) { EXPECT_EQ(BodyPose(), PLAYER_POSE_DYING); }
    if (frames == 32) { EXPECT_FLOAT_EQ(Y(), y0 - 8.0f) << "the leap"; }
    fell = fell || BodyPose() == PLAYER_POSE_FALLING;
  }
  EXPECT_TRUE(players.IsPlayerDown());
  EXPECT_TRUE(fell);
  float body[2];
  sprites->GetPositionVec(body, player->GetSprite());
  EXPECT_LT(body[1], -128.0f);
  EXPECT_EQ(record->savedSecond, -1);
  player->Kill();
  EXPECT_TRUE(players.IsPlayerDown()) << "a finished player is not changed";
}

TEST_F(PlayerSceneTest, FallingMoreThan240PixelsBelowTheMapKills) {
  A_Obj_Player* player = CreatePlayer();
  Land();
  int32_t rows = 0;
  map.GetGridSize(nullptr, &rows);
  const float edge = float(rows * 32) + 240.0f;
  const float pos240[2] = {X(), edge};
  player->SetPos(pos240);
  EXPECT_FALSE(players.KillIfFellBelowMap(&map));
  const float pos241[2] = {X(), edge + 1.0f};
  player->SetPos(pos241);
  EXPECT_TRUE(players.KillIfFellBelowMap(&map));
  EXPECT_EQ(player->GetState(), PLAYER_STATE_DYING);
  for (int i = 0; i < 100 && !players.IsPlayerDown(); ++i) Step();
  EXPECT_TRUE(players.IsPlayerDown()) << "already off the screen, it is down at once";
}

TEST_F(PlayerSceneTest, MissingSpritesEndWaitsAndSaveLevelsStayInRange) {
  // Levels far out of range from a save give clamped maxima.
  record->progress.hpLevel = 0xFFFFFFFFu;
  record->progress.spLevel = 0x80000000u;
  record->progress.level = 77;
  A_Obj_Player* player = CreatePlayer();
  EXPECT_EQ(player->GetStatus().hpMax, GetPlayerMaxHp(kMaxHpSpLevel));
  EXPECT_EQ(player->GetStatus().spMax, GetPlayerMaxSp(kMaxHpSpLevel));
  EXPECT_EQ(player->GetStatus().statRow, GetPlayerStatRow(9, 0));
  int32_t hp[2] = {};
  players.GetHp(hp);
  EXPECT_EQ(hp[0], hp[1]);
  Land();

  // A swing whose sprite is gone has finished, so the player strikes again.
  SetKey(PLAYER_KEY_ATTACK, true, true, true);
  players.Update(nullptr, enemies, KeyStateTable, &map);
  A_Obj_Player_Atk* swing = Swing();
  ASSERT_NE(swing, nullptr);
  NLSPRITEID gone = swing->GetSprite();
  sprites->DeleteSprite(&gone);
  Step();
  EXPECT_EQ(Swing(), nullptr);

  // A body without its sprite still ends its dying sequence, and its animation reads as finished.
  NLSPRITEID body = player->GetSprite();
  sprites->DeleteSprite(&body);
  EXPECT_TRUE(players.IsPlayerAnimationFinished());
  players.KillPlayer();
  for (int i = 0; i < 100 && !players.IsPlayerDown(); ++i) Step();
  EXPECT_TRUE(players.IsPlayerDown());
}

// A screenshot: the player's body, its blue ghosts trailing a dash and its HP bar under it.
TEST_F(PlayerSceneTest, AScreenshotShowsThePlayerItsGhostsAndItsHpBar) {
  record->progress.ability[1] = 1;
  A_Obj_Player* player = CreatePlayer();
  Land();
  Step({PLAYER_KEY_RIGHT});
  Step();
  for (int i = 0; i < 40; ++i) Step({PLAYER_KEY_RIGHT});
  ASSERT_FLOAT_EQ(player->GetMotion().vx, 5.0f);
  EXPECT_TRUE(player->AddHp(-500, true, nullptr));
  Step({PLAYER_KEY_RIGHT});

  // The weapon overlay reaches left over the ghosts' columns; it stays out of this picture.
  sprites->SetVisible(player->GetOverlaySprite(), false);
  NdxGraphics* graphics = DirectXPac->GetGraphics();
  NdxgCamera_Ortho* camera = DirectXPac->GetCamera();
  ASSERT_TRUE(camera->AddState(kGroup, "PlayerShot", NdxgCOStateType{320.0f, 240.0f, 1.0f, 0.0f}, nullptr, nullptr));
  ASSERT_EQ(graphics->BeginScene(true, 0.0f, 0.0f, 0.0f, 1.0f), 0);
  ASSERT_TRUE(camera->SelectState("PlayerShot"));
  sprites->BeginDraw();
  sprites->RenderGroup(16);
  sprites->EndDraw();
  NdxgTLSpriteCtrl* screen = GetScreenSpriteCtrl();
  screen->BeginDraw();
  screen->RenderGroup(kGroup);
  screen->EndDraw();
  graphics->EndScene();
  camera->RemoveState("PlayerShot");
  GraphicsBench shot;
  ASSERT_TRUE(shot.ReadBack(graphics->GetDevice()));

  // Columns left of the body that only the ghosts (5 pixels a frame behind) cover hold blue, never red or
  // green; the body's own columns hold its picture; the bar's middle shows the gauge's colour.
  float body[2];
  sprites->GetPositionVec(body, player->GetSprite());
  const int bx = int(body[0]), by = 480 - int(body[1]);
  int bodyPixels = 0, ghostPixels = 0, ghostOther = 0;
  for (int y = std::max(0, by - 70); y < std::min(480, by + 70); ++y) {
    for (int x = bx - 28; x <= bx + 28; ++x) bodyPixels += (shot.Pixel(x, y) & 0xFFFFFF) != 0;
    for (int x = bx - 64; x <= bx - 36; ++x) {
      const uint32_t c = shot.Pixel(x, y) & 0xFFFFFF;
      if (c == 0) continue;
      ++ghostPixels;
      ghostOther += (c >> 16 & 0xFF) > 8 || (c >> 8 & 0xFF) > 8;
    }
  }
  EXPECT_GT(bodyPixels, 200);
  EXPECT_GT(ghostPixels, 50);
  EXPECT_EQ(ghostOther, 0);

  const A_ActiveBarCtrl* bar = player->GetHpBar();
  ASSERT_TRUE(screen->IsVisible(bar->GetBarSprite()));
  float at[2];
  screen->GetPositionVec(at, bar->GetBarSprite());
  float gauge[4];
  GetGaugeColor(gauge, 0);
  const uint32_t c = shot.Pixel(int(at[0]) + 8, int(at[1]) + 4);
  EXPECT_NEAR(int(c >> 16 & 0xFF), int(gauge[0] * 255.0f), 24) << std::hex << c;
  EXPECT_NEAR(int(c >> 8 & 0xFF), int(gauge[1] * 255.0f), 24) << std::hex << c;
  EXPECT_NEAR(int(c & 0xFF), int(gauge[2] * 255.0f), 24) << std::hex << c;
}
