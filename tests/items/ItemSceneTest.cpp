// Items in the real game on the sample data: a drop's appearing, bobbing, blinking and vanishing frame by
// frame with its pick-up rectangles only while it lies, a taken item's rise, the never-expiring
// maximum-up item, the controller's ids and the items' depth order.
#include <memory>
#include <vector>

#include "A_ItemCtrl.h"
#include "A_Item_Drop.h"
#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "SceneBench.h"

namespace {
const int32_t kGroup = RESOURCE_GROUP_STAGE;

// The controller with its id counter set from outside, as a long stage would leave it.
class CountedItemCtrl : public A_ItemCtrl {
 public:
  void SetNextId(int32_t id) { mc_nextId = id; }
};

class ItemSceneTest : public SceneBench {
 protected:
  void SetUp() override {
    SceneBench::SetUp();
    ASSERT_TRUE(Start(SCENE_GAMEOVER));
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, 28, "gm0"));
    SetCurrentResourceGroup(kGroup);
    sprites = GetWorldSpriteCtrl();
  }
  void TearDown() override {
    items.Clear();
    SceneBench::TearDown();
  }
  // One frame of the stage's order: step, place, animate.
  void Step() {
    items.FrameMove();
    items.Draw(kScroll);
    sprites->UpdateAnimations(false, 0);
  }
  size_t Boxes() {
    std::vector<HitQuad> list;
    items.RegisterHitBoxes(list);
    for (const HitQuad& q : list) EXPECT_NE(q.owner, nullptr);
    return list.size();
  }
  int32_t AddDrop(int32_t code) {
    AddDropItem(&items, code, kPos);
    return items.GetNextId() - 1;
  }

  const float kScroll[2] = {0.0f, 0.0f};
  const float kPos[2] = {200.0f, 150.0f};
  CountedItemCtrl items;
  NdxgLSpriteCtrl* sprites = nullptr;
};

TEST_F(ItemSceneTest, DropAppearsBobsBlinksAndVanishesOnItsFrame) {
  const int32_t id = AddDrop(ITEM_COIN_5);
  A_ItemBase* item = items.Find(id);
  ASSERT_NE(item, nullptr);
  ASSERT_GE(int32_t(item->GetSprite()), 0);
  int32_t animation = -1;
  sprites->GetAnimationIndex(&animation, item->GetSprite());
  EXPECT_EQ(animation, ITEM_COIN_5) << "the kind is the icon's animation";
  float sx = -1.0f, sy = -1.0f;
  sprites->GetScale(&sx, &sy, item->GetSprite());
  EXPECT_EQ(sx, 0.0f) << "it pops up from nothing";

  // Ten appearing frames without pick-up rectangles.
  for (int f = 1; f <= 10; ++f) {
    EXPECT_EQ(Boxes(), 0u) << f;
    Step();
  }
  EXPECT_EQ(item->GetState(), ITEM_LYING);
  sprites->GetScale(&sx, &sy, item->GetSprite());
  EXPECT_EQ(sx, 1.0f);
  EXPECT_GT(Boxes(), 0u);

  // Lying frames 0..900: bobbing, steady up to 660, then blinking; removed in its 902nd lying frame.
  std::vector<int> hidden;
  int lying = 0;
  for (; lying < 1000 && items.Find(id); ++lying) {
    Step();
    if (!items.Find(id)) break;
    float pos[2];
    item->GetPos(pos);
    EXPECT_NEAR(pos[1], kPos[1] + GetItemBobOffset(lying), 1e-4f) << lying;
    EXPECT_EQ(sprites->IsVisible(item->GetSprite()), item->IsVisible());
    if (!item->IsVisible()) hidden.push_back(lying);
  }
  EXPECT_EQ(lying, 901) << "removed by the step of lying frame 901";
  ASSERT_FALSE(hidden.empty());
  EXPECT_EQ(hidden.front(), 667);
  EXPECT_EQ(hidden.back(), 900);
  EXPECT_EQ(hidden.size(), size_t(18 * 3 + 30));
}

TEST_F(ItemSceneTest, TakenItemRisesTurnsAndLeavesAfterItsFrames) {
  const int32_t id = AddDrop(ITEM_KEY);
  for (int i = 0; i < 10 + 45; ++i) Step();  // lying, at the top of its bob
  A_ItemBase* item = items.Find(id);
  float at[2];
  item->GetPos(at);
  item->Take();
  EXPECT_EQ(Boxes(), 0u) << "a taken item offers nothing";
  for (int i = 0; i < 10; ++i) Step();
  float pos[2];
  item->GetPos(pos);
  EXPECT_FLOAT_EQ(pos[1], at[1] - 48.0f);
  item->Take();  // no restart
  Step();
  EXPECT_EQ(item->GetFrame(), 11);
  int frames = 11;
  while (items.Find(id) && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, kItemTakenFrames);
}

TEST_F(ItemSceneTest, MaximumUpItemNeverExpiresAndKeepsItsBlock) {
  A_Item_SpeHpSpUp* up = new A_Item_SpeHpSpUp(ITEM_SP_MAX_UP);
  const HpSpUpParam block{42, 5};
  ASSERT_TRUE(up->Setup(kPos, &block));
  const int32_t id = items.Add(up);
  for (int i = 0; i < 1200; ++i) Step();
  ASSERT_EQ(items.Find(id), up);
  EXPECT_TRUE(up->IsVisible());
  EXPECT_EQ(up->GetBlockColumn(), 42);
  EXPECT_EQ(up->GetBlockRow(), 5);
}

TEST_F(ItemSceneTest, IdsSkipThoseInUseAndGoOnAfterAClear) {
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(AddDrop(ITEM_COIN_1), k);
  items.Clear();
  EXPECT_EQ(items.Find(0), nullptr);
  EXPECT_EQ(AddDrop(ITEM_COIN_1), 3);
  // With ids 3 to 5 in use and the counter back at 4, the next id is 6; past the largest id the counter
  // wraps to 0.
  AddDrop(ITEM_COIN_1);
  AddDrop(ITEM_COIN_1);
  items.SetNextId(4);
  EXPECT_EQ(AddDrop(ITEM_COIN_1), 6);
  EXPECT_EQ(items.GetNextId(), 7);
  items.SetNextId(2147483647);
  AddDropItem(&items, ITEM_COIN_1, kPos);
  EXPECT_NE(items.Find(2147483647), nullptr);
  EXPECT_EQ(items.GetNextId(), 0);
  items.Clear();
  // Unknown codes drop nothing.
  AddDropItem(&items, -1, kPos);
  AddDropItem(&items, 8, kPos);
  EXPECT_TRUE(items.GetItems().empty());

  // Each later item lies in front of every earlier one.
  const int32_t a = AddDrop(ITEM_SP_200), b = AddDrop(ITEM_SP_800);
  float pa = 0.0f, pb = 0.0f;
  sprites->GetPriority(&pa, items.Find(a)->GetSprite());
  sprites->GetPriority(&pb, items.Find(b)->GetSprite());
  EXPECT_LT(pb, pa);
}
}  // namespace
