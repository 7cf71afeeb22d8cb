// The player's pick-ups in the real game on a sample stage: each drop dropped where the player stands is
// taken as it comes to lie and changes the status as its table says, with its sound and caption; refused
// items stay; invincibility glows on schedule and ends with its sound; a rescued friend thanks.
#include <memory>
#include <vector>

#include "A_EffectCtrl.h"
#include "A_ItemCtrl.h"
#include "A_Item_Drop.h"
#include "A_Item_TreBase.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "AssetTables.h"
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

class PlayerItemsSceneTest : public SceneBench {
 protected:
  void SetUp() override {
    SceneBench::SetUp();
    ASSERT_TRUE(StartObjectHost(*record));
    SeedRandom(7);
    sprites = GetWorldSpriteCtrl();
    ASSERT_TRUE(map.Load("stgd0.nbn", 0, false));
    PlayerStart start;
    std::vector<std::vector<SpawnRecord>> spawns;
    ScanObjectLayer(map, stage, &start, &spawns);
    ASSERT_TRUE(players.Create(kGroup, record.get(), &stage));
    const int32_t tile[2] = {start.column, start.row};
    ObjectRegistry::SetTilePos(players.GetPlayerId(), tile);
    players.ShowPlayer(true);
    ASSERT_TRUE(effects.Init());
    ASSERT_TRUE(items.Init());
    for (int i = 0; i < 60; ++i) Step();  // landed
  }
  void TearDown() override {
    items.Clear();
    effects.Clear();
    players.ReleaseAll();
    SceneBench::TearDown();
  }
  // One frame in the stage's order: the player side, the items, placement, the pick-up pass, the effects.
  void Step() {
    SetGameSoundLogFrame(++frame);
    players.Update(&effects, enemies, KeyStateTable, &map);
    items.FrameMove();
    float pos[2];
    if (players.GetPlayerPos(pos)) map.UpdateCamera(pos);
    const float scroll[2] = {map.GetScroll()[0], map.GetScroll()[1]};
    players.UpdateScreenPosAll(scroll);
    effects.Draw(scroll);
    items.Draw(scroll);
    players.PickUpItems(&items, &effects, scroll);
    effects.FrameMove();
    sprites->UpdateAnimations(false, 0);
  }
  A_Obj_Player* Player() { return players.GetPlayer(); }
  // Drops an item on the player and steps until it is taken, at most limit frames; the frames run.
  int DropOnPlayerAndWait(int32_t code, int limit = 30) {
    float pos[2];
    players.GetPlayerPos(pos);
    pos[1] -= 24.0f;
    AddDropItem(&items, code, pos);
    item = items.Find(items.GetNextId() - 1);
    int n = 0;
    while (n < limit && item->GetState() != ITEM_TAKEN) {
      Step();
      ++n;
    }
    return n;
  }
  int CountVoice(int32_t slot) {
    int n = 0;
    const NMEMSNDID voice = Player()->GetSeVoice(slot);
    for (const GameSoundRequest& r : soundLog) n += r.kind == GameSoundRequest::VOICE && r.voice == voice && voice >= 0;
    return n;
  }
  const PlayerStatus& Status() { return Player()->GetStatus(); }

  std::unique_ptr<CommParamType> record{new CommParamType()};
  StagePlayState stage;
  A_MapCtrl map;
  A_ObjCtrl_Player players;
  A_EffectCtrl effects;
  A_ItemCtrl items;
  A_ItemBase* item = nullptr;
  std::vector<A_ObjCtrl_EnemyBase*> enemies;
  NdxgLSpriteCtrl* sprites = nullptr;
};

TEST_F(PlayerItemsSceneTest, DropsChangeTheStatusWithTheirSoundsAndCaptions) {
  record->lives = 3;
  record->coins = 95;
  // Taken in the step that ends its ten appearing frames.
  EXPECT_EQ(DropOnPlayerAndWait(ITEM_COIN_10), 10);
  EXPECT_EQ(record->coins, 5u);
  EXPECT_EQ(record->lives, 4u);
  EXPECT_EQ(CountVoice(SE_GETCOIN), 1);
  EXPECT_TRUE(effects.HasKind(EFFECT_1UP));
  EXPECT_EQ(DropOnPlayerAndWait(ITEM_COIN_5), 10);
  EXPECT_EQ(record->coins, 10u);
  EXPECT_EQ(CountVoice(SE_GETCOIN), 2);

  Player()->PaySpCost(2);  // 500 of 500
  EXPECT_EQ(Status().sp, 0);
  const size_t before = effects.GetCount();
  DropOnPlayerAndWait(ITEM_SP_200);
  EXPECT_EQ(Status().sp, 200);
  EXPECT_EQ(CountVoice(SE_SP_RECOVERY), 1);
  EXPECT_TRUE(effects.HasKind(EFFECT_NUM));
  EXPECT_GT(effects.GetCount(), before);
  DropOnPlayerAndWait(ITEM_SP_FULL);
  EXPECT_EQ(Status().sp, Status().spMax);

  stage.keys = 8;
  DropOnPlayerAndWait(ITEM_KEY);
  EXPECT_EQ(stage.keys, 9);
  EXPECT_EQ(CountVoice(SE_GETKEY), 1);
  // The tenth key and a coin at 99 lives and coins stay where they lie.
  EXPECT_EQ(DropOnPlayerAndWait(ITEM_KEY, 40), 40);
  EXPECT_EQ(item->GetState(), ITEM_LYING);
  EXPECT_EQ(stage.keys, 9);
  EXPECT_EQ(CountVoice(SE_GETKEY), 1);
  items.Clear();
  record->lives = record->coins = 99;
  EXPECT_EQ(DropOnPlayerAndWait(ITEM_COIN_1, 40), 40);
  EXPECT_EQ(record->coins, 99u);
  EXPECT_EQ(CountVoice(SE_GETCOIN), 2);
}

