// Game objects, their controllers and the hit pass on the real sprite, animation and sound services with
// the sample comm.nbn, and the effects a hit shows: a sword-side object and an enemy test object with the
// bank's real attack and damage boxes.
#include <memory>

#include "A_EffectCtrl.h"
#include "A_Effect_Num.h"
#include "A_Effect_Tween.h"
#include "A_ObjCtrlBase.h"
#include "A_ObjectBase.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameBalance.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "ObjectMath.h"
#include "ObjectRegistry.h"
#include "SceneBench.h"

namespace {

// Plays small hit scenes and reads the outcome back from sprites, sounds and counters. Each test
// spawns test objects into a player-side or enemy-side controller, and both sides are looked up by
// id in one shared registry. A step moves the effects and objects and then places their sprites; a
// hit pass takes the attack boxes of the placed players and tests them against the enemies, which
// lose hit points, start to blink and add effects. Objects therefore need a step before the first
// pass. Sprite and voice counts taken at set-up serve as the baseline for the leak checks.
const int32_t kGroup = RESOURCE_GROUP_STAGE;
// With no scroll a world x is also the sprite x, and a world row y shows at 464 - y.
const float kScroll[2] = {0.0f, 0.0f};

// An object on one of the bank's animations; its stats are set by the test.
class TestObject : public A_ObjectBase {
 public:
  TestObject(int32_t kind, const char* bank) : A_ObjectBase(kind, 26, 26), mc_bank(bank) {}
  ~TestObject() override { TestObject::Release(); }

  // Expects two floats, the position that Spawn passes through the controller. The sound slots
  // must exist before slot 0 is loaded.
  bool Create(const void* spawn) override {
    SetPos(static_cast<const float*>(spawn));
    CreateSeSlots(1);
    LoadSe(0, "SE_SWORDHIT1");
    // An object without a bank succeeds with no sprite, so it takes no place in the sprite table
    // but can still be hit through ApplyHit.
    if (mc_bank == nullptr) return true;
    NdxgS1Type record;
    record.Reset(kGroup);
    record.imageSet = GetTextureCtrl()->FindByName(mc_bank);
    record.originX = 32.0f;
    record.originY = 32.0f;
    NAniPlayerCtrl player;
    player.Initialize(kGroup, GetAniCtrl(), mc_bank);
    player.Play(0, true, false);
    GetWorldSpriteCtrl()->CreateSprite(&mc_sprite, record, &player);
    // A negative id means that no sprite was made, and the creation reports failure.
    return mc_sprite >= 0;
  }
  // Nothing moves by itself; each update just runs the blink down, so the tests control every
  // position.
  void Update(const A_MapCtrl*, const void*) override { UpdateBlink(); }
  void ShowHpBar() override { ++hpBars; }
  bool IsFinished() override { return hp <= 0; }
  int32_t GetBlinkFrames() override { return blink; }
  // Damage comes in as a negative delta. The sum is not clamped, so the tests can compare exact
  // values; the result says whether the object is still alive.
  bool AddHp(int32_t delta, bool, A_ItemCtrl*) override {
    hp += delta;
    return hp > 0;
  }
  // Goes through the real sound slot so that the sound log sees it, while a guard is merely
  // counted.
  void PlayHitSound() override { PlaySe(0, 1.0f); }
  void PlayGuardSound() override { ++guardSounds; }
  int32_t GetAttack() override { return attack; }
  int32_t GetDefense() override { return defense; }
  void SetX(float x) { mc_x = x; }

  // Public so that each test can tune them after spawning. Zero attack and defense are the
  // defaults, and a blink of 0 gives no protection.
  int32_t hp = 800, attack = 0, defense = 0, blink = 10;
  int hpBars = 0, guardSounds = 0;

