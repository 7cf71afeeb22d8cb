// The menu kit's widgets on a real device with the sample banks, stepped frame by frame: their sprites'
// scale, alpha, frame, position and visibility, the answers of the yes/no window with the sounds it asked
// for, and one picture of an open window.
#include <cmath>

#include "A_DemoWordCtrl.h"
#include "A_Menu_CursorCtrl.h"
#include "A_Menu_FrameCtrl.h"
#include "A_Window_HelpFriendNum.h"
#include "A_Window_YesNoMenu.h"
#include "Base/NEasing.h"
#include "GraphicsBench.h"
#include "WidgetBench.h"

namespace {

using MenuKitTest = WidgetBench;

const float kOrigin[2] = {128, 64};
const float kCentre[2] = {320, 240};

TEST_F(MenuKitTest, FrameOpensAndClosesInEightSteps) {
  for (int style = 0; style < 3; ++style) {
    SCOPED_TRACE(style);
    A_Menu_FrameCtrl frame;
    ASSERT_TRUE(frame.Create(kGroup, kCentre, kOrigin, "SS_PAUSE_WINDOW", 256, 128, 10.0f, style));
    const int32_t id = frame.mc_sprite;
    EXPECT_FALSE(Visible(id));
    EXPECT_EQ(ScaleX(id), style == 0 ? 0.0f : 1.0f);
    EXPECT_EQ(ScaleY(id), style == 1 ? 0.0f : 1.0f);
    EXPECT_EQ(Alpha(id), style == 2 ? 0.0f : 1.0f);
    // The stretched axis (or the alpha of a fading frame) against the step's expected value.
    auto moving = [&]() { return style == 0 ? ScaleX(id) : style == 1 ? ScaleY(id) : Alpha(id); };
    auto still = [&]() { return style == 0 ? ScaleY(id) : ScaleX(id); };

    frame.Open();
    for (int i = 1; i <= 8; ++i) {
      frame.Update();
      const float t = i * 0.125f;
      const float expected = i == 8 ? 1.0f : style == 2 ? t : Interpolate(0, 1, t, 1);
      EXPECT_FLOAT_EQ(moving(), expected) << i;
      EXPECT_EQ(still(), 1.0f) << i;
      EXPECT_TRUE(Visible(id)) << i;
      EXPECT_EQ(frame.mc_state, i == 8 ? 3 : 1) << i;
    }
    frame.Update();
    EXPECT_EQ(frame.mc_state, 3);
    EXPECT_EQ(frame.mc_shown, 1);

    frame.Close();
    for (int i = 1; i <= 8; ++i) {
      frame.Update();
      const float t = i * 0.125f;
      const float expected = i == 8 ? 0.0f : style == 2 ? 1 - t : Interpolate(1, 0, t, 5);
      EXPECT_FLOAT_EQ(moving(), expected) << i;
      EXPECT_EQ(still(), 1.0f) << i;
      EXPECT_EQ(Visible(id), i < 8) << i;
      EXPECT_EQ(frame.mc_state, i == 8 ? 3 : 2) << i;
    }
    EXPECT_EQ(frame.mc_shown, 0);
    frame.Release();
    EXPECT_EQ(frame.mc_sprite, -1);
  }
}

TEST_F(MenuKitTest, CursorStretchesInAndBlinks) {
  A_Menu_CursorCtrl cursor;
  const float centre[2] = {320, 252};
  ASSERT_TRUE(cursor.Create(kGroup, "SS_CURSOR", 0xFF000000u, 5.0f, centre, 100, 32));
  const int32_t left = cursor.mc_leftSprite, right = cursor.mc_rightSprite;
  EXPECT_EQ(X(left), 270.0f);
  EXPECT_EQ(X(right), 370.0f);
  bool flip = false;
  Sprites()->GetFlipX(&flip, right);
  EXPECT_TRUE(flip);
  cursor.SetRow(1);
  EXPECT_EQ(Y(left), 284.0f);
  EXPECT_EQ(Y(right), 284.0f);
  EXPECT_EQ(X(left), 270.0f);

  cursor.Open(true, false);
  EXPECT_TRUE(Visible(left));
  EXPECT_FALSE(Visible(right));
  for (int i = 1; i <= 4; ++i) {
    cursor.Update();
    EXPECT_FLOAT_EQ(ScaleY(left), i == 4 ? 1.0f : Interpolate(0, 1, i * 0.25f, 1)) << i;
    EXPECT_EQ(cursor.mc_state, i == 4 ? 3 : 1) << i;
  }
  cursor.mc_state = A_Menu_CursorCtrl::STATE_BLINKING;
  const float blink[8] = {Interpolate(1, 0, 0.25f, 5), Interpolate(1, 0, 0.5f, 5), Interpolate(1, 0, 0.75f, 5), 0,
                          Interpolate(0, 1, 0.25f, 1), Interpolate(0, 1, 0.5f, 1), Interpolate(0, 1, 0.75f, 1), 1};
  for (int i = 0; i < 8; ++i) {
    cursor.Update();
    EXPECT_FLOAT_EQ(ScaleY(left), blink[i]) << i;
    EXPECT_EQ(cursor.mc_blinkShown, i < 3 || i == 7 ? 1 : 0) << i;
  }
}

WindowSpriteNameSet PauseNames(int32_t row) {
  WindowSpriteNameSet names;
  names.group = SCENE_STAGESELECT;
  names.layoutRow = row;
  names.depth = -500.0f;
  names.windowImage = "SS_PAUSE_WINDOW";
  names.cursorImage = "SS_CURSOR";
  names.helpFriendsImage = "SS_PAUSE_HELP_FRIENDS_WIN";
  names.specialPageImage[0] = "SS_PAUSE_SP_MIRETH_WIN";
  names.abilityPageImage[0] = "SS_PAUSE_ABILITY_HOVERING";
  names.abilityPageImage[1] = "SS_PAUSE_ABILITY_DASH";
  names.abilityPageImage[2] = "SS_PAUSE_ABILITY_SEJUMP";
  return names;
}

class YesNoTest : public WidgetBench {
 protected:
  // Runs the window until its cursor is fully shown, with every key pressed on every frame: nothing may
  // answer or sound before. Returns the calls it took.
  int OpenFully() {
    for (int call = 1; call <= 60; ++call) {
      for (int key : {0, 1, 2, 3, 16}) Press(key);
      EXPECT_EQ(menu.UpdateSelect(Keys(), nullptr), -1) << call;
      Step();
      if (menu.mc_state == A_Window_YesNoMenu::STATE_INPUT) {
        EXPECT_EQ(menu.mc_cursor->mc_state, A_Menu_CursorCtrl::STATE_SHOWN);
        EXPECT_TRUE(soundLog.empty());
        return call;
      }
    }
    ADD_FAILURE() << "the window never took input";
    return 0;
  }
  // Calls without keys until the window answers; the answer, with the calls taken in calls.
  int32_t Await(int* calls) {
    for (*calls = 1; *calls <= 60; ++*calls) {
      const int32_t answer = menu.UpdateSelect(Keys(), nullptr);
      Step();
      if (answer != -1) return answer;
    }
    return -1;
  }

