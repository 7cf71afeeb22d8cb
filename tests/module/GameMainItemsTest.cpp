// Items and HP/SP blocks in the main game scene on sample stage 0, state read back frame by frame: a
// killed enemy's drop lies on the stage and the player takes it; the HP block takes its strikes with
// their sounds, breaks into its item, and that item's pick-up raises the maximum HP by its step and flags
// the stage record.
#include <algorithm>
#include <vector>

#include "A_AddHpSpArea.h"
#include "A_EffectCtrl.h"
#include "A_ItemBase.h"
#include "A_ItemCtrl.h"
#include "A_Item_Drop.h"
#include "A_Item_TreBase.h"
#include "A_ObjCtrl_EnemyBase.h"
#include "A_ObjCtrl_Player.h"
#include "A_Obj_EnemyBase.h"
#include "A_Obj_Player.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"
#include "SC_GameMain.h"
#include "SceneBench.h"
#include "StageInfo.h"

namespace {
class GameMainItemsTest : public SceneBench {
 protected:
  // Stage 0 set up as the first scene, the bench's keys in its key table, played past READY.
  void SetUp() override {
    SceneBench::SetUp();
    render = false;
    ASSERT_TRUE(StartStage(0, true, [](CommParamType& record) { record.lives = 3; }));
    scene = StageScene();
    for (int i = 0; i < 200 && scene->readyState != 2; ++i) Frame();
    SeedRandom(11);
  }
  A_Obj_Player* Player() { return scene->playerCtrl->GetPlayer(); }
  // The items on the stage but the treasures waiting in its capsules.
  std::vector<A_ItemBase*> Loose() const {
    std::vector<A_ItemBase*> out;
    for (const auto& entry : scene->itemCtrl->GetItems())
      if (!dynamic_cast<A_Item_TreBase*>(entry.second)) out.push_back(entry.second);
    return out;
  }
  // One frame with the player held at pos facing +x, swinging every 20th frame when asked.
  void FrameAt(const float pos[2], bool swing) {
    Player()->SetPos(pos);
    ObjectRegistry::SetFacing(scene->playerCtrl->GetPlayerId(), 1);
    if (swing && frame % 20 == 0) PushKey(PLAYER_KEY_ATTACK);
    Frame();
  }
  // Frames with the player on the item until it is taken, at most limit; whether it was.
  bool TakeWithPlayer(A_ItemBase* item, int limit) {
    for (int i = 0; i < limit && item->GetState() != ITEM_TAKEN; ++i) {
      float pos[2];
      item->GetPos(pos);
      pos[1] += 24.0f;
      FrameAt(pos, false);
    }
    return item->GetState() == ITEM_TAKEN;
  }
  int CountVoice(const A_Core* owner, int32_t slot) const {
    int n = 0;
    const NMEMSNDID voice = owner->GetSeVoice(slot);
    for (const GameSoundRequest& r : soundLog) n += r.kind == GameSoundRequest::VOICE && r.voice == voice && voice >= 0;
    return n;
  }

  SC_GameMain* scene = nullptr;
};

TEST_F(GameMainItemsTest, KilledEnemyDropsItsItemAndThePlayerTakesIt) {
  ASSERT_NE(scene->itemCtrl, nullptr);
  A_Obj_EnemyBase* enemy = nullptr;
  // An unguarded enemy the sword fells in a few strikes (a tortoise shuts its shell, some frogs hold
  // thousands of HP); invincible, the player strikes without being struck.
  for (int i = 0; i < 600 && !enemy; ++i) {
    Frame();
    for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls)
      for (int32_t k = 0; k < ctrl->GetMainCount() && !enemy; ++k)
        if (A_Obj_EnemyBase* e = ctrl->GetEnemy(k); e && e->GetLifeState() == ENEMY_ACTIVE && e->GetHp() <= 1000 &&
                                                     !(e->GetFlags() & (OBJF_GUARD_FRONT | OBJF_GUARD_ALL)))
          enemy = e;
  }
  ASSERT_NE(enemy, nullptr);
  scene->playerCtrl->StartPlayerInvincibility();
  for (int i = 0; i < 300 && enemy->GetLifeState() == ENEMY_ACTIVE; ++i) {
    float at[2];
    enemy->GetPos(at);
    at[0] -= 40.0f;  // the sword's box starts well in front of the player: a small frog must stand off
    FrameAt(at, true);
  }
  ASSERT_NE(enemy->GetLifeState(), ENEMY_ACTIVE) << "kind " << enemy->GetKind() << " left with " << enemy->GetHp();
  ASSERT_EQ(Loose().size(), 1u) << "every table slot of the sample's killable kinds drops";
  A_ItemBase* drop = Loose()[0];
  // From the enemy's own row of drops, or the rare charm.
  bool inRow = drop->GetKind() == ITEM_INVINCIBLE;
  for (const int32_t code : GetObjectKindParam(enemy->GetKind())->drop) inRow = inRow || code == drop->GetKind();
  EXPECT_TRUE(inRow) << "kind " << enemy->GetKind() << " dropped " << drop->GetKind();

  ASSERT_TRUE(TakeWithPlayer(drop, 60));
  // It leaves the stage once its rise has played.
  for (int i = 0; i < kItemTakenFrames && !Loose().empty(); ++i) Frame();
  EXPECT_TRUE(Loose().empty());
}

