// Capsules and the dance panel in the main game scene on sample stage 0: both are built at set-up, and the
// operate key at a capsule's switch opens it for a key, never without one.
#include "A_CapsuleCtrl.h"
#include "A_DancePartsCtrl.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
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
}  // namespace