  A_Window_YesNoMenu menu;
};

// Layout rows: frame position and cursor centre of row 0 and its row pitch.
struct LayoutCase {
  int32_t row;
  float frameX, frameY, cursorX, cursorY, pitch;
};
const LayoutCase kLayouts[4] = {
    {0, 320, 240, 320, 252, 32}, {1, 320, 304, 320, 308, 30}, {2, 320, 304, 320, 308, 30}, {3, 320, 240, 320, 280, 30}};

TEST_F(YesNoTest, YesOnEveryLayoutRow) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.row);
    soundLog.clear();
    ASSERT_TRUE(menu.Setup(PauseNames(c.row)));
    const int32_t frameSprite = menu.mc_frame->mc_sprite;
    EXPECT_EQ(X(frameSprite), c.frameX);
    EXPECT_EQ(Y(frameSprite), c.frameY);
    EXPECT_EQ(X(menu.mc_cursor->mc_leftSprite), c.cursorX - 50);
    EXPECT_EQ(Y(menu.mc_cursor->mc_leftSprite), c.cursorY);
    menu.Open(3, true, nullptr);
    EXPECT_EQ(Y(menu.mc_cursor->mc_rightSprite), c.cursorY + c.pitch);
    // Frame and box open in 8 steps each; the cursor then needs two stretch steps a call.
    EXPECT_GE(OpenFully(), 10);

    Press(2);  // up moves the cursor to the first row
    EXPECT_EQ(menu.UpdateSelect(Keys(), nullptr), -1);
    Step();
    EXPECT_EQ(menu.mc_cursorRow, 0);
    EXPECT_EQ(Y(menu.mc_cursor->mc_leftSprite), c.cursorY);
    Press(0);
    const int enterFrame = frame;
    EXPECT_EQ(menu.UpdateSelect(Keys(), nullptr), -1);
    Step();
    int calls = 0;
    EXPECT_EQ(Await(&calls), 0);
    if (c.row == 2) {
      EXPECT_GT(calls, 2) << "row 2 closes the window before it answers";
      EXPECT_FALSE(Visible(frameSprite));
      EXPECT_EQ(ScaleY(menu.mc_cursor->mc_leftSprite), 0.0f);
    } else {
      EXPECT_EQ(calls, 2) << "the answer comes on the second call after the key";
      EXPECT_TRUE(Visible(frameSprite));
      EXPECT_EQ(menu.mc_cursor->mc_state, A_Menu_CursorCtrl::STATE_BLINKING);
    }
    ASSERT_EQ(CountSounds("SE_SELECT"), 1);
    ASSERT_EQ(CountSounds("SE_ENTER"), 1);
    EXPECT_EQ(Sounds("SE_ENTER")[0].frame, enterFrame);
    EXPECT_EQ(CountSounds("SE_CANCEL"), 0);
    // The answer stays while the owner keeps asking.
    EXPECT_EQ(menu.UpdateSelect(Keys(), nullptr), 0);
  }
}