// Every kind of drop taken in the scene: coins add their worth, SP recoveries their amount up to the
// maximum, a key counts, the charm makes the player invincible for 600 frames.
TEST_F(GameMainItemsTest, EveryDropDoesWhatItsKindSays) {
  for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls) ctrl->VanishAll();
  CommParamType* record = WPGM006::GetCommParam();
  const struct {
    int32_t code;
    uint32_t coins;
    int32_t sp;  // added, up to the maximum
    int32_t keys;
    bool invincible;
  } cases[] = {{ITEM_COIN_1, 1, 0, 0, false}, {ITEM_COIN_5, 5, 0, 0, false},   {ITEM_COIN_10, 10, 0, 0, false},
               {ITEM_SP_200, 0, 200, 0, false}, {ITEM_SP_800, 0, 800, 0, false}, {ITEM_SP_FULL, 0, 9999, 0, false},
               {ITEM_KEY, 0, 0, 1, false},    {ITEM_INVINCIBLE, 0, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.sp) { ASSERT_TRUE(Player()->PaySpCost(0)) << "room for the recovery"; }
    int32_t sp[2];
    scene->playerCtrl->GetSp(sp);
    const uint32_t coins = record->coins;
    const int32_t keys = GetStagePlayState().keys;
    float at[2];
    Player()->GetPos(at);
    at[1] -= 24.0f;
    AddDropItem(scene->itemCtrl, c.code, at);
    ASSERT_EQ(Loose().size(), 1u);
    ASSERT_EQ(Loose()[0]->GetKind(), c.code);
    ASSERT_TRUE(TakeWithPlayer(Loose()[0], 60));
    int32_t after[2];
    scene->playerCtrl->GetSp(after);
    EXPECT_EQ(record->coins, coins + c.coins);
    EXPECT_EQ(after[0], std::min(sp[0] + c.sp, sp[1]));
    EXPECT_EQ(GetStagePlayState().keys, keys + c.keys);
    if (c.invincible) {
      EXPECT_GE(Player()->GetInvincibleFrames(), 599);
    } else {
      EXPECT_EQ(Player()->GetInvincibleFrames(), 0);
    }
    for (int i = 0; i < kItemTakenFrames && !Loose().empty(); ++i) Frame();
  }
}

TEST_F(GameMainItemsTest, BlockTakesNineStrikesAndItsItemRaisesTheMaximum) {
  ASSERT_NE(scene->blockCtrl, nullptr);
  for (A_ObjCtrl_EnemyBase* ctrl : scene->enemyCtrls) ctrl->VanishAll();
  A_AddHpSpArea* block = scene->blockCtrl->GetBlock(0);
  ASSERT_TRUE(block->IsActive());
  StageRecord& stage = WPGM006::GetCommParam()->stages[GetStagePlayState().stageIndex];
  ASSERT_EQ(stage.lists[kListHpUp].at(0).flag, 0);
  const int32_t column = int16_t(stage.lists[kListHpUp][0].x), row = int16_t(stage.lists[kListHpUp][0].y);
  float at[2];
  TileToWorld(at, column, row);
  at[0] -= 24.0f;
  int32_t hp[2];
  scene->playerCtrl->GetHp(hp);
  const uint32_t level = WPGM006::GetCommParam()->progress.hpLevel;

  // Strikes count at most every 10 frames; eight play the hit, the ninth breaks the block.
  std::vector<int> strikeFrames;
  for (int i = 0; i < 400 && block->IsActive(); ++i) {
    const int32_t hits = block->GetHits();
    FrameAt(at, true);
    if (block->GetHits() != hits) strikeFrames.push_back(frame);
  }
  ASSERT_FALSE(block->IsActive());
  ASSERT_EQ(strikeFrames.size(), 9u);
  for (size_t i = 1; i < strikeFrames.size(); ++i) EXPECT_GE(strikeFrames[i] - strikeFrames[i - 1], 10);
  EXPECT_EQ(CountVoice(block, 1), 8);
  EXPECT_EQ(CountVoice(block, 0), 1);
  EXPECT_TRUE(scene->effectCtrl->HasKind(EFFECT_HIT_FLASH));
  EXPECT_TRUE(GetWorldSpriteCtrl()->IsVisible(block->GetSmokeSprite()));
  // Further swings do nothing; the item, released where the player stands, is taken as it comes to lie.
  for (int i = 0; i < 30; ++i) FrameAt(at, true);
  EXPECT_EQ(block->GetHits(), 9);

  // The swings meet the SP block beside it too; the HP block's item is the one of its kind.
  const std::vector<A_ItemBase*> loose = Loose();
  const auto heart =
      std::find_if(loose.begin(), loose.end(), [](A_ItemBase* i) { return i->GetKind() == ITEM_HP_MAX_UP; });
  ASSERT_NE(heart, loose.end());
  A_ItemBase* up = *heart;
  ASSERT_TRUE(TakeWithPlayer(up, 60));
  int32_t after[2];
  scene->playerCtrl->GetHp(after);
  EXPECT_EQ(after[1], hp[1] + 100);
  EXPECT_EQ(WPGM006::GetCommParam()->progress.hpLevel, level + 1);
  EXPECT_EQ(stage.lists[kListHpUp][0].flag, 1);
  EXPECT_EQ(GetStagePlayState().hpBlockTaken, 1);
  EXPECT_EQ(CountVoice(Player(), SE_HPSPMAXUP), 1);
  EXPECT_TRUE(scene->effectCtrl->HasKind(EFFECT_HP_UP));
}
}  // namespace
