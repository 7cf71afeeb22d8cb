// The exit door, its washtub and the save points in a sample stage on the scene bench: a right dance opens
// the door and clears the stage, a wrong one brings the washtub down on the player under it (and on no
// one else), a save point becomes the retry's start; and the sample door's entry box lies within the
// washtub's reach.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "A_DancePartsCtrl.h"
#include "A_DoorCtrl.h"
#include "A_EffectBase.h"
#include "A_EffectCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "A_SavePointCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "SaveGame.h"
#include "SceneBench.h"
#include "StageInfo.h"

namespace {
const int kOperateKey = SC_GameMain::KEY_OPERATE;
// The first sample stage's door and save point cells.
const int32_t kDoorCell[2] = {57, 12};
const int32_t kSaveCell[2] = {25, 12};
// The panel's keys for the marks up, right, down, left.
const int kMarkKeys[4] = {2, 5, 3, 4};

int32_t Animation(NLSPRITEID sprite) {
  int32_t a = -1;
  GetWorldSpriteCtrl()->GetAnimationIndex(&a, sprite);
  return a;
}

class DoorSceneTest : public SceneBench {
 protected:
  // State is read back; nothing is drawn.
  DoorSceneTest() { render = false; }
  // Stage 0 with the bench's keys, run until READY has gone.
  void StartStage() {
    ASSERT_TRUE(SceneBench::StartStage(0, true, [](CommParamType& record) { record.lives = 3; }));
    // The stage without its enemies: none strikes the player while it stands at the devices.
    for (A_ObjCtrl_EnemyBase* ctrl : Scene()->enemyCtrls) {
      ctrl->ReleaseAll();
      delete ctrl;
    }
    Scene()->enemyCtrls.clear();
    for (int i = 0; i < 300 && Scene()->readyState != 2; ++i) Frame();
    ASSERT_NE(Scene(), nullptr);
    ASSERT_EQ(Scene()->readyState, 2);
    ASSERT_NE(Scene()->doorCtrl, nullptr);
    ASSERT_NE(Scene()->savePointCtrl, nullptr);
  }
  static SC_GameMain* Scene() { return StageScene(); }
  static A_Obj_Player* Player() { return Scene()->playerCtrl->GetPlayer(); }
  static int32_t Body() { return Animation(Player()->GetSprite()); }
  // The player set down on a cell, then standing still there for a few frames.
  void StandOn(const int32_t cell[2]) {
    ObjectRegistry::SetTilePos(Scene()->playerCtrl->GetPlayerId(), cell);
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_EQ(Body(), PLAYER_POSE_STAND);
  }
  // Operates the door and enters the marks on the dance panel, the stage expecting up, right, down, left, up,
  // right.
  void EnterDoorAndDance(const std::vector<int32_t>& icons) {
    StandOn(kDoorCell);
    PushKey(kOperateKey);
    Frame();
    ASSERT_EQ(Scene()->gameState, SC_GameMain::GAMESTATE_DOOR_CLEAR);
    EXPECT_EQ(Player()->GetState(), PLAYER_STATE_CLEAR);
    EXPECT_EQ(Scene()->enemiesAct, 0);
    EXPECT_EQ(Sounds().back().kind, GameSoundRequest::MUSIC_FADE);
    const int32_t expected[kDanceCapsules] = {8, 9, 10, 11, 8, 9};
    std::copy(std::begin(expected), std::end(expected), Scene()->expectedDanceMarks);
    A_DancePartsCtrl* panel = Scene()->dancePanel;
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 60 && panel->state != A_DancePartsCtrl::STATE_INPUT; ++i) Frame();
    ASSERT_EQ(panel->state, A_DancePartsCtrl::STATE_INPUT);
    for (int32_t icon : icons) {
      PushKey(kMarkKeys[icon - 8]);
      Frame();
    }
  }
  // Voice requests of a slot of the door.
  int CountDoorVoice(int32_t slot) const {
    int n = 0;
    for (const GameSoundRequest& r : soundLog) n += r.kind == GameSoundRequest::VOICE && r.voice == Scene()->doorCtrl->GetSeVoice(slot);
    return n;
  }
};

// The moves of the marks up, right, down, left, up, right in their places among the fixed poses.
const int32_t kRightMoves[] = {7, 9, 12, 10, 8, 7, 11, 9, 12};

