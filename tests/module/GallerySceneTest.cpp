// The gallery on the scene bench: the obtained pictures and their new marks, the cursor and its pace,
// the viewer with its zooms and the viewed flag, and leaving for the title.
#include <algorithm>

#include "Base/NBitFlagCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameDataTestUtil.h"
#include "KeyInput.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SC_Gallery.h"
#include "SceneBench.h"
#include "SceneChecks.h"

namespace {

const int kFadeIn = 40;
enum { ENTER = 0, CANCEL = 1, UP = 2, DOWN = 3, LEFT = 4, RIGHT = 5 };

class GallerySceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  GallerySceneTest() { render = false; }
  // Starts the gallery with the given pictures obtained and viewed.
  void StartGallery(std::initializer_list<int> obtained, std::initializer_list<int> viewed = {}) {
    ASSERT_TRUE(Start(SCENE_GALLERY));
    for (int i : obtained) Flags()->Set(i, true);
    for (int i : viewed) Flags()->Set(12 + i, true);
    UseBenchKeys();
    for (int i = 0; i < kFadeIn; ++i) ASSERT_TRUE(Frame());
    ASSERT_NE(Gallery(), nullptr);
    ASSERT_EQ(Gallery()->GetState(), SC_Gallery::BROWSING);
  }
  static NBitFlagCtrl* Flags() { return WPGM006::GetCommParam()->gallery->GetFlags(); }
  static SC_Gallery* Gallery() { return dynamic_cast<SC_Gallery*>(WPGM006::GetCurrentScene()); }
  static NdxgTLSpriteCtrl* Sprites() { return DirectXPac->GetTLSpriteCtrl(); }
  static bool Visible(NTLSPRITEID id) { return Sprites()->IsVisible(id); }
  // Pushes a key and runs the two frames a cursor move takes to settle.
  void Press(int key) {
    PushKey(key);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
  }
  void ExpectViewer(float alpha, float scale) {
    float a = -1.0f, sx = 0.0f, sy = 0.0f;
    ASSERT_TRUE(Sprites()->GetAlpha(&a, Gallery()->GetViewer()));
    ASSERT_TRUE(Sprites()->GetScale(&sx, &sy, Gallery()->GetViewer()));
    EXPECT_FLOAT_EQ(a, alpha);
    EXPECT_FLOAT_EQ(sx, scale);
    EXPECT_FLOAT_EQ(sy, scale);
  }
};

TEST_F(GallerySceneTest, ShowsOnlyObtainedPicturesAndRefusesLockedOnes) {
  StartGallery({2, 5}, {2});
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Visible(Gallery()->GetThumbnail(i)), i == 2 || i == 5) << i;
    EXPECT_EQ(Visible(Gallery()->GetNewMark(i)), i == 5) << "only obtained pictures not viewed yet: " << i;
  }
  EXPECT_FALSE(Visible(Gallery()->GetLargeThumbnail()));
  // The gallery's music is no row of the music table: asked for, and nothing plays.
  ASSERT_EQ(CountSounds("BGM_GALLERY"), 1);
  EXPECT_EQ(Sounds("BGM_GALLERY")[0].kind, GameSoundRequest::MUSIC);

  PushKey(ENTER);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(CountSounds("SE_CANNOT_SELECT"), 1);
  EXPECT_EQ(CountSounds("SE_ENTER"), 0);
  EXPECT_EQ(Gallery()->GetState(), SC_Gallery::BROWSING);

  // The large thumbnail follows the cursor and shows the selected picture when it is obtained.
  Press(RIGHT);
  Press(RIGHT);
  EXPECT_EQ(Gallery()->GetSelected(), 2);
  EXPECT_TRUE(Visible(Gallery()->GetLargeThumbnail()));
  int32_t shown = -1;
  EXPECT_TRUE(Sprites()->GetFrame(&shown, Gallery()->GetLargeThumbnail()));
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(requests.empty());
}

