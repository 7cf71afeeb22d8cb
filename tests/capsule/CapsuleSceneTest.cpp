// Capsules on the sample stages in the real game on the sample data: the player opens them at their
// switches (a key for the normal ones), their treasures come out and are taken, the visit is stored into
// the stage record, and a stage built again starts its emptied capsules open. Treasures wait in closed
// capsules however long the stage runs. A capsule that cannot be built leaves its stage item as it was.
// Friends walked into are rescued by the player's pick-up pass, and what their rescue opens follows.
#include <iterator>
#include <memory>
#include <vector>

#include "A_CapsuleCtrl.h"
#include "A_ItemCtrl.h"
#include "A_Item_TreBase.h"
#include "A_MapCtrl.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_Player.h"
#include "AssetTables.h"
#include "GameCommon.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SceneBench.h"
#include "StageImages.h"
#include "StageInfo.h"
#include "StagePlayState.h"
#include "StageSelectMap.h"

namespace {
const int32_t kGroup = RESOURCE_GROUP_STAGE;
// Capsules of the sample stages in build order: six dance marks, then the friends, the HP capsule and the
// picture.
const int32_t kFirstFriend = 6;

class CapsuleSceneTest : public SceneBench {
 protected:
  void SetUp() override {
    SceneBench::SetUp();
    ASSERT_TRUE(StartObjectHost(*record));
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm1.nbn", kStageTable1, int32_t(std::size(kStageTable1)), "gm1"));
    sprites = GetWorldSpriteCtrl();
    ASSERT_TRUE(items.Init());
  }
  void TearDown() override {
    Leave();
    SceneBench::TearDown();
  }
  // The stage left: its capsules store the visit, and its objects and friend images go.
  void Leave() {
    capsules.StoreOpenedFlags(&items);
    capsules.Release();
    items.Clear();
    players.ReleaseAll();
    ReleaseFriendImages(&stage);
  }