TEST_F(YesNoTest, NoCancelAndPauseAnswerOne) {
  struct Case {
    int key;
    bool secondRow;
    const char* sound;
  };
  for (const Case& c : {Case{0, true, "SE_ENTER"}, Case{1, false, "SE_CANCEL"}, Case{16, false, "SE_CANCEL"}}) {
    SCOPED_TRACE(c.key);
    soundLog.clear();
    ASSERT_TRUE(menu.Setup(PauseNames(0)));
    menu.Open(0, c.secondRow, nullptr);
    OpenFully();
    Press(c.key);
    EXPECT_EQ(menu.UpdateSelect(Keys(), nullptr), -1);
    Step();
    int calls = 0;
    EXPECT_EQ(Await(&calls), 1);
    EXPECT_FALSE(Visible(menu.mc_frame->mc_sprite)) << "a no closes the window";
    EXPECT_EQ(menu.mc_cursor->mc_state, A_Menu_CursorCtrl::STATE_HIDDEN);
    EXPECT_EQ(CountSounds(c.sound), 1);
    EXPECT_EQ(soundLog.size(), 1u);
  }
}

TEST_F(YesNoTest, DownTwiceComesBackToTheFirstRow) {
  ASSERT_TRUE(menu.Setup(PauseNames(1)));
  menu.Open(0, false, nullptr);
  OpenFully();
  for (int expected : {1, 0}) {
    Press(3);
    EXPECT_EQ(menu.UpdateSelect(Keys(), nullptr), -1);
    Step();
    EXPECT_EQ(menu.mc_cursorRow, expected);
    EXPECT_EQ(Y(menu.mc_cursor->mc_leftSprite), 308.0f + 30 * expected);
  }
  EXPECT_EQ(CountSounds("SE_SELECT"), 2);
}

TEST_F(YesNoTest, OnlyOwnedPagesOpen) {
  ASSERT_TRUE(menu.Setup(PauseNames(2)));
  PlayerProgress progress;
  progress.ownedSpecial[0] = 1;
  progress.ability[1] = 1;
  menu.Open(0, false, &progress);
  OpenFully();
  EXPECT_TRUE(Visible(menu.mc_specialPage[0]->mc_sprite));
  EXPECT_EQ(ScaleY(menu.mc_specialPage[0]->mc_sprite), 1.0f);
  EXPECT_EQ(X(menu.mc_specialPage[0]->mc_sprite), 172.0f);
  EXPECT_EQ(Y(menu.mc_abilityPage[1]->mc_sprite), 152.0f);
  EXPECT_TRUE(Visible(menu.mc_abilityPage[1]->mc_sprite));
  for (int k : {0, 2}) EXPECT_FALSE(Visible(menu.mc_abilityPage[k]->mc_sprite)) << k;
  EXPECT_EQ(menu.mc_specialPage[1], nullptr);
  Press(1);
  menu.UpdateSelect(Keys(), nullptr);
  int calls = 0;
  EXPECT_EQ(Await(&calls), 1);
  EXPECT_FALSE(Visible(menu.mc_specialPage[0]->mc_sprite));
  EXPECT_FALSE(Visible(menu.mc_abilityPage[1]->mc_sprite));
}