TEST_F(GallerySceneTest, TheCursorWrapsAndEasesToItsCell) {
  StartGallery({});
  const SCGP_CursorCtrl* cursor = Gallery()->GetCursor();
  struct Step {
    int key;
    int column, row;
  };
  const Step steps[] = {{LEFT, 3, 0}, {RIGHT, 0, 0}, {UP, 0, 2}, {DOWN, 0, 0}, {RIGHT, 1, 0}, {RIGHT, 2, 0},
                        {RIGHT, 3, 0}, {RIGHT, 0, 0}, {DOWN, 0, 1}, {DOWN, 0, 2}, {DOWN, 0, 0}};
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(cursor->GetColumn(), s.column) << s.key;
    EXPECT_EQ(cursor->GetRow(), s.row) << s.key;
    EXPECT_EQ(cursor->GetX(), 110.0f + 108.0f * s.column);
    EXPECT_EQ(cursor->GetY(), 60.0f + 90.0f * s.row);
  }
  EXPECT_EQ(CountSounds("SE_SELECT"), static_cast<int>(std::size(steps)));

  // A move shows its start, an eased point between, then the target.
  PushKey(RIGHT);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(cursor->GetX(), 110.0f);
  ASSERT_TRUE(Frame());
  EXPECT_GT(cursor->GetX(), 110.0f);
  EXPECT_LT(cursor->GetX(), 218.0f);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(cursor->GetX(), 218.0f);

  // Left and right in one frame move left only; up and down, up only.
  SetKey(LEFT, true, true, true);
  SetKey(RIGHT, true, true, true);
  SetKey(UP, true, true, true);
  SetKey(DOWN, true, true, true);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(cursor->GetColumn(), 0);
  EXPECT_EQ(cursor->GetRow(), 2);

  // The corners pulse around the cell: the top-left one never lies inside it.
  float x = 0.0f, y = 0.0f;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Sprites()->GetPosition(&x, &y, cursor->GetCorner(0)));
    EXPECT_LE(x, cursor->GetX());
    EXPECT_GE(x, cursor->GetX() - 4.0f);
  }
}

// Through the real keyboard: a held key moves once, then after 16 frames every 3 frames.
TEST_F(GallerySceneTest, AHeldKeyMovesOnTheKeyRepeatRhythm) {
  ASSERT_TRUE(Start(SCENE_GALLERY));
  for (int i = 0; i < kFadeIn; ++i) ASSERT_TRUE(Frame());
  ASSERT_TRUE(SendKey('A' + RIGHT, true));
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame());
  ASSERT_TRUE(SendKey('A' + RIGHT, false));
  const std::vector<GameSoundRequest> moves = Sounds("SE_SELECT");
  ASSERT_GE(moves.size(), 4u);
  EXPECT_EQ(moves[1].frame - moves[0].frame, 16);
  EXPECT_EQ(moves[2].frame - moves[1].frame, 3);
  EXPECT_EQ(moves[3].frame - moves[2].frame, 3);
}

TEST_F(GallerySceneTest, ViewingZoomsInSetsTheViewedFlagAndCancelClosesOnlyTheViewer) {
  StartGallery({5});
  Press(RIGHT);
  Press(DOWN);
  ASSERT_EQ(Gallery()->GetSelected(), 5);
  ASSERT_TRUE(Visible(Gallery()->GetNewMark(5)));

  PushKey(ENTER);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(CountSounds("SE_ENTER"), 1);
  ASSERT_TRUE(Frame());  // the viewer is made
  ASSERT_EQ(Gallery()->GetState(), SC_Gallery::ZOOMING_IN);
  ASSERT_NE(DirectXPac->GetTextureCtrl()->FindByName("GAL_VIEWER_IMAGE"), nullptr);
  ExpectViewer(0.0f, 2.0f);
  float lastScale = 2.0f;
  for (int i = 1; i < 15; ++i) {
    ASSERT_TRUE(Frame());
    float a = 0.0f, scale = 0.0f, sy = 0.0f;
    Sprites()->GetAlpha(&a, Gallery()->GetViewer());
    Sprites()->GetScale(&scale, &sy, Gallery()->GetViewer());
    EXPECT_FLOAT_EQ(a, i / 15.0f);
    EXPECT_LT(scale, lastScale);
    EXPECT_GT(scale, 1.0f);
    lastScale = scale;
    EXPECT_FALSE(Flags()->Get(12 + 5)) << i;
  }
  ASSERT_TRUE(Frame());
  ExpectViewer(1.0f, 1.0f);
  EXPECT_EQ(Gallery()->GetState(), SC_Gallery::VIEWING);
  EXPECT_TRUE(Flags()->Get(12 + 5));
  EXPECT_FALSE(Visible(Gallery()->GetNewMark(5)));

  // The viewer holds picture 5 of its bank (the sample pictures share a tint with their thumbnails) and
  // shows it over everything.
  for (int32_t i = 0; i < 12; ++i)
    EXPECT_EQ(TexturePixel("GAL_VIEWER_IMAGE", 0, 4, 4) == TexturePixel("GAL_THUMBNAIL_SET", i, 4, 4), i == 5) << i;
  const Shot shot = TakeShot(game);
  ASSERT_EQ(shot.width, 640);
  for (const auto& p : {std::make_pair(30, 30), std::make_pair(320, 240), std::make_pair(600, 440)})
    EXPECT_TRUE(SameColor(shot.At(p.first, p.second), TexturePixel("GAL_VIEWER_IMAGE", 0, p.first, p.second)))
        << p.first << "," << p.second;

  PushKey(CANCEL);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(CountSounds("SE_CANCEL"), 1);
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(Frame());
  ExpectViewer(0.0f, 2.0f);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Gallery()->GetState(), SC_Gallery::BROWSING);
  EXPECT_LT(static_cast<int32_t>(Gallery()->GetViewer()), 0);
  EXPECT_EQ(DirectXPac->GetTextureCtrl()->FindByName("GAL_VIEWER_IMAGE"), nullptr);
  EXPECT_TRUE(requests.empty()) << "cancel while viewing leaves the gallery open";

  // Entered again in the same run, the viewed picture has no new mark.
  ASSERT_TRUE(Gallery()->Init(0));
  EXPECT_TRUE(Visible(Gallery()->GetThumbnail(5)));
  EXPECT_FALSE(Visible(Gallery()->GetNewMark(5)));

  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Frame());
  PushKey(CANCEL);
  const int leaveFrame = frame;
  RunUntilRequest(5);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].id, SCENE_TITLE);
  EXPECT_EQ(requests[0].frame, leaveFrame + 1);
  ASSERT_EQ(CountSounds("BGM_GALLERY"), 3);
  EXPECT_EQ(Sounds("BGM_GALLERY")[2].kind, GameSoundRequest::MUSIC_FADE);
}

