// The manual pages on the scene bench: the zoom of each page, turning pages, leaving, and keys pushed
// while a page zooms.
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SC_Tutorial.h"
#include "SceneBench.h"
#include "Util/NActSeqCtrl.h"

namespace {

enum { KEY_ENTER = 0, KEY_CANCEL = 1 };

class TutorialSceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  TutorialSceneTest() { render = false; }
  static SC_Tutorial* Tutorial() { return dynamic_cast<SC_Tutorial*>(WPGM006::GetCurrentScene()); }

  void StartTutorial() {
    ASSERT_TRUE(Start(SCENE_TUTORIAL));
    UseBenchKeys();
    ASSERT_TRUE(Frame());
    ASSERT_NE(Tutorial(), nullptr);
  }

  // Frames until the current page has settled.
  void Settle() {
    for (int i = 0; i < 80 && Tutorial()->mc_state != SC_Tutorial::STATE_WAITING; ++i) ASSERT_TRUE(Frame());
    ASSERT_EQ(Tutorial()->mc_state, SC_Tutorial::STATE_WAITING);
  }

  static bool Zooming() { return Tutorial() && Tutorial()->mc_sequence->GetState(Tutorial()->mc_player) == 0; }

  struct PageLook {
    float scaleX, scaleY, alpha;
    bool visible;
  };
  static PageLook Page(int i) {
    NdxgLSpriteCtrl* sprites = DirectXPac->GetLSpriteCtrl();
    PageLook look = {0, 0, 0, false};
    if (!Tutorial()) return look;
    sprites->GetScale(&look.scaleX, &look.scaleY, Tutorial()->mc_page[i]);
    sprites->GetAlpha(&look.alpha, Tutorial()->mc_page[i]);
    look.visible = sprites->IsVisible(Tutorial()->mc_page[i]);
    return look;
  }
};

TEST_F(TutorialSceneTest, PagesZoomInOneAfterTheOther) {
  StartTutorial();
  EXPECT_EQ(CountSounds("BGM_MANUAL"), 1);
  EXPECT_GT(Page(0).scaleX, 4.0f);
  EXPECT_FLOAT_EQ(Page(0).alpha, 1.0f) << "the first page is opaque from the start";
  Settle();
  for (int i = 1; i < SC_Tutorial::kPageCount; ++i) {
    PushKey(KEY_ENTER);
    // The zoom starts in the frame that sees enter; the player reports its end after 30 + 10 + 13 frames,
    // less the two steps that begin on the update ending the one before.
    int updates = 0;
    do {
      ASSERT_TRUE(Frame());
      ++updates;
    } while (Zooming() && updates < 100);
    EXPECT_EQ(updates, 51) << i;
    EXPECT_EQ(Tutorial()->mc_pageIndex, i);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Tutorial()->mc_state, SC_Tutorial::STATE_WAITING);
    const PageLook page = Page(i);
    EXPECT_FLOAT_EQ(page.scaleX, 1.0f) << i;
    EXPECT_FLOAT_EQ(page.scaleY, 1.0f) << i;
    EXPECT_FLOAT_EQ(page.alpha, 1.0f) << i;
    EXPECT_TRUE(page.visible) << i;
    EXPECT_FALSE(Page(i - 1).visible) << "the page below is hidden once this one settled: " << i;
  }
  EXPECT_EQ(CountSounds("SE_ENTER"), SC_Tutorial::kPageCount - 1);
  EXPECT_TRUE(requests.empty());

  // Enter on the last page leaves for the title, with no further zoom.
  PushKey(KEY_ENTER);
  const int enterFrame = frame;
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Tutorial()->mc_pageIndex, SC_Tutorial::kPageCount);
  EXPECT_FLOAT_EQ(Page(SC_Tutorial::kPageCount - 1).scaleX, 1.0f) << "nothing zooms past the last page";
  EXPECT_EQ(RunUntilRequest(2), 1);
  EXPECT_EQ(LastRequest(), SCENE_TITLE);
  EXPECT_EQ(CountSounds("SE_ENTER"), SC_Tutorial::kPageCount);
  EXPECT_EQ(Sounds("SE_ENTER").back().frame, enterFrame);
  ASSERT_EQ(CountSounds("BGM_MANUAL"), 2);
  EXPECT_EQ(Sounds("BGM_MANUAL")[1].kind, GameSoundRequest::MUSIC_FADE);
}

TEST_F(TutorialSceneTest, ASecondPageFadesInAndKeysWaitForTheZoom) {
  StartTutorial();
  Settle();
  PushKey(KEY_ENTER);
  ASSERT_TRUE(Frame());
  EXPECT_GT(Page(1).scaleX, 4.0f);
  EXPECT_LT(Page(1).alpha, 0.2f);
  EXPECT_TRUE(Page(0).visible) << "the page below stays until the zoom ends";
  // Enter and cancel during the zoom do nothing.
  for (int key : {KEY_ENTER, KEY_CANCEL}) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame());
    PushKey(key);
    ASSERT_TRUE(Frame());
  }
  EXPECT_EQ(Tutorial()->mc_pageIndex, 1);
  EXPECT_EQ(CountSounds("SE_ENTER"), 1);
  EXPECT_EQ(CountSounds("SE_CANCEL"), 0);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame());
  EXPECT_FLOAT_EQ(Page(1).alpha, 1.0f) << "faded in within the first 30 frames";
  Settle();
  // Cancel on any page leaves.
  PushKey(KEY_CANCEL);
  ASSERT_EQ(RunUntilRequest(3), 2);
  EXPECT_EQ(LastRequest(), SCENE_TITLE);
  EXPECT_EQ(CountSounds("SE_CANCEL"), 1);
  EXPECT_EQ(Tutorial()->mc_pageIndex, 1);
}

}  // namespace