  StageRecord& Record() { return record->stages[stage.stageIndex]; }
  void Enter(int32_t stageIndex) {
    stage.stageIndex = stageIndex;
    ASSERT_TRUE(map.Load("stgd0.nbn", stageIndex, false));
    ASSERT_TRUE(LoadFriendImages(&stage, Record(), kGroup));
    ASSERT_TRUE(players.Create(kGroup, record.get(), &stage));
    Build();
  }
  void Build() {
    items.Clear();
    ASSERT_TRUE(capsules.Load(1500.0f, &items, MakeCapsuleRecords(Record())));
  }
  // The player stands on the tile (column, row) once it has landed.
  void StandAt(int32_t column, int32_t row) {
    const int32_t tile[2] = {column, row};
    ObjectRegistry::SetTilePos(players.GetPlayerId(), tile);
    players.ShowPlayer(true);
    for (int i = 0; i < 60; ++i) Step();
    ASSERT_EQ(Pose(), PLAYER_POSE_STAND);
  }
  // One frame in the stage's order: the player side, items and capsules step, the camera follows, all is
  // placed and animated; with pickUp, the player takes what it touches.
  void Step(bool pickUp = false) {
    SetGameSoundLogFrame(++frame);
    players.Update(nullptr, enemies, KeyStateTable, &map);
    items.FrameMove();
    capsules.FrameMove(&items);
    float pos[2];
    if (players.GetPlayerPos(pos)) map.UpdateCamera(pos);
    const float* at = map.GetScroll();
    const float scroll[2] = {at[0], at[1]};
    if (pickUp) players.PickUpItems(&items, nullptr, scroll);
    players.UpdateScreenPosAll(scroll);
    items.Draw(scroll);
    capsules.Draw(scroll);
    sprites->UpdateAnimations(false, 0);
  }
  bool TryOpen(bool keyCapsules) {
    const float* at = map.GetScroll();
    const float scroll[2] = {at[0], at[1]};
    return players.TryOpenCapsule(&capsules, nullptr, &items, scroll, keyCapsules);
  }
  int32_t Pose() {
    int32_t pose = -1;
    sprites->GetAnimationIndex(&pose, players.GetPlayer()->GetSprite());
    return pose;
  }
  int32_t Group(NLSPRITEID id) {
    int32_t group = -1;
    sprites->GetGroup(&group, id);
    return group;
  }
  int CountVoice(const A_Core& owner, int32_t slot) const {
    int n = 0;
    const NMEMSNDID voice = owner.GetSeVoice(slot);
    for (const GameSoundRequest& r : soundLog) n += r.kind == GameSoundRequest::VOICE && r.voice == voice && voice >= 0;
    return n;
  }
  A_Item_TreBase* Treasure(const A_Capsule& capsule) {
    return dynamic_cast<A_Item_TreBase*>(items.Find(capsule.treasureId));
  }
  // Opens the closed capsule with a key, standing right of it, and steps until its opening has ended.
  A_Item_TreBase* OpenWithKey(A_Capsule& capsule, int32_t standRow) {
    StandAt(int16_t(capsule.stageItem->x) + 1, standRow);
    A_Item_TreBase* treasure = Treasure(capsule);
    EXPECT_NE(treasure, nullptr);
    EXPECT_FALSE(treasure && treasure->IsTakeable()) << "hidden in the closed capsule";
    stage.keys = 0;
    EXPECT_FALSE(TryOpen(true)) << "no key";
    EXPECT_EQ(capsule.state, A_Capsule::STATE_CLOSED);
    stage.keys = 2;
    EXPECT_FALSE(TryOpen(false)) << "not a picture capsule";
    EXPECT_TRUE(TryOpen(true));
    EXPECT_EQ(stage.keys, 1);
    EXPECT_EQ(capsule.state, A_Capsule::STATE_OPENING);
    EXPECT_EQ(Pose(), PLAYER_POSE_OPERATE);
    EXPECT_EQ(CountVoice(capsule, 0), 1);
    EXPECT_TRUE(treasure && treasure->IsTakeable()) << "revealed";
    EXPECT_FALSE(TryOpen(true)) << "only closed capsules offer their switch";
    int frames = 0;
    while (capsule.state != A_Capsule::STATE_OPEN && frames < 100) {
      Step();
      ++frames;
    }
    EXPECT_EQ(capsule.state, A_Capsule::STATE_OPEN);
    EXPECT_GT(frames, 1) << "the front plays its opening first";
    EXPECT_FALSE(sprites->IsVisible(capsule.frontSprite));
    return treasure;
  }

  // Opens a friend's capsule with a key and walks the player from its switch into it, the pick-up pass
  // running every frame, until the friend is taken: it fades out. The frames the walk took.
  int RescueFriendOf(A_Capsule& capsule) {
    A_Item_TreBase* person = OpenWithKey(capsule, int16_t(capsule.stageItem->y));
    if (person == nullptr) return -1;
    HoldKey(PLAYER_KEY_LEFT, true);
    int frames = 0;
    while (person->GetState() != ITEM_TAKEN && frames < 60) {
      Step(true);
      ++frames;
    }
    HoldKey(PLAYER_KEY_LEFT, false);
    EXPECT_EQ(person->GetState(), ITEM_TAKEN) << "friend " << int(capsule.stageItem->value);
    for (int i = 0; i < 30; ++i) Step(true);
    EXPECT_EQ(items.Find(capsule.treasureId), nullptr) << "faded out";
    return frames;
  }