// Without its picture the viewer shows nothing, yet the zooms run and the picture counts as viewed.
TEST_F(GallerySceneTest, AMissingViewerPictureStillSetsTheViewedFlag) {
  StartGallery({0});
  TempFolder empty;
  GameDataDir = empty.Dir();
  PushKey(ENTER);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(Gallery()->GetState(), SC_Gallery::ZOOMING_IN);
  EXPECT_LT(static_cast<int32_t>(Gallery()->GetViewer()), 0);
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(Gallery()->GetState(), SC_Gallery::VIEWING);
  EXPECT_TRUE(Flags()->Get(12));
  EXPECT_FALSE(Visible(Gallery()->GetNewMark(0)));
  PushKey(ENTER);
  for (int i = 0; i < 17; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(Gallery()->GetState(), SC_Gallery::BROWSING);
}

// The mark hops once every 45 frames: 7 frames in the air by its arithmetic, from the 38th update on.
TEST_F(GallerySceneTest, TheNewMarkHopsSevenFramesInEachCycle) {
  ASSERT_TRUE(Start(SCENE_GALLERY));
  Flags()->Set(3, true);
  ASSERT_TRUE(Frame());  // made and updated once
  const float baseY = 60.0f + 4.0f;
  std::vector<int> airborne;
  for (int update = 1; update <= 90; ++update) {
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(Sprites()->GetPosition(&x, &y, Gallery()->GetNewMark(3)));
    EXPECT_EQ(x, 110.0f + 108.0f * 3 + 80.0f);
    EXPECT_LE(y, baseY);
    EXPECT_GT(y, baseY - 6.0f);
    if (y < baseY) airborne.push_back(update);
    ASSERT_TRUE(Frame());
  }
  const std::vector<int> expected = {38, 39, 40, 41, 42, 43, 44, 83, 84, 85, 86, 87, 88, 89};
  EXPECT_EQ(airborne, expected);
}

TEST_F(GallerySceneTest, TheScreenShowsTheBackdropAndTheObtainedThumbnails) {
  StartGallery({0});
  const Shot shot = TakeShot(game);
  ASSERT_EQ(shot.width, 640);
  EXPECT_TRUE(SameColor(shot.At(20, 300), TexturePixel("GAL_BACK", 0, 20, 300)));
  EXPECT_TRUE(SameColor(shot.At(600, 20), TexturePixel("GAL_BACK", 0, 600, 20)));
  // Thumbnail 0 in its cell, thumbnail 1 not obtained: the backdrop shows through.
  EXPECT_TRUE(SameColor(shot.At(110 + 40, 60 + 40), TexturePixel("GAL_ITEM_SET", 0, 40, 40)));
  EXPECT_TRUE(SameColor(shot.At(218 + 40, 60 + 40), TexturePixel("GAL_BACK", 0, 218 + 40, 60 + 40)));
  EXPECT_TRUE(SameColor(shot.At(50 + 80, 350 + 60), TexturePixel("GAL_THUMBNAIL_SET", 0, 80, 60)));
}

}  // namespace