 private:
  // Holds the pointer and not the text, so pass a string literal or something else that outlives
  // the object.
  const char* mc_bank;
};

class TestCtrl : public A_ObjCtrlBase {
 public:
  // The controller takes over the new object and frees it in ReleaseAll, so tests must not delete
  // what they spawn unless they erase it from the registry first.
  TestObject* Spawn(TestObject* object, float x, float y) {
    const float pos[2] = {x, y};
    return static_cast<TestObject*>(prvAdopt(object, pos));
  }
};

// Live sound instances; released ones that have stopped are freed first, as every frame does.
int CountVoices() {
  GetSoundMemory()->FrameMove();
  int n = 0;
  // Probes the ids 0 to 4095 and adds one for each that has a buffer; a higher id would go
  // uncounted.
  for (NMEMSNDID id = 0; id < 4096; ++id) n += GetSoundMemory()->GetInstanceBuffer(id) != nullptr;
  return n;
}

class ObjectHitTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  ObjectHitTest() { render = false; }
  void SetUp() override {
    SceneBench::SetUp();
    ASSERT_TRUE(Start(SCENE_GAMEOVER));
    SetCurrentResourceGroup(kGroup);
    sprites = GetWorldSpriteCtrl();
    // Taken after the scene has started, so the scene's own sprites and voices are not held
    // against the test.
    startSprites = sprites->GetTakenCount();
    startVoices = CountVoices();
    ObjectRegistry::Clear();
  }
  void TearDown() override {
    // Effects and objects give back their sprites and voices before the bench itself is torn down.
    effects.Clear();
    players.ReleaseAll();
    enemies.ReleaseAll();
    SceneBench::TearDown();
  }

  // One frame in the stage's order: effects move, objects move, everything is placed.
  void Step() {
    // The frame number goes up first, so a sound made during this step is logged under the new
    // number.
    SetGameSoundLogFrame(++frame);
    effects.FrameMove();
    // Ids are looked up without a null check: do not step after erasing an object that its
    // controller still lists.
    for (uint32_t id : enemies.GetIds()) ObjectRegistry::Get(id)->Update(nullptr, nullptr);
    for (uint32_t id : players.GetIds()) ObjectRegistry::Get(id)->Update(nullptr, nullptr);
    players.UpdateScreenPosAll(kScroll);
    enemies.UpdateScreenPosAll(kScroll);
    effects.Draw(kScroll);
    GetWorldSpriteCtrl()->UpdateGroupAnimations(kGroup);
  }

  // The player side's attack boxes against the enemies.
  void HitPass() {
    std::vector<HitQuad> attacks;
    players.CollectAttackQuadsNear(attacks, nullptr, 0.0f);
    // Without boxes every check that nothing was hit would pass for no reason. A failed ASSERT
    // leaves just this helper; the calling test carries on.
    ASSERT_FALSE(attacks.empty());
    enemies.TestDamageAll(&effects, nullptr, kScroll, attacks);
  }

  int CountEffects(int32_t kind) const {
    int n = 0;
    for (size_t i = 0; i < effects.GetCount(); ++i) n += effects.GetEffect(i)->GetKind() == kind;
    return n;
  }
  const A_EffectBaseL* FindEffect(int32_t kind) const {
    for (size_t i = 0; i < effects.GetCount(); ++i) {
      // The cast is unchecked, so ask only for kinds whose class derives from A_EffectBaseL.
      if (effects.GetEffect(i)->GetKind() == kind) return static_cast<const A_EffectBaseL*>(effects.GetEffect(i));
    }
    return nullptr;
  }

  NdxgLSpriteCtrl* sprites = nullptr;
  int32_t startSprites = 0;
  int startVoices = 0;
  TestCtrl players, enemies;
  A_EffectCtrl effects;
};