  std::unique_ptr<CommParamType> record{new CommParamType()};
  StagePlayState stage;
  A_MapCtrl map;
  A_ObjCtrl_Player players;
  A_ItemCtrl items;
  A_CapsuleCtrl capsules;
  std::vector<A_ObjCtrl_EnemyBase*> enemies;
  NdxgLSpriteCtrl* sprites = nullptr;
};

TEST_F(CapsuleSceneTest, DanceAndFriendCapsulesOpenWithAKeyAndStayOpenOnTheNextVisit) {
  Enter(0);
  ASSERT_EQ(capsules.GetCount(), kFirstFriend + 2);
  A_Capsule& dance = *capsules.GetCapsule(0);
  A_Capsule& friendCapsule = *capsules.GetCapsule(kFirstFriend);
  EXPECT_EQ(Record().lists[kListDance][0].flag, 0);

  // The dance mark comes out in front of the map at its own depth, and rises once taken.
  A_Item_TreBase* mark = OpenWithKey(dance, int16_t(dance.stageItem->y));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->GetKind(), 8 + Record().lists[kListDance][0].value);
  // Opened, with the mark still lying there: not emptied, so the capsule is closed again next visit.
  capsules.StoreOpenedFlags(&items);
  EXPECT_EQ(Record().lists[kListDance][0].flag, 0);
  EXPECT_EQ(Group(mark->GetSprite()), 18);
  float priority = 0;
  sprites->GetPriority(&priority, mark->GetSprite());
  EXPECT_EQ(priority, mark->GetDepth());
  mark->Take();
  for (int i = 0; i < 121; ++i) Step();
  EXPECT_EQ(items.Find(dance.treasureId), nullptr);

  // The friend stands in its capsule's layer, shown once it opens; taken, it fades out in 20 frames.
  A_Item_TreBase* rescued = OpenWithKey(friendCapsule, int16_t(friendCapsule.stageItem->y) + 1);
  ASSERT_NE(rescued, nullptr);
  EXPECT_EQ(rescued->GetKind(), -2);
  EXPECT_EQ(Group(rescued->GetSprite()), 16);
  EXPECT_TRUE(sprites->IsVisible(rescued->GetSprite()));
  A_Item_TreFriend* person = static_cast<A_Item_TreFriend*>(rescued);
  EXPECT_EQ(person->GetFriendNumber(), int8_t(Record().lists[kListFriends][0].value));
  rescued->Take();
  for (int i = 1; i <= 10; ++i) Step();
  EXPECT_NEAR(person->GetAlpha(), 0.5f, 1e-5f);
  float alpha = 0;
  sprites->GetAlpha(&alpha, rescued->GetSprite());
  EXPECT_NEAR(alpha, 0.5f, 1e-5f);
  const int32_t friendId = friendCapsule.treasureId;

  // Stored while the friend still fades: both emptied, the rest still closed.
  capsules.StoreOpenedFlags(&items);
  EXPECT_NE(items.Find(friendId), nullptr);
  std::vector<uint8_t> flags;
  for (int32_t i = 0; i < capsules.GetCount(); ++i) flags.push_back(capsules.GetCapsule(i)->stageItem->flag);
  std::vector<uint8_t> expected(size_t(capsules.GetCount()), 0);
  expected[0] = expected[kFirstFriend] = 1;
  EXPECT_EQ(flags, expected);
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(items.Find(friendId), nullptr) << "gone after 20 frames";