TEST_F(MenuKitTest, HelpFriendCountShowsTwoPlacesAtMost) {
  struct Case {
    int32_t n;
    int32_t first, second;  // digit shown, -1 hidden
    float firstX, secondX;
  };
  const Case cases[] = {
      {7, -1, 7, 0, 379}, {12, 1, 2, 372, 385}, {0, -1, 0, 0, 379}, {150, 9, 9, 372, 385}, {-3, -1, 0, 0, 379}};
  A_Window_HelpFriendNum box;
  ASSERT_TRUE(box.Create(kGroup, "SS_PAUSE_HELP_FRIENDS_WIN", 0.0f));
  EXPECT_FALSE(Visible(box.mc_digit[0]));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    box.SetNumber(c.n);
    const int32_t shown[2] = {c.first, c.second};
    const float x[2] = {c.firstX, c.secondX};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Visible(box.mc_digit[i]), shown[i] >= 0) << i;
      if (shown[i] < 0) continue;
      EXPECT_EQ(FrameOf(box.mc_digit[i]), shown[i]) << i;
      EXPECT_EQ(X(box.mc_digit[i]), x[i]) << i;
      EXPECT_EQ(Y(box.mc_digit[i]), 84.0f) << i;
    }
    EXPECT_EQ(box.mc_state, A_Window_HelpFriendNum::STATE_OPEN);
  }
  // The digits stretch with the box, which reports its motion until the step after it stands open.
  int calls = 0;
  while (box.Update()) ASSERT_LT(++calls, 20);
  EXPECT_EQ(calls, 9);
  EXPECT_EQ(ScaleY(box.mc_digit[1]), 1.0f);
  EXPECT_FLOAT_EQ(ScaleX(box.mc_digit[1]), 0.8f);
}

TEST_F(MenuKitTest, MissingImagesAndRowsLeaveNothingBehind) {
  const int32_t before = LiveSprites();
  const WindowSpriteNameSet good = PauseNames(1);
  std::vector<WindowSpriteNameSet> bad(6, good);
  bad[0].layoutRow = 4;  // the record's default
  bad[1].layoutRow = -1;
  bad[2].windowImage = "NO_SUCH_IMAGE";
  bad[3].cursorImage = "NO_SUCH_IMAGE";
  bad[4].helpFriendsImage = "NO_SUCH_IMAGE";
  bad[5].abilityPageImage[2] = "NO_SUCH_IMAGE";
  A_Window_YesNoMenu menu;
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_FALSE(menu.Setup(bad[i])) << i;
    EXPECT_EQ(LiveSprites(), before) << i;
    EXPECT_EQ(menu.mc_frame, nullptr) << i;
    EXPECT_EQ(menu.mc_cursor, nullptr) << i;
    EXPECT_EQ(menu.UpdateSelect(Keys(), nullptr), -1) << i;
  }
  // A good set-up after a failed one builds the whole window; a failed rebuild takes it all down.
  ASSERT_TRUE(menu.Setup(good));
  EXPECT_EQ(LiveSprites(), before + 1 + 2 + 1 + 2 + 1 + 3);
  EXPECT_FALSE(menu.Setup(bad[5]));
  EXPECT_EQ(LiveSprites(), before);

  A_Menu_FrameCtrl frame;
  EXPECT_FALSE(frame.Create(kGroup, kCentre, kOrigin, "NO_SUCH_IMAGE", 256, 128, 0.0f, 1));
  A_Menu_CursorCtrl cursor;
  EXPECT_FALSE(cursor.Create(kGroup, "NO_SUCH_IMAGE", 0xFF000000u, 0.0f, kCentre, 100, 30));
  A_Window_HelpFriendNum box;
  EXPECT_FALSE(box.Create(kGroup, "NO_SUCH_IMAGE", 0.0f));
  A_DemoWordCtrl caption;
  EXPECT_FALSE(caption.Create(kGroup, "NO_SUCH_IMAGE"));
  for (int i = 0; i < 200; ++i) caption.FrameMove();
  EXPECT_EQ(LiveSprites(), before);
}

