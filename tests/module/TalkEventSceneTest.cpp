// The talk event on the scene bench, and the three picture-bank scenes of the ending group with a bank that
// is missing or cut short.
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameDataTestUtil.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SC_Ending.h"
#include "SceneBench.h"
#include "SceneChecks.h"

namespace {

const int kFadeIn = 40;

class TalkEventSceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  TalkEventSceneTest() { render = false; }
  // Takes every free slot of a sprite controller, in a group no scene releases.
  template <class Id, class Ctrl>
  static void FillUp(Ctrl* sprites) {
    NdxgS2Type sprite;
    sprite.Reset(99);
    while (sprites->GetTakenCount() < sprites->GetCapacity()) {
      Id id;
      ASSERT_GE(static_cast<int32_t>(*sprites->CreateSprite(&id, sprite, nullptr)), 0);
    }
  }
};

TEST_F(TalkEventSceneTest, AFreshEnterGoesBackToTheStageSelectAndCancelDoesNothing) {
  ASSERT_TRUE(Start(SCENE_TALKEVENT));
  UseBenchKeys();
  for (int i = 0; i < kFadeIn; ++i) ASSERT_TRUE(Frame());
  SetKey(0, true, false, false);  // held from before: no push
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame());
  HoldKey(0, false);
  PushKey(1);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(soundLog.empty());

  PushKey(0);
  const int pushFrame = frame;
  RunUntilRequest(5);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].id, SCENE_STAGESELECT_BACK);
  EXPECT_EQ(requests[0].frame, pushFrame + 1);
  ASSERT_EQ(CountSounds("SE_ENTER"), 1);
  EXPECT_EQ(Sounds("SE_ENTER")[0].frame, pushFrame);
}

TEST_F(TalkEventSceneTest, TheScreenShowsThePicture) {
  ASSERT_TRUE(Start(SCENE_TALKEVENT));
  for (int i = 0; i < kFadeIn; ++i) ASSERT_TRUE(Frame());
  const Shot shot = TakeShot(game);
  ASSERT_EQ(shot.width, 640);
  for (const auto& p : {std::make_pair(30, 30), std::make_pair(320, 240), std::make_pair(600, 440)})
    EXPECT_TRUE(SameColor(shot.At(p.first, p.second), TexturePixel("TEV_BACK", 0, p.first, p.second)))
        << p.first << "," << p.second;
}

// A bank without all of a scene's images ends the run, and whatever was loaded before the gap is gone.
TEST_F(TalkEventSceneTest, AMissingBankEndsTheRunWithNothingLeftRegistered) {
  struct Case {
    SceneEnum scene;
    const char* file;
    int32_t keptEntries;
    const AssetNameEntry* table;
    int32_t rows;
  };
  const Case cases[] = {
      {SCENE_TALKEVENT, "evs.nbn", 0, kTalkEventTable, 1},
      {SCENE_ENDING, "ed.nbn", 1, kEndingTable, 2},
      {SCENE_GALLERY, "gal.nbn", 4, kGalleryTable, 5},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (c.keptEntries > 0) WriteBankPrefix(folder.Dir(), c.file, c.keptEntries);
    ASSERT_TRUE(Start(c.scene));
    GameDataDir = folder.Dir();
    EXPECT_FALSE(Frame()) << c.file;
    for (int32_t i = 0; i < c.rows; ++i)
      EXPECT_EQ(DirectXPac->GetTextureCtrl()->FindByName(c.table[i].name), nullptr) << c.table[i].name;
    EXPECT_EQ(CountGroupSprites(c.scene), 0) << c.file;
    game.Release();
  }
}

// Without room for their sprites the talk event and the gallery cannot start; the ending starts with an
// empty roll, which finishes as soon as it would scroll.
TEST_F(TalkEventSceneTest, ScenesWithoutRoomForTheirSprites) {
  ASSERT_TRUE(Start(SCENE_TALKEVENT));
  FillUp<NLSPRITEID>(DirectXPac->GetLSpriteCtrl());
  EXPECT_FALSE(Frame());
  EXPECT_EQ(DirectXPac->GetTextureCtrl()->FindByName("TEV_BACK"), nullptr);

  ASSERT_TRUE(Start(SCENE_GALLERY));
  FillUp<NTLSPRITEID>(DirectXPac->GetTLSpriteCtrl());
  EXPECT_FALSE(Frame());
  EXPECT_EQ(DirectXPac->GetTextureCtrl()->FindByName("GAL_BACK"), nullptr);
  EXPECT_EQ(CountGroupSprites(SCENE_GALLERY), 0);

  ASSERT_TRUE(Start(SCENE_ENDING));
  FillUp<NTLSPRITEID>(DirectXPac->GetTLSpriteCtrl());
  UseBenchKeys();
  for (int i = 0; i < kFadeIn; ++i) ASSERT_TRUE(Frame());
  const SC_Ending* ending = dynamic_cast<SC_Ending*>(WPGM006::GetCurrentScene());
  ASSERT_NE(ending, nullptr);
  EXPECT_TRUE(ending->GetRoll()->GetLines().empty());
  PushKey(0);
  for (int i = 0; i < 1 + 60 + 2; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(ending->GetRoll()->GetState(), A_StaffRollCtrl::FINISHED);
  PushKey(0);
  RunUntilRequest(5);
  EXPECT_EQ(LastRequest(), SCENE_TITLE);
}

}  // namespace