TEST_F(DoorSceneTest, RightDanceOpensTheDoorAndTheStageClears) {
  StartStage();
  std::remove((ModuleDir + kSaveFileName).c_str());
  game.followRequests = false;
  EnterDoorAndDance({8, 9, 10, 11, 8, 9});
  A_DoorCtrl* door = Scene()->doorCtrl;
  std::vector<int32_t> moves;
  int32_t last = Body();
  int leaveFrame = -1, rightFrame = -1, openFrame = -1;
  std::vector<float> alphas;
  for (int i = 0; i < 1500 && !Scene()->cleared; ++i) {
    Frame();
    const int32_t body = Body();
    if (body != last && body >= 7 && body <= 12) moves.push_back(body);
    last = body;
    if (rightFrame < 0 && Animation(door->GetPartsSprite()) == A_DoorCtrl::SIGN_RIGHT) rightFrame = frame;
    if (openFrame < 0 && Animation(door->GetDoorSprite()) == A_DoorCtrl::DOOR_OPEN) openFrame = frame;
    if (leaveFrame < 0 && body == PLAYER_POSE_LEAVE) leaveFrame = frame;
    if (leaveFrame >= 0 && alphas.size() < 32) {
      float a = -1.0f;
      GetWorldSpriteCtrl()->GetAlpha(&a, Player()->GetSprite());
      alphas.push_back(a);
    }
  }
  EXPECT_EQ(moves, std::vector<int32_t>(std::begin(kRightMoves), std::end(kRightMoves)));
  EXPECT_EQ(CountSounds("JIN_DANCE"), 2);
  ASSERT_GT(rightFrame, 0) << "the right-answer sign lights";
  EXPECT_EQ(CountDoorVoice(6), 1);
  ASSERT_GT(openFrame, rightFrame) << "the door opens after the sign";
  EXPECT_EQ(CountDoorVoice(5), 1);
  ASSERT_GT(leaveFrame, openFrame) << "the player walks in once it is open";
  // From the frame after the walk-in pose the player fades out over 30 frames.
  ASSERT_GE(alphas.size(), 31u);
  for (size_t k = 0; k < 30; ++k) EXPECT_NEAR(alphas[k], 1.0f - float(k) / 30.0f, 1e-4f) << k;
  EXPECT_EQ(alphas[30], 0.0f);
  EXPECT_EQ(CountSounds("JIN_STAGECLEAR"), 1);
  // The clear phases wait for the jingle, which plays in real time while frames run undrawn.
  RunUntilRequest(kJingleFrames);
  ASSERT_EQ(LastRequest(), SCENE_STAGESELECT_BACK);
  const CommParamType* record = WPGM006::GetCommParam();
  EXPECT_EQ(record->savedSecond, Player()->GetStatus().sp) << "the carried SP is kept for the next stage";
  EXPECT_EQ(record->stages[0].lists[kListExit].at(0).flag, 1);
  EXPECT_TRUE(std::filesystem::exists(ModuleDir + kSaveFileName));
  std::remove((ModuleDir + kSaveFileName).c_str());
}

