// The ability banner and the special-skill cut-in on a real device with the sample banks, played call by
// call as the main game scene plays them (Play, then Update), read back from their sprites and the sound log.
#include <iterator>

#include "A_EffectASQ_GetSkillCtrl.h"
#include "A_EffectASQ_UseSkillCtrl.h"
#include "AssetTables.h"
#include "NQV_DirectXPac.h"
#include "WidgetBench.h"

namespace {

class SkillSequenceTest : public WidgetBench {
 protected:
  void SetUp() override {
    WidgetBench::SetUp();
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"));
    ASSERT_TRUE(LoadGameDataBank(kGroup, "evg.nbn", kEventImageTable, int32_t(std::size(kEventImageTable)), "evg"));
  }

  // One scene frame of a sequence: Play, then Update.
  template <class Ctrl>
  bool Call(Ctrl& ctrl) {
    const bool running = ctrl.Play();
    ctrl.Update();
    Step();
    return running;
  }

  bool MakeBanner(A_EffectASQ_GetSkillCtrl& banner) {
    return banner.Create(kGroup, "GM_EV_SKILL_MIRETH_00", "GM_EV_SKILL_MIRETH_01", "GM_EV_SKILL_MIRETH_02", 400.0f);
  }
};

TEST_F(SkillSequenceTest, BannerRunsInAndOutAndClearsItsRequest) {
  A_EffectASQ_GetSkillCtrl banner;
  ASSERT_TRUE(MakeBanner(banner));
  const int32_t f = banner.mc_partF->sprite, m = banner.mc_partM->sprite, p = banner.mc_partP->sprite;
  // Nothing asked: nothing moves.
  EXPECT_FALSE(Call(banner));
  EXPECT_EQ(X(p), -640.0f);
  EXPECT_EQ(ScaleX(m), 0.0f);

  banner.StartIn();
  for (int call = 1; call <= 21; ++call) {
    EXPECT_FALSE(Call(banner)) << call;
    EXPECT_EQ(banner.mc_request, call < 21 ? 1 : 0) << call;
    if (call == 13) {
      EXPECT_EQ(X(p), 96.0f) << "P slides in first";
      EXPECT_LT(X(f), 512.0f) << "F four frames later";
    }
  }
  EXPECT_EQ(X(f), 512.0f);
  EXPECT_EQ(Y(f), 480.0f);
  EXPECT_EQ(Alpha(f), 1.0f);
  EXPECT_EQ(ScaleX(m), 1.0f);
  EXPECT_EQ(ScaleY(m), 1.0f);
  EXPECT_EQ(banner.mc_partM->mode, A_EffectASQPartsBaseIO::MODE_SHOWN);
  // Shown until the scene lets it go.
  for (int call = 0; call < 5; ++call) EXPECT_FALSE(Call(banner));
  EXPECT_EQ(X(f), 512.0f);

  banner.StartOut();
  for (int call = 1; call <= 15; ++call) {
    Call(banner);
    EXPECT_EQ(banner.mc_request, call < 15 ? 2 : 0) << call;
  }
  EXPECT_EQ(Alpha(f), 0.0f);
  EXPECT_EQ(Alpha(p), 0.0f);
  EXPECT_EQ(X(p), 96.0f);
  EXPECT_EQ(ScaleX(m), 2.0f);
  EXPECT_EQ(ScaleY(m), 0.0f);
}

TEST_F(SkillSequenceTest, BannerOutWithoutInStartsFromItsOwnKeys) {
  A_EffectASQ_GetSkillCtrl banner;
  ASSERT_TRUE(MakeBanner(banner));
  banner.StartOut();
  Call(banner);
  Call(banner);
  EXPECT_EQ(X(banner.mc_partF->sprite), 512.0f);
  EXPECT_GT(Alpha(banner.mc_partF->sprite), 0.9f);
  EXPECT_GT(ScaleY(banner.mc_partM->sprite), 0.7f) << "one step of folding from full size";

  // A missing picture fails the whole banner and leaves nothing behind.
  const int32_t before = LiveSprites() - 3;
  EXPECT_FALSE(banner.Create(kGroup, "GM_EV_SKILL_MIRETH_00", "NO_SUCH_IMAGE", "GM_EV_SKILL_MIRETH_02", 400.0f));
  EXPECT_EQ(LiveSprites(), before);
  EXPECT_EQ(banner.mc_partF, nullptr);
  banner.StartIn();
  EXPECT_FALSE(Call(banner));
}

TEST_F(SkillSequenceTest, CutInRunsItsLengthWithItsSounds) {
  A_EffectASQ_UseSkillCtrl cutIn;
  ASSERT_TRUE(cutIn.Create(kGroup, "COMM_EFF_USE_SKILL_SET", 300.0f));
  float color[4];
  Sprites()->GetColor(color, cutIn.mc_layerC[4].mc_sprite);
  EXPECT_FLOAT_EQ(color[0], 0.2f);
  EXPECT_FLOAT_EQ(color[2], 1.0f);
  EXPECT_EQ(X(cutIn.mc_layerA[0].mc_sprite), -1024.0f);

  const int32_t start = frame;
  cutIn.Prepare(0);
  EXPECT_EQ(CountSounds("SE_SU1_FLAME"), 1);
  EXPECT_EQ(CountSounds("SE_SU2"), 1);
  EXPECT_EQ(FrameOf(cutIn.mc_bgSprite), 0);
  EXPECT_EQ(FrameOf(cutIn.mc_layerC[0].mc_sprite), 1);
  int32_t calls = 0;
  float backdrop[64] = {};
  while (Call(cutIn) && calls < 100) {
    Sprites()->GetAlpha(&backdrop[calls], cutIn.mc_bgSprite);
    ++calls;
    if (calls == 20) {
      // The head of layer A in the middle, its trail still on the way in from the left.
      EXPECT_EQ(X(cutIn.mc_layerA[0].mc_sprite), 320.0f);
      EXPECT_LT(X(cutIn.mc_layerA[4].mc_sprite), 320.0f);
      EXPECT_TRUE(Visible(cutIn.mc_layerC[2].mc_sprite));
    }
  }
  EXPECT_EQ(calls, 62);
  // Special 0 has no layer B.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(cutIn.mc_layerB[k].mc_phase, -1) << k;
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(Visible(cutIn.mc_layerA[k].mc_sprite)) << k;
  // The third sound on the 14th call.
  const std::vector<GameSoundRequest> sshr = Sounds("SE_SU3_SSHR");
  ASSERT_EQ(sshr.size(), 1u);
  EXPECT_EQ(sshr[0].frame, start + 13);
  // The backdrop flashes up over 15 calls, holds 24 and fades over 15.
  EXPECT_NEAR(backdrop[0], 1 / 15.0f, 1e-6f);
  EXPECT_EQ(backdrop[14], 1.0f);
  EXPECT_EQ(backdrop[38], 1.0f);
  EXPECT_NEAR(backdrop[39], 1 - 1 / 15.0f, 1e-6f);
  EXPECT_EQ(backdrop[53], 0.0f);
  EXPECT_EQ(Alpha(cutIn.mc_bgSprite), 0.0f);
}

TEST_F(SkillSequenceTest, CutInStoppedMidwayHidesAndRearms) {
  A_EffectASQ_UseSkillCtrl cutIn;
  ASSERT_TRUE(cutIn.Create(kGroup, "COMM_EFF_USE_SKILL_SET", 300.0f));
  cutIn.Prepare(1);
  for (int call = 0; call < 20; ++call) ASSERT_TRUE(Call(cutIn));
  EXPECT_TRUE(Visible(cutIn.mc_layerB[0].mc_sprite));
  cutIn.Stop();
  EXPECT_FALSE(Visible(cutIn.mc_layerB[0].mc_sprite));
  EXPECT_EQ(Alpha(cutIn.mc_bgSprite), 0.0f);
  EXPECT_EQ(cutIn.mc_fadeState, A_EffectASQ_UseSkillCtrl::FADE_OFF);
  // The stopped parts report their end once.
  EXPECT_TRUE(Call(cutIn));
  EXPECT_FALSE(Call(cutIn));

  // Special 3 after special 1: layer B keeps the phase special 1 left it in and stays out of play.
  cutIn.Prepare(3);
  int32_t calls = 0;
  while (Call(cutIn) && calls < 100) ++calls;
  EXPECT_EQ(calls, 62);
  EXPECT_EQ(cutIn.mc_layerB[0].mc_phase, 2);
  EXPECT_EQ(CountSounds("SE_SU3_SSHR"), 1 + 1);
}

// A cut-in whose Create failed is inert: firing a special shows nothing, plays nothing and does not wait.
TEST_F(SkillSequenceTest, CutInWithoutCreateDoesNothing) {
  A_EffectASQ_UseSkillCtrl cutIn;
  const int32_t before = LiveSprites();
  cutIn.Prepare(2);
  EXPECT_FALSE(Call(cutIn));
  cutIn.Stop();
  EXPECT_EQ(CountSounds("SE_SU1_FLAME"), 0);
  EXPECT_EQ(LiveSprites(), before);
}

}  // namespace