TEST_F(ObjectHitTest, OnePassLandsOneSeededHitAndTheBlinkProtects) {
  TestObject* sword = players.Spawn(new TestObject(OBJ_SWORD, "COMM_MC_PC_ATK"), 200, 300);
  TestObject* frog = enemies.Spawn(new TestObject(0, "COMM_MC_ENEMY_FROG_GREEN"), 204, 300);
  ASSERT_NE(sword, nullptr);
  ASSERT_NE(frog, nullptr);
  sword->attack = 100;
  frog->defense = 150;
  Step();

  // The game's generator and the reference start from the same seed, so the values agree only if
  // the damage roll is the first number the pass draws.
  SeedRandom(4321);
  NRandom reference(4321);
  const int32_t expected = RollDamage(&reference, 300, 150, 0);  // the sword's attack counts three times
  HitPass();
  // The expected roll is negative and is added as it stands.
  EXPECT_EQ(frog->hp, 800 + expected);
  EXPECT_EQ(frog->hpBars, 1);
  EXPECT_EQ(frog->GetBlinkLeft(), 10);
  EXPECT_EQ(CountEffects(EFFECT_NUM), 1);
  EXPECT_EQ(CountEffects(EFFECT_DMG01), 3);
  EXPECT_EQ(CountEffects(EFFECT_HIT_FLASH), 1);
  EXPECT_EQ(CountSounds(nullptr), 1) << "the attacker's hit sound";

  // Red add on the frames whose count is odd; no hit lands until the blink has ended.
  for (int i = 1; i <= 10; ++i) {
    Step();
    NdxgSRenderStateType state{};
    ASSERT_TRUE(sprites->GetRenderState(&state, frog->GetSprite()));
    // The blink starts at 10, so the first step leaves 9 and shows the red add, the second leaves
    // 8 and shows the normal operation, and so on down to 0.
    EXPECT_EQ(state.colorOp, frog->GetBlinkLeft() % 2 == 1 ? 7u : 4u) << i;
    // On the tenth step the blink is 0 and this pass is skipped, which leaves the next landing hit
    // to the check after the loop.
    if (frog->GetBlinkLeft() > 0) {
      HitPass();
      EXPECT_EQ(frog->hp, 800 + expected) << i;
    }
  }
  EXPECT_FALSE(frog->IsBlinkFlashing());
  HitPass();
  EXPECT_LT(frog->hp, 800 + expected) << "hit again once the blink is over";
}

TEST_F(ObjectHitTest, AGuardFacingTheAttackerLosesNothing) {
  TestObject* sword = players.Spawn(new TestObject(OBJ_SWORD, "COMM_MC_PC_ATK"), 210, 300);
  TestObject* frog = enemies.Spawn(new TestObject(0, "COMM_MC_ENEMY_FROG_GREEN"), 200, 300);
  sword->attack = 100;
  frog->SetFlags(OBJF_GUARD_FRONT);
  // The sword stands 10 pixels to the right of the frog, and facing 1 turns the guard that way.
  frog->SetFacing(1);
  Step();
  HitPass();
  EXPECT_EQ(frog->hp, 800);
  EXPECT_EQ(frog->guardSounds, 1);
  EXPECT_EQ(frog->GetBlinkLeft(), 10) << "a guard also starts the blink";
  EXPECT_EQ(CountEffects(EFFECT_DMG01), 0);
  const A_EffectBaseL* miss = FindEffect(EFFECT_NUM);
  ASSERT_NE(miss, nullptr);
  EXPECT_EQ(miss->GetEntryCount(), 1) << "the miss picture";

  // Facing away, the same hit lands.
  frog->SetFacing(0);
  // Ten steps run out the blink that the guard started; otherwise the second pass would be ignored
  // whichever way the frog faces.
  for (int i = 0; i < 10; ++i) Step();
  HitPass();
  EXPECT_LT(frog->hp, 800);
}