TEST_F(PlayerItemsSceneTest, InvincibilityGlowsOnScheduleAndEndsWithItsSound) {
  EXPECT_EQ(DropOnPlayerAndWait(ITEM_INVINCIBLE), 10);
  EXPECT_EQ(CountVoice(SE_BEGIN_INVINCIBLE), 1);
  EXPECT_EQ(Player()->GetInvincibleFrames(), GetInvincibleItemFrames());
  const int taken = frame;
  int glows = 0;
  while (Player()->GetInvincibleFrames() > 0 && frame < taken + 700) {
    Step();
    const int32_t left = Player()->GetInvincibleFrames();
    NdxgSRenderStateType state = NdxgSRenderStateType::Defaults();
    float colour[4] = {};
    sprites->GetRenderState(&state, Player()->GetSprite());
    sprites->GetColor(colour, Player()->GetSprite());
    const bool glow = left > 0 && IsInvincibleFlashFrame(left);
    EXPECT_EQ(state.colorOp, glow ? 7u : 4u) << left;
    EXPECT_FLOAT_EQ(colour[2], glow ? 32.0f / 255.0f : 1.0f) << left;
    glows += glow;
    if (left > 0) { EXPECT_GT(Player()->GetBlinkLeft(), 0) << "not to be hit meanwhile"; }
  }
  EXPECT_EQ(frame - taken, 600);
  EXPECT_EQ(glows, 180 + 30 + 14);
  EXPECT_EQ(Player()->GetBlinkLeft(), 0);
  const std::vector<GameSoundRequest> all = soundLog;
  int endFrame = -1;
  const NMEMSNDID end = Player()->GetSeVoice(SE_END_INVINCIBLE);
  for (const GameSoundRequest& r : all)
    if (r.kind == GameSoundRequest::VOICE && r.voice == end) endFrame = r.frame;
  EXPECT_EQ(endFrame, frame);
  EXPECT_EQ(CountVoice(SE_END_INVINCIBLE), 1);
}

TEST_F(PlayerItemsSceneTest, RescuedFriendThanksAndLevelsUpOnce) {
  StageRecord& stageRecord = record->stages[stage.stageIndex];
  StageItem entry;
  entry.value = 7;
  stageRecord.lists[kListFriends] = {entry};
  stage.friends[0].id = 7;
  record->progress.levelPoints = 100 - uint32_t(GetFriendRescuePoints(7));
  const float at[2] = {100.0f, 100.0f};
  Player()->RescueFriend(&effects, at, 7);
  EXPECT_EQ(CountSounds("SE_HELP_FRIEND"), 1);
  EXPECT_TRUE(effects.HasKind(EFFECT_THANKS));
  EXPECT_TRUE(effects.HasKind(EFFECT_LV_UP));
  EXPECT_EQ(record->progress.level, 1u);
  EXPECT_EQ(stage.friends[0].rescued, 1);
  effects.Clear();
  Player()->RescueFriend(&effects, at, 7);
  EXPECT_TRUE(effects.HasKind(EFFECT_THANKS)) << "thanks again";
  EXPECT_FALSE(effects.HasKind(EFFECT_LV_UP)) << "but no more points";
  EXPECT_EQ(record->progress.level, 1u);
}

// A capsule's treasures are the player's like any item: a dance mark, taken by the pick-up pass, records
// its direction in its slot with the item sound; a friend (whose pick-up boxes come with the stage's friend
// images) thanks and counts as rescued.
TEST_F(PlayerItemsSceneTest, TreasuresTakenRecordTheirMarkOrRescueTheirFriend) {
  float pos[2];
  players.GetPlayerPos(pos);
  pos[1] -= 24.0f;
  A_Item_TreDance* mark = new A_Item_TreDance(ITEM_DANCE_FIRST + 1);
  const TreDanceParam dance{0.0f, 2};
  ASSERT_TRUE(mark->Setup(pos, &dance));
  items.Add(mark);
  mark->Reveal();  // as its capsule does once open
  for (int i = 0; i < 30 && mark->GetState() != ITEM_TAKEN; ++i) Step();
  EXPECT_EQ(mark->GetState(), ITEM_TAKEN);
  EXPECT_EQ(stage.danceMarks[2], ITEM_DANCE_FIRST + 1);
  EXPECT_EQ(CountVoice(SE_GETITEM_DEF), 1);

  StageItem entry;
  entry.value = 7;
  record->stages[stage.stageIndex].lists[kListFriends] = {entry};
  stage.friends[0].id = 7;
  A_Item_TreFriend person;
  const TreFriendParam rescue{7, 0.0f};
  ASSERT_TRUE(person.Setup(pos, &rescue));
  EXPECT_TRUE(Player()->TakeItem(&effects, &person));
  EXPECT_EQ(stage.friends[0].rescued, 1);
  EXPECT_EQ(CountSounds("SE_HELP_FRIEND"), 1);
  EXPECT_TRUE(effects.HasKind(EFFECT_THANKS));
  person.Release();
}
}  // namespace