// A wrong dance lights the refusal, runs the machine, hangs the washtub, drops it on the player for 500 HP
// and retracts it. With HP to spare control returns. A player out of its way (set aside after entering)
// is never struck, even at 400 HP: once the washtub has fallen past it, it is taken back and play goes on.
// Invincibility's count stands still through the whole sequence and runs on once control returns.
TEST_F(DoorSceneTest, WrongDanceDropsTheWashtubOnThePlayer) {
  for (const bool aside : {false, true}) {
    SCOPED_TRACE(aside ? "aside, 400 HP" : "under it, full HP");
    StartStage();
    if (aside) Player()->AddHp(400 - Player()->GetStatus().hp, false, nullptr);
    const int32_t hp = Player()->GetStatus().hp;
    Player()->StartInvincibility(0);
    EnterDoorAndDance({9, 8, 10, 11, 8, 9});
    const int32_t invincible = Player()->GetInvincibleFrames();
    ASSERT_GT(invincible, 0);
    if (aside) {
      float at[2];
      Player()->GetPos(at);
      at[0] += 64.0f;
      Player()->SetPos(at);
    }
    A_DoorCtrl* door = Scene()->doorCtrl;
    float tubAtHit = 0.0f, tubAtRetract = 0.0f;
    const int bgmBefore = CountSounds(Scene()->bgmName.c_str());
    int wrongFrame = -1, outFrame = -1, fallFrame = -1, hitFrame = -1, retractFrame = -1, machineTick = -1;
    for (int i = 0; i < 1200 && Scene()->gameState != SC_GameMain::GAMESTATE_PLAY; ++i) {
      const float tubBefore = door->GetWashtub().offsetY;
      Frame();
      NAniPlayerCtrl sign;
      GetWorldSpriteCtrl()->GetAnimPlayer(&sign, door->GetPartsSprite());
      if (wrongFrame < 0 && sign.GetAnimation() == A_DoorCtrl::SIGN_WRONG) wrongFrame = frame;
      if (machineTick < 0 && CountDoorVoice(8) == 1) machineTick = sign.GetTick();
      if (outFrame < 0 && door->IsWashtubActive()) {
        outFrame = frame;
        EXPECT_TRUE(GetWorldSpriteCtrl()->IsVisible(door->GetTubSprite()));
        // The door takes no one in while the washtub is out, whatever the caller's list held.
        std::vector<HitQuad> entry(3);
        door->GetEntryQuads(entry);
        EXPECT_TRUE(entry.empty());
      }
      if (fallFrame < 0 && door->GetWashtub().offsetY < 0.0f) fallFrame = frame;
      if (hitFrame < 0 && Player()->GetStatus().hp < hp) {
        hitFrame = frame;
        tubAtHit = door->GetWashtub().offsetY;
      }
      if (retractFrame < 0 && Animation(door->GetPartsSprite()) == A_DoorCtrl::SIGN_RETRACT) {
        retractFrame = frame;
        tubAtRetract = tubBefore;
      }
      if (Player()->GetState() == PLAYER_STATE_CLEAR) { ASSERT_EQ(Player()->GetInvincibleFrames(), invincible) << frame; }
    }
    ASSERT_GT(wrongFrame, 0);
    EXPECT_EQ(CountDoorVoice(7), 1) << "the refusal";
    EXPECT_EQ(machineTick, 120) << "the machine sounds on its tick";
    ASSERT_GT(outFrame, wrongFrame + 120);
    EXPECT_EQ(fallFrame - outFrame, 62) << "the washtub hangs 61 frames, then falls";
    ASSERT_GT(retractFrame, fallFrame);
    if (aside) {
      EXPECT_EQ(hitFrame, -1) << "never struck";
      EXPECT_EQ(Player()->GetStatus().hp, hp);
      EXPECT_EQ(CountSounds("SE_TRAIHIT1") + CountSounds("SE_TRAIHIT2"), 0);
      EXPECT_LT(tubAtRetract, -480.0f) << "taken back once it has fallen past";
      EXPECT_GT(tubAtRetract, -480.0f - 20.0f) << "on the first frame past the guard";
      EXPECT_EQ(Player()->GetState(), PLAYER_STATE_CONTROL);
    } else {
      ASSERT_GT(hitFrame, fallFrame);
      EXPECT_GT(tubAtHit, -100.0f) << "met on the player's head";
      EXPECT_EQ(Player()->GetStatus().hp, hp - 500);
      EXPECT_EQ(CountSounds("SE_TRAIHIT2"), 1);
      EXPECT_EQ(Player()->GetState(), PLAYER_STATE_CONTROL);
      EXPECT_EQ(Body(), PLAYER_POSE_STAND);
    }
    EXPECT_EQ(Scene()->gameState, SC_GameMain::GAMESTATE_PLAY);
    EXPECT_FALSE(GetWorldSpriteCtrl()->IsVisible(door->GetTubSprite()));
    EXPECT_EQ(Animation(door->GetPartsSprite()), A_DoorCtrl::SIGN_RETRACT);
    EXPECT_EQ(Scene()->enemiesAct, 1);
    EXPECT_EQ(CountSounds(Scene()->bgmName.c_str()), bgmBefore + 1) << "the stage music starts again";
    // The washtub's hit blink holds the count as well (a player never struck is back in control a frame
    // before play resumes); then it runs on in control.
    int32_t last = Player()->GetInvincibleFrames();
    EXPECT_GE(last, invincible - 1);
    for (int i = 0; i < 200 && last > 0; ++i) {
      ASSERT_TRUE(Frame());
      const int32_t now = Player()->GetInvincibleFrames();
      ASSERT_TRUE(now == last || now == last - 1) << i << ": " << now;
      last = now;
    }
    EXPECT_LT(last, invincible - 100) << "counts again once in control";
    for (int i = 0; i < 60 && door->IsWashtubActive(); ++i) Frame();
    EXPECT_FALSE(door->IsWashtubActive()) << "retracted";
    game.Release();
  }
}

