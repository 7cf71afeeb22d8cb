// Capsules and the dance panel in the main game scene on sample stage 0: both are built at set-up, the
// operate key at a capsule's switch opens it for a key, never without one, and a stage left alone for a
// long stretch keeps every treasure in its closed capsule, through a miss and through the clear.
#include <cstdio>
#include <vector>

#include "A_CapsuleCtrl.h"
#include "A_DancePartsCtrl.h"
#include "A_ItemBase.h"
#include "A_ItemCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "SaveGame.h"
#include "SceneBench.h"
#include "StageInfo.h"

namespace {
class GameMainCapsuleTest : public SceneBench {
 protected:
  void SetUp() override {
    SceneBench::SetUp();
    render = false;
    ASSERT_TRUE(StartStage(0, true));
    scene = StageScene();
    for (int i = 0; i < 200 && scene->readyState != 2; ++i) Frame();
  }
  int CountVoice(const A_Core& owner, int32_t slot) const {
    int n = 0;
    const NMEMSNDID voice = owner.GetSeVoice(slot);
    for (const GameSoundRequest& r : soundLog) n += r.kind == GameSoundRequest::VOICE && r.voice == voice && voice >= 0;
    return n;
  }
  // The treasure kind in each capsule of the running stage, -99 for a capsule that holds none; a closed
  // capsule's treasure is hidden and cannot be taken.
  std::vector<int32_t> ClosedTreasures() const {
    std::vector<int32_t> kinds;
    const SC_GameMain* stage = StageScene();
    for (int32_t i = 0; i < stage->capsuleCtrl->GetCount(); ++i) {
      const A_Capsule& c = *stage->capsuleCtrl->GetCapsule(i);
      A_ItemBase* treasure = stage->itemCtrl->Find(c.treasureId);
      const bool held = c.state == A_Capsule::STATE_CLOSED && treasure && !treasure->IsVisible() && !treasure->IsTakeable();
      kinds.push_back(held ? treasure->GetKind() : -99);
    }
    return kinds;
  }
  // The stage left alone, without its enemies (they would end the player at some point): no key for a long
  // stretch.
  void LeaveAlone(int frames) {
    for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls) {
      ctrl->ReleaseAll();
      delete ctrl;
    }
    scene->enemyCtrls.clear();
    for (int i = 0; i < frames; ++i) {
      ASSERT_TRUE(Frame()) << "frame " << i << ", last request " << LastRequest() << ", phase " << scene->phase;
    }
    ASSERT_EQ(StageScene(), scene);
    ASSERT_FALSE(scene->playerCtrl->IsPlayerFinished());
  }
  static const int kLongStretch = 3000;
  SC_GameMain* scene = nullptr;
};


TEST_F(GameMainCapsuleTest, OperateKeyOpensACapsuleForAKey) {
  ASSERT_NE(scene->dancePanel, nullptr);
  EXPECT_EQ(scene->dancePanel->marks.size(), 6u);
  EXPECT_EQ(scene->dancePanel->expected, scene->expectedDanceMarks);
  ASSERT_NE(scene->capsuleCtrl, nullptr);
  const StageRecord& stage = WPGM006::GetCommParam()->stages[0];
  ASSERT_EQ(scene->capsuleCtrl->GetCount(), int32_t(stage.lists[kListDance].size() + stage.lists[kListFriends].size() +
                                                   stage.lists[kListHpCapsules].size() + stage.lists[kListPictures].size()));
  for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls) ctrl->VanishAll();

  // On the first dance capsule's platform, right of it.
  A_Capsule& capsule = *scene->capsuleCtrl->GetCapsule(0);
  float at[2];
  TileToWorld(at, int16_t(capsule.stageItem->x) + 1, int16_t(capsule.stageItem->y));
  scene->playerCtrl->GetPlayer()->SetPos(at);
  for (int i = 0; i < 60; ++i) Frame();
  GetStagePlayState().keys = 0;
  PushKey(SC_GameMain::KEY_OPERATE);
  Frame();
  EXPECT_EQ(capsule.state, A_Capsule::STATE_CLOSED) << "no key";
  GetStagePlayState().keys = 1;
  PushKey(SC_GameMain::KEY_OPERATE);
  Frame();
  EXPECT_EQ(GetStagePlayState().keys, 0);
  EXPECT_NE(capsule.state, A_Capsule::STATE_CLOSED);
  EXPECT_EQ(CountVoice(capsule, 0), 1);
  for (int i = 0; i < 60 && capsule.state != A_Capsule::STATE_OPEN; ++i) Frame();
  EXPECT_EQ(capsule.state, A_Capsule::STATE_OPEN);
}