TEST_F(ObjectHitTest, TheDamageNumberRisesFollowsAndEnds) {
  TestObject* frog = enemies.Spawn(new TestObject(0, "COMM_MC_ENEMY_FROG_GREEN"), 300, 200);
  frog->blink = 0;
  Step();
  const float hitPos[2] = {300, 190};
  const HitResult result = {-150, 0};
  // Applied directly, without boxes or a random roll, so the number shown is exactly 150.
  ASSERT_TRUE(frog->ApplyHit(&effects, nullptr, OBJ_SWORD, 0, kScroll, hitPos, &result));
  const A_EffectBaseL* num = FindEffect(EFFECT_NUM);
  ASSERT_NE(num, nullptr);
  ASSERT_EQ(num->GetEntryCount(), 3);
  // Draw places the digits, so it has to run before their positions are read.
  effects.Draw(kScroll);
  // The digits 1, 5, 0 stand 12 pixels apart, centred on the frog plus its kind's popup offset (0, -12).
  float first[3][2];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(sprites->GetPositionVec(first[i], num->GetEntry(i)->sprite));
    // The three digits land at x 288, 300 and 312, on row 480 - 188 - 16 = 276.
    EXPECT_FLOAT_EQ(first[i][0], 300.0f - 12.0f + 12.0f * float(i));
    EXPECT_FLOAT_EQ(first[i][1], 480.0f - (200.0f - 12.0f) - 16.0f);
    float c[4];
    ASSERT_TRUE(sprites->GetColor(c, num->GetEntry(i)->sprite));
    EXPECT_EQ(ColorToArgb(c), 0xFFFF0000u) << "an enemy's damage is red";
  }
  for (int f = 1; f < 60; ++f) {
    if (f == 20) frog->SetX(310.0f);  // the number follows its object
    Step();
    // Must be an ASSERT, because the lines below read through num, which is gone once the effect
    // ends.
    ASSERT_EQ(FindEffect(EFFECT_NUM), num) << f;
    const float dx = f >= 20 ? 10.0f : 0.0f;
    for (int i = 0; i < 3; ++i) {
      float p[2];
      ASSERT_TRUE(sprites->GetPositionVec(p, num->GetEntry(i)->sprite));
      EXPECT_FLOAT_EQ(p[0], first[i][0] + dx) << f;
      // Sprite rows grow upwards, so adding 1.5 a frame makes the number rise; on frame 59 it is
      // 88.5 above its start.
      EXPECT_FLOAT_EQ(p[1], first[i][1] + 1.5f * float(f)) << f;
      float a = 0.0f;
      sprites->GetAlpha(&a, num->GetEntry(i)->sprite);
      // Opaque up to frame 30, then fading by a thirtieth a frame: 0.5 on frame 45 and 1/30 on
      // frame 59.
      EXPECT_FLOAT_EQ(a, f <= 30 ? 1.0f : 1.0f - float(f - 30) / 30.0f) << f;
    }
  }
  Step();
  EXPECT_EQ(FindEffect(EFFECT_NUM), nullptr) << "gone on the 60th frame";
}

TEST_F(ObjectHitTest, TheLevelUpCaptionSoundsOnItsFrame) {
  TestObject* player = players.Spawn(new TestObject(OBJ_PLAYER, "COMM_MC_PLAYER_VESKO"), 100, 100);
  A_Effect_XXUp* caption = new A_Effect_XXUp(EFFECT_LV_UP);
  // A wait of 20 frames, then the id of the object the caption belongs to.
  const XXUpParam p = {20, player->GetId(), 0.0f};
  ASSERT_TRUE(caption->Create(&p));
  effects.Add(caption);
  const NLSPRITEID sprite = caption->GetEntry(0)->sprite;
  float c[4];
  ASSERT_TRUE(sprites->GetColor(c, sprite));
  EXPECT_EQ(ColorToArgb(c), 0xFFDDDDDDu);
  for (int f = 1; f <= 20; ++f) {
    Step();
    EXPECT_EQ(CountSounds("SE_LV_UP"), f == 20 ? 1 : 0) << f;
    float scale[2];
    ASSERT_TRUE(sprites->GetScaleVec(scale, sprite));
    EXPECT_EQ(scale[0], 0.0f) << "unseen while it waits";
  }
  ASSERT_EQ(Sounds("SE_LV_UP")[0].frame, frame);
  int alive = 0;
  // The bound of 100 ends the test even if the caption is never removed.
  while (effects.GetCount() > 0 && alive < 100) {
    Step();
    ++alive;
  }
  // 20 frames of waiting and 60 more make 80.
  EXPECT_EQ(alive, 60) << "removed on its 80th frame";
  EXPECT_EQ(CountSounds("SE_LV_UP"), 1);
}