// Struck at 400 HP the player is left at 0 and dies when control would return; its invincibility ends
// silently.
TEST_F(DoorSceneTest, WashtubLeavesAPlayerAt400HpDying) {
  StartStage();
  Player()->AddHp(400 - Player()->GetStatus().hp, false, nullptr);
  Player()->StartInvincibility(0);
  EnterDoorAndDance({9, 8, 10, 11, 8, 9});
  for (int i = 0; i < 1200 && Scene()->gameState != SC_GameMain::GAMESTATE_PLAY; ++i) Frame();
  EXPECT_EQ(Scene()->gameState, SC_GameMain::GAMESTATE_PLAY);
  EXPECT_EQ(Player()->GetStatus().hp, 0);
  EXPECT_EQ(Player()->GetState(), PLAYER_STATE_DYING);
  for (int i = 0; i < 200 && Player()->GetInvincibleFrames() > 0; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(Player()->GetInvincibleFrames(), 0) << "a player who dies loses it";
  const NMEMSNDID endSound = Player()->GetSeVoice(SE_END_INVINCIBLE);
  for (const GameSoundRequest& r : soundLog) {
    EXPECT_FALSE(r.kind == GameSoundRequest::VOICE && r.voice == endSound) << "silently";
  }
}

// Touching the save point lights it with its rings and sound and makes it the respawn point; after a miss
// the retry starts the player there, facing as the save point says (left, where the map's start faces
// right), with the save point lit.
TEST_F(DoorSceneTest, SavePointSetsTheRetrysStart) {
  StartStage();
  StandOn(kSaveCell);
  PushKey(kOperateKey);
  Frame();
  A_SavePoint* point = Scene()->savePointCtrl->GetPoint(0);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(Animation(point->GetSprite()), A_SavePoint::LIT);
  EXPECT_EQ(CountSounds("SE_SAVE_POS"), 1);
  int rings = 0;
  for (size_t i = 0; i < Scene()->effectCtrl->GetCount(); ++i) {
    const int32_t kind = Scene()->effectCtrl->GetEffect(i)->GetKind();
    rings += kind >= EFFECT_SAVE_POINT01 && kind <= EFFECT_SAVE_POINT03;
  }
  EXPECT_EQ(rings, 3);
  EXPECT_EQ(Body(), PLAYER_POSE_OPERATE);
  const StagePlayState& state = GetStagePlayState();
  EXPECT_EQ(state.respawnX, kSaveCell[0]);
  EXPECT_EQ(state.respawnY, kSaveCell[1]);
  EXPECT_EQ(state.respawnFacing, 0);

  game.followRequests = true;
  Scene()->playerCtrl->KillPlayer();
  // The retry waits for the miss's jingle.
  for (int i = 0; i < kJingleFrames && (!Scene() || Scene()->GetId() != SCENE_GAMEMAIN_RETRY || !Scene()->initialised);
       ++i)
    Frame();
  ASSERT_NE(Scene(), nullptr);
  ASSERT_EQ(Scene()->GetId(), SCENE_GAMEMAIN_RETRY);
  int32_t tile[2] = {-1, -1};
  ASSERT_TRUE(Scene()->playerCtrl->GetPlayerTilePos(tile));
  EXPECT_EQ(tile[0], kSaveCell[0]);
  EXPECT_EQ(tile[1], kSaveCell[1]);
  EXPECT_EQ(Scene()->playerCtrl->GetPlayerFacing(), 0);
  EXPECT_EQ(Animation(Scene()->savePointCtrl->GetPoint(0)->GetSprite()), A_SavePoint::LIT);
}

// Every normal sample stage has its door; the door's entry boxes, in every cell, lie within the washtub's
// box across, so whoever entered stands under the falling washtub.
TEST_F(DoorSceneTest, SampleDoorsEntryBoxLiesInTheWashtubsReach) {
  StartStage();
  const CommParamType* record = WPGM006::GetCommParam();
  for (int32_t stage = 0; stage < 40; ++stage) EXPECT_EQ(record->stages[stage].lists[kListExit].size(), 1u) << stage;
  NAniCtrl* banks = DirectXPac->GetAniCtrl();
  const NAniBankCtrlType* doorBank = banks->Find("GM_EXIT_DOOR");
  const NAniBankCtrlType* tubBank = banks->Find("GM_TARAI");
  ASSERT_NE(doorBank, nullptr);
  ASSERT_NE(tubBank, nullptr);
  float reach[2] = {-1e9f, 1e9f};  // the span every washtub cell covers
  for (const NAniEntryType& cell : tubBank->cells) {
    const NAniHitDataType* box = cell.FindHitGroup("ATCK");
    ASSERT_NE(box, nullptr);
    float lo = 1e9f, hi = -1e9f;
    for (const NAniRect& r : box->rects) {
      lo = std::min(lo, float(r.left) - kDoorLayout.tubOrigin[0]);
      hi = std::max(hi, float(r.right) - kDoorLayout.tubOrigin[0]);
    }
    reach[0] = std::max(reach[0], lo);
    reach[1] = std::min(reach[1], hi);
  }
  for (size_t c = 0; c < doorBank->cells.size(); ++c) {
    const NAniHitDataType* entry = doorBank->cells[c].FindHitGroup("ATCK");
    ASSERT_NE(entry, nullptr) << "cell " << c;
    ASSERT_FALSE(entry->rects.empty());
    for (const NAniRect& r : entry->rects) {
      EXPECT_GE(float(r.left) - kDoorLayout.doorOrigin[0], reach[0]) << "cell " << c;
      EXPECT_LE(float(r.right) - kDoorLayout.doorOrigin[0], reach[1]) << "cell " << c;
    }
  }
}

}  // namespace