  // The stage built again: the emptied capsules start open, without treasure or switch; the others closed.
  Build();
  for (int32_t i = 0; i < capsules.GetCount(); ++i) {
    const A_Capsule& c = *capsules.GetCapsule(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(c.state, expected[size_t(i)] ? A_Capsule::STATE_OPEN : A_Capsule::STATE_CLOSED);
    EXPECT_EQ(c.treasureId < 0, expected[size_t(i)] == 1);
    EXPECT_EQ(sprites->IsVisible(c.frontSprite), expected[size_t(i)] == 0);
  }
  std::vector<HitQuad> switches;
  capsules.GetCapsule(0)->RegisterHitBoxes(switches);
  EXPECT_TRUE(switches.empty());
  capsules.GetCapsule(1)->RegisterHitBoxes(switches);
  EXPECT_FALSE(switches.empty());
  capsules.StoreOpenedFlags(&items);
  EXPECT_EQ(Record().lists[kListDance][0].flag, 1);
  EXPECT_EQ(Record().lists[kListDance][1].flag, 0);
}

// However long the stage runs, a closed capsule's treasure stays hidden and offers no box (a drop would
// have blinked out long before); opened afterwards, it comes out and is taken as ever.
TEST_F(CapsuleSceneTest, TreasuresWaitInTheirClosedCapsulesHoweverLongTheStageRuns) {
  Enter(0);
  const int32_t count = capsules.GetCount();
  ASSERT_EQ(count, kFirstFriend + 2);
  for (int f = 1; f <= 3000; ++f) {
    Step();
    std::vector<HitQuad> boxes;
    items.RegisterHitBoxes(boxes);
    ASSERT_TRUE(boxes.empty()) << "frame " << f;
    for (int32_t i = 0; i < count; ++i) {
      A_Item_TreBase* treasure = Treasure(*capsules.GetCapsule(i));
      ASSERT_NE(treasure, nullptr) << "capsule " << i << " frame " << f;
      ASSERT_FALSE(treasure->IsVisible() || treasure->IsTakeable()) << "capsule " << i << " frame " << f;
      ASSERT_FALSE(sprites->IsVisible(treasure->GetSprite())) << "capsule " << i << " frame " << f;
    }
  }
  A_Capsule& dance = *capsules.GetCapsule(0);
  A_Item_TreBase* mark = OpenWithKey(dance, int16_t(dance.stageItem->y));
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->IsTakeable());
  EXPECT_TRUE(sprites->IsVisible(mark->GetSprite()));
  mark->Take();
  EXPECT_EQ(mark->GetState(), ITEM_TAKEN);
  capsules.StoreOpenedFlags(&items);
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(capsules.GetCapsule(i)->stageItem->flag, i == 0 ? 1 : 0) << i;
}

TEST_F(CapsuleSceneTest, CapsuleThatCannotBeBuiltLeavesItsStageItemAsItWas) {
  // Stage 5 holds three friends and picture 1; one friend was rescued before.
  stage.stageIndex = 5;
  Record().lists[kListFriends][1].flag = 1;
  ASSERT_TRUE(DirectXPac->GetTextureCtrl()->Remove("GM_CAPSULE_A_BACK"));
  Enter(5);
  const int32_t count = capsules.GetCount();
  ASSERT_EQ(count, kFirstFriend + 3 + 1 + 1);
  A_Capsule& picture = *capsules.GetCapsule(count - 1);
  ASSERT_TRUE(picture.IsBuilt());
  EXPECT_EQ(items.GetItems().size(), 1u) << "only the picture capsule holds its treasure";
  for (int32_t i = 0; i < count - 1; ++i) {
    const A_Capsule& c = *capsules.GetCapsule(i);
    EXPECT_FALSE(c.IsBuilt()) << i;
    EXPECT_LT(c.treasureId, 0) << i;
    EXPECT_FALSE(sprites->IsValidSprite(c.backSprite)) << i;
  }

  // The picture capsule shows its picture on the switch and is the only one offered.
  int32_t animation = -1;
  sprites->GetAnimationIndex(&animation, picture.switchSprite);
  EXPECT_EQ(animation, 1);
  std::vector<HitQuad> normal, pictures;
  capsules.RegisterHitBoxes(normal, true);
  capsules.RegisterHitBoxes(pictures, false);
  EXPECT_TRUE(normal.empty());
  ASSERT_FALSE(pictures.empty());
  for (const HitQuad& q : pictures) EXPECT_EQ(q.owner, &picture);

  capsules.StoreOpenedFlags(&items);
  for (int list : {kListDance, kListFriends, kListHpCapsules}) {
    for (size_t i = 0; i < Record().lists[list].size(); ++i) {
      EXPECT_EQ(Record().lists[list][i].flag, list == kListFriends && i == 1 ? 1 : 0) << list << " " << i;
    }
  }
  EXPECT_EQ(Record().lists[kListPictures][0].flag, 0) << "closed with its picture";
}