TEST_F(GameMainCapsuleTest, ALongStretchThenAMissKeepsEveryClosedCapsulesTreasureForTheRetry) {
  const std::vector<int32_t> built = ClosedTreasures();
  for (int32_t kind : built) ASSERT_NE(kind, -99);
  ASSERT_NO_FATAL_FAILURE(LeaveAlone(kLongStretch));
  EXPECT_EQ(ClosedTreasures(), built);
  game.followRequests = true;
  scene->playerCtrl->KillPlayer();
  // The retry waits for the miss's jingle.
  for (int i = 0; i < kJingleFrames && (!StageScene() || StageScene()->GetId() != SCENE_GAMEMAIN_RETRY ||
                               !StageScene()->initialised); ++i) {
    Frame();
  }
  ASSERT_NE(StageScene(), nullptr);
  ASSERT_EQ(StageScene()->GetId(), SCENE_GAMEMAIN_RETRY);
  EXPECT_EQ(ClosedTreasures(), built) << "every capsule closed again with its treasure";
  for (const StageItem& item : WPGM006::GetCommParam()->stages[0].lists[kListDance]) EXPECT_EQ(item.flag, 0);
}

// Left alone, then set down at the exit door and danced right: every dance mark still lies in its closed
// capsule, and the clear stores them all as still to be found.
TEST_F(GameMainCapsuleTest, ALongStretchThenPlayedToTheExitDoorStillHoldsEveryDanceMark) {
  ASSERT_NO_FATAL_FAILURE(LeaveAlone(kLongStretch));
  std::vector<int32_t> marks = ClosedTreasures();
  marks.resize(kDanceCapsules);
  for (int32_t kind : marks) {
    EXPECT_GE(kind, ITEM_DANCE_FIRST);
    EXPECT_LE(kind, ITEM_DANCE_LAST);
  }
  const int32_t door[2] = {57, 12};
  ObjectRegistry::SetTilePos(scene->playerCtrl->GetPlayerId(), door);
  for (int i = 0; i < 4; ++i) Frame();
  PushKey(SC_GameMain::KEY_OPERATE);
  Frame();
  ASSERT_EQ(scene->gameState, SC_GameMain::GAMESTATE_DOOR_CLEAR);
  std::vector<int32_t> atTheDoor = ClosedTreasures();
  atTheDoor.resize(kDanceCapsules);
  EXPECT_EQ(atTheDoor, marks);

  // The panel's keys for the marks up, right, down, left.
  const int markKeys[4] = {2, 5, 3, 4};
  for (int i = 0; i < 60 && scene->dancePanel->state != A_DancePartsCtrl::STATE_INPUT; ++i) Frame();
  for (int32_t expected : scene->expectedDanceMarks) {
    PushKey(markKeys[expected - ITEM_DANCE_FIRST]);
    Frame();
  }
  std::remove((ModuleDir + kSaveFileName).c_str());
  for (int i = 0; i < 1500 && !scene->cleared; ++i) Frame();
  ASSERT_TRUE(scene->cleared);
  RunUntilRequest(kJingleFrames);
  ASSERT_EQ(LastRequest(), SCENE_STAGESELECT_BACK);
  for (const StageItem& item : WPGM006::GetCommParam()->stages[0].lists[kListDance]) EXPECT_EQ(item.flag, 0);
  std::remove((ModuleDir + kSaveFileName).c_str());
}
}  // namespace