TEST_F(ObjectHitTest, FlashesWaitTweenSinkAndEnd) {
  const float pos[2] = {320, 240};
  A_Effect_SavePoint02* ring = new A_Effect_SavePoint02();
  ASSERT_TRUE(ring->Create(pos, -1.0f));
  effects.Add(ring);
  const NLSPRITEID sprite = ring->GetEntry(0)->sprite;
  float priority = 0.0f;
  ASSERT_TRUE(sprites->GetPriority(&priority, sprite));
  EXPECT_FLOAT_EQ(priority, 499.0f);
  effects.Draw(kScroll);
  for (int f = 1; f <= 8; ++f) {
    Step();
    EXPECT_FALSE(sprites->IsVisible(sprite)) << "hidden while it waits, frame " << f;
  }
  Step();
  EXPECT_TRUE(sprites->IsVisible(sprite));
  float scale[2], p[2];
  ASSERT_TRUE(sprites->GetScaleVec(scale, sprite));
  EXPECT_LT(scale[0], 0.8f);
  // The first tween frame has already moved the scale a little below 0.8.
  EXPECT_GT(scale[0], 0.7f);
  ASSERT_TRUE(sprites->GetPositionVec(p, sprite));
  EXPECT_FLOAT_EQ(p[1], 480.0f - 240.0f - 16.0f);
  ASSERT_TRUE(sprites->GetPriority(&priority, sprite));
  // Near 499 EXPECT_FLOAT_EQ forgives about 0.00012, so a drift of 0.001 is still told apart from
  // none.
  EXPECT_FLOAT_EQ(priority, 499.001f) << "the ring rises by its drift";
  int more = 0;
  while (effects.GetCount() > 0 && more < 100) {
    Step();
    ++more;
  }
  // The loop should count 19 frames, since 8 + 1 + 19 = 28.
  EXPECT_EQ(8 + 1 + more, 28) << "a wait of 8 and 20 tween frames: removed on the 28th frame";

  // The guard ring's picture is in no bank: its creation fails and the effect ends at its first frame.
  A_Effect_Guard* guard = new A_Effect_Guard();
  EXPECT_FALSE(guard->Create(pos, 0.55f, 0.0f));
  effects.Add(guard);
  Step();
  EXPECT_EQ(effects.GetCount(), 0u);

  // THANKS 48 pixels above the point, on its second picture.
  A_Effect_Thanks* thanks = new A_Effect_Thanks();
  const ThanksParam tp = {400, 300, 0.0f, 1};
  ASSERT_TRUE(thanks->Create(&tp));
  effects.Add(thanks);
  Step();
  int32_t picture = -1;
  ASSERT_TRUE(sprites->GetFrame(&picture, thanks->GetEntry(0)->sprite));
  EXPECT_EQ(picture, 1);
  ASSERT_TRUE(sprites->GetPositionVec(p, thanks->GetEntry(0)->sprite));
  EXPECT_FLOAT_EQ(p[0], 400.0f);
  // The caption starts at 300 - 48 = 252 and one step has raised it by 1 to 251, which is sprite
  // row 480 - 251 - 16 = 213.
  EXPECT_FLOAT_EQ(p[1], 480.0f - (300.0f - 48.0f - 1.0f) - 16.0f);
}