TEST_F(CapsuleSceneTest, PictureCapsuleOpensOnlyWithEnoughRescuedFriends) {
  Enter(2);  // picture 0 needs five rescued friends
  A_Capsule& picture = *capsules.GetCapsule(capsules.GetCount() - 1);
  ASSERT_TRUE(picture.IsPicture());
  StandAt(int16_t(picture.stageItem->x) + 1, int16_t(picture.stageItem->y));
  EXPECT_FALSE(TryOpen(false));
  EXPECT_EQ(Pose(), PLAYER_POSE_STAND);
  for (int s = 10; s < 15; ++s) {
    if (!record->stages[s].lists[kListFriends].empty()) record->stages[s].lists[kListFriends][0].flag = 1;
  }
  ASSERT_GE(CountRescuedFriends(record.get()), 5);
  stage.keys = 3;
  EXPECT_TRUE(TryOpen(false));
  EXPECT_EQ(stage.keys, 3) << "no key spent";
  EXPECT_EQ(picture.state, A_Capsule::STATE_OPENING);
  EXPECT_EQ(CountVoice(picture, 0), 1);
}

// Friends rescued as a player rescues them, with the shipped friend images: each capsule opened with a key
// and the friend taken by the pick-up pass as the player walks into it. The fifth rescue opens the picture
// capsule that asks for five friends, and on the stage select a cleared stage whose friends are all
// rescued ranks one above its clear alone.
TEST_F(CapsuleSceneTest, FriendsTakenByThePickUpPassOpenThePictureCapsuleAndRaiseTheirStagesRanks) {
  // Stages 0, 1 and 2 hold one, two and three friends; stage 2 holds picture 0, which asks for five.
  for (int32_t stageIndex : {0, 1}) {
    Enter(stageIndex);
    for (size_t k = 0; k < Record().lists[kListFriends].size(); ++k) {
      EXPECT_GT(RescueFriendOf(*capsules.GetCapsule(kFirstFriend + int32_t(k))), 0) << stageIndex << " " << k;
    }
    Leave();
  }
  ASSERT_EQ(CountRescuedFriends(record.get()), 3);
  Enter(2);
  A_Capsule& picture = *capsules.GetCapsule(capsules.GetCount() - 1);
  ASSERT_TRUE(picture.IsPicture());
  ASSERT_EQ(GetRequiredFriendCount(int8_t(picture.stageItem->value)), 5);
  EXPECT_GT(RescueFriendOf(*capsules.GetCapsule(kFirstFriend)), 0);
  EXPECT_EQ(CountRescuedFriends(record.get()), 4);
  StandAt(int16_t(picture.stageItem->x) + 1, int16_t(picture.stageItem->y));
  EXPECT_FALSE(TryOpen(false)) << "four friends rescued";
  EXPECT_EQ(picture.state, A_Capsule::STATE_CLOSED);
  EXPECT_GT(RescueFriendOf(*capsules.GetCapsule(kFirstFriend + 1)), 0);
  EXPECT_EQ(CountRescuedFriends(record.get()), 5);
  StandAt(int16_t(picture.stageItem->x) + 1, int16_t(picture.stageItem->y));
  EXPECT_TRUE(TryOpen(false)) << "five friends rescued";
  EXPECT_EQ(picture.state, A_Capsule::STATE_OPENING);
  Leave();

  // The three stages cleared: the first two with all their friends rescued rank 2, the third, one friend
  // still in its capsule, ranks 1.
  for (int32_t position = 0; position < 3; ++position) {
    ASSERT_EQ(GetStageIndexOfMapPos(position), position);
    record->stages[position].lists[kListExit].at(0).flag = 1;
  }
  StageMenuRecord menu[45];
  BuildStageMenuRecords(menu, *record, FindFirstUnclearedMapPos(record.get()));
  EXPECT_EQ(menu[0].rank, 2);
  EXPECT_EQ(menu[1].rank, 2);
  EXPECT_EQ(menu[2].rank, 1);
}
}  // namespace