TEST_F(MenuKitTest, CaptionFlipsAfter161CallsInCyclesOf191) {
  A_DemoWordCtrl caption;
  // The sample stage banks come later; any 256 x 32 picture stands in for the caption's own.
  ASSERT_TRUE(caption.Create(kGroup, "SS_MENU_TITLE"));
  const int32_t id = caption.mc_sprite;
  EXPECT_EQ(X(id), 320.0f);
  EXPECT_EQ(Y(id), 82.0f);
  EXPECT_FLOAT_EQ(Alpha(id), 128 / 255.0f);
  float priority = 0;
  Sprites()->GetPriority(&priority, id);
  EXPECT_EQ(priority, -1000.0f);
  for (int call = 1; call <= 161; ++call) {
    caption.FrameMove();
    ASSERT_EQ(ScaleY(id), 1.0f) << call;
  }
  EXPECT_EQ(caption.mc_state, A_DemoWordCtrl::STATE_FLIP);
  // Counter n of the flip (call 161 + n): y scale cos(24 n degrees).
  const std::pair<int, float> flip[] = {{1, std::cos(24 * 3.14159265f / 180)}, {4, -0.1045f}, {7, -0.978f},
                                        {8, -0.978f}, {15, 1.0f}, {29, std::cos(696 * 3.14159265f / 180)}};
  int counter = 0;
  for (const auto& [n, expected] : flip) {
    while (counter < n) {
      caption.FrameMove();
      ++counter;
    }
    EXPECT_NEAR(ScaleY(id), expected, 0.001f) << n;
  }
  caption.FrameMove();  // call 191 ends the cycle
  EXPECT_EQ(ScaleY(id), 1.0f);
  EXPECT_EQ(caption.mc_state, A_DemoWordCtrl::STATE_STILL);
  for (int call = 192; call <= 352; ++call) caption.FrameMove();
  EXPECT_EQ(ScaleY(id), 1.0f);
  caption.FrameMove();
  EXPECT_LT(ScaleY(id), 0.95f) << "the second flip starts on call 353";
}

// The open pause window drawn over magenta: the frame covers its layout rectangle and the black cursor
// markers stand either side of the first row.
TEST_F(YesNoTest, OpenWindowPicture) {
  ASSERT_TRUE(menu.Setup(PauseNames(0)));
  menu.mc_helpFriends->Release();  // only the window and its cursor in the picture
  menu.Open(0, false, nullptr);
  OpenFully();
  GraphicsBench pixels;
  ASSERT_TRUE(Snapshot(kMagenta, pixels));
  // Frame: 256 x 128 with its origin (128, 64) at (320, 240).
  for (const auto& [x, y] : {std::pair{194, 178}, {445, 178}, {194, 301}, {445, 301}, {320, 200}})
    EXPECT_FALSE(Near(pixels.Pixel(x, y), kMagenta, 8)) << x << "," << y;
  for (const auto& [x, y] : {std::pair{189, 240}, {450, 240}, {320, 173}, {320, 306}})
    EXPECT_TRUE(Near(pixels.Pixel(x, y), kMagenta, 8)) << x << "," << y;
  // Cursor: 16 x 32 markers centred at (270, 252) and (370, 252), pointing inwards.
  RECT black;
  ASSERT_TRUE(pixels.FindColor(&black, kBlack));
  EXPECT_NEAR(black.left, 262, 1);
  EXPECT_NEAR(black.right, 377, 1);
  EXPECT_NEAR(black.top, 236, 1);
  EXPECT_NEAR(black.bottom, 267, 1);
  EXPECT_TRUE(Near(pixels.Pixel(270, 252), kBlack, 8));
  EXPECT_TRUE(Near(pixels.Pixel(370, 252), kBlack, 8));
  EXPECT_FALSE(Near(pixels.Pixel(320, 252), kBlack, 8));
}

}  // namespace