// With two sprite slots most effects of a burst cannot get their sprites: each still ends, and nothing is
// left behind.
TEST_F(ObjectHitTest, ABurstOnAFullSpriteTableLeavesNothingBehind) {
  TestObject* frog = enemies.Spawn(new TestObject(0, nullptr), 300, 200);
  NdxgLSpriteCtrl small(2);
  ASSERT_TRUE(small.Initialize(DirectXPac->GetGraphics(), DirectXPac->GetTextureCtrl()));
  // Only the world sprites are swapped; the order must match the slots that the service getters
  // read.
  const void* services[kGameServiceCount] = {&small, GetScreenSpriteCtrl(), GetTextureCtrl(), GetSoundMemory(),
                                             GetAniCtrl(), GetRandom()};
  const void* saved[kGameServiceCount] = {sprites, GetScreenSpriteCtrl(), GetTextureCtrl(), GetSoundMemory(),
                                          GetAniCtrl(), GetRandom()};
  SetGameServices(services);
  const int32_t smallStart = small.GetTakenCount();
  const float hitPos[2] = {300, 190};
  for (int i = 0; i < 12; ++i) {
    // Every third hit does 0 damage; the others grow from -8 at i = 1 to -78 at i = 11, so the
    // numbers have one or two digits.
    const HitResult result = {i % 3 == 0 ? 0 : -(1 + 7 * i), 0};
    frog->ApplyHit(&effects, nullptr, i % 2 ? OBJ_SWORD : OBJ_COMPANION_SHOT, 0, kScroll, hitPos, &result);
    effects.Draw(kScroll);
    effects.FrameMove();
    small.UpdateGroupAnimations(kGroup);
    small.FrameMove();
  }
  for (int f = 0; f < 200 && effects.GetCount() > 0; ++f) {
    effects.FrameMove();
    effects.Draw(kScroll);
    small.UpdateGroupAnimations(kGroup);
    small.FrameMove();
  }
  EXPECT_EQ(effects.GetCount(), 0u);
  EXPECT_EQ(small.GetTakenCount(), smallStart);
  // The small table is a local, so the real one must be back before the test returns. No ASSERT
  // stands between the swap and this line, so a failed check cannot skip it.
  SetGameServices(saved);
  enemies.ReleaseAll();
  EXPECT_EQ(CountVoices(), startVoices);
  EXPECT_EQ(sprites->GetTakenCount(), startSprites);
}

TEST_F(ObjectHitTest, ControllersReleaseTheirObjectsOnce) {
  EXPECT_EQ(players.GetFirstKind(), OBJ_KIND_NONE);
  EXPECT_TRUE(players.AllFinished());
  TestObject* player = players.Spawn(new TestObject(OBJ_PLAYER, "COMM_MC_PLAYER_VESKO"), 100, 100);
  players.Spawn(new TestObject(OBJ_COMPANION, "COMM_MC_PC_OPT_KIRRA"), 120, 100);
  TestObject* frog = enemies.Spawn(new TestObject(0, "COMM_MC_ENEMY_FROG_GREEN"), 300, 100);
  EXPECT_EQ(players.GetFirstKind(), OBJ_PLAYER);
  EXPECT_EQ(enemies.GetFirstKind(), 0);
  // One registry counts the objects of both controllers.
  EXPECT_EQ(ObjectRegistry::Count(), 3u);
  EXPECT_FALSE(enemies.AllFinished());
  frog->hp = 0;
  EXPECT_TRUE(enemies.AllFinished());
  EXPECT_GT(sprites->GetTakenCount(), startSprites);
  EXPECT_GT(CountVoices(), startVoices);

  // A voice slot asked for after its voices are gone plays nothing.
  player->ReleaseSeSlots();
  player->PlaySe(0, 1.0f);
  // Only slot 0 was ever created, so slot 7 must be turned away by its range.
  player->PlaySe(7, 1.0f);
  EXPECT_EQ(CountSounds(nullptr), 0);

  // Starts at -1 so that a position that was never written can be told from a real one.
  float pos[2] = {-1, -1};
  ObjectRegistry::GetPos(pos, player->GetId());
  EXPECT_EQ(pos[0], 100.0f);
  const uint32_t id = player->GetId();
  // Erasing drops the registry's entry but does not free the object, so the test deletes it
  // itself.
  ObjectRegistry::Erase(id);
  // Only the first listed id is looked up; the companion behind it does not take its place.
  EXPECT_EQ(players.GetFirstKind(), OBJ_KIND_NONE) << "the first object is gone";
  // The companion is still alive with 800 hit points.
  EXPECT_FALSE(players.AllFinished());
  delete player;
  pos[0] = -1;
  ObjectRegistry::GetPos(pos, id);
  EXPECT_EQ(pos[0], -1.0f);

  // The first round has to cope with the erased player, whose object is already deleted; the
  // second finds nothing left and must not release anything twice.
  for (int i = 0; i < 2; ++i) {
    players.ReleaseAll();
    enemies.ReleaseAll();
  }
  EXPECT_EQ(ObjectRegistry::Count(), 0u);
  EXPECT_TRUE(players.GetIds().empty());
  EXPECT_EQ(sprites->GetTakenCount(), startSprites);
  EXPECT_EQ(CountVoices(), startVoices);
}

}  // namespace
