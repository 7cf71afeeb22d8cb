// The ending on the scene bench: the picture waits for enter, then the music, the dimmer and the staff
// roll run at rest speed or faster with enter held, and only the enter after the roll leaves for the title.
#include <algorithm>

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SC_Ending.h"
#include "SceneBench.h"
#include "SceneChecks.h"

namespace {

const int kFadeIn = 40;  // frames until the first scene has faded in and takes keys
const float kLastStart = 3104.0f;
const float kLastRest = 255.0f;

class EndingSceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  EndingSceneTest() { render = false; }
  void StartEnding() {
    ASSERT_TRUE(Start(SCENE_ENDING));
    UseBenchKeys();
    for (int i = 0; i < kFadeIn; ++i) ASSERT_TRUE(Frame());
    ASSERT_NE(Roll(), nullptr);
    ASSERT_EQ(Roll()->GetLines().size(), 10u);
  }
  static const A_StaffRollCtrl* Roll() {
    const SC_Ending* ending = dynamic_cast<SC_Ending*>(WPGM006::GetCurrentScene());
    return ending ? ending->GetRoll() : nullptr;
  }
  static float Y(NTLSPRITEID id) {
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(DirectXPac->GetTLSpriteCtrl()->GetPosition(&x, &y, id));
    return y;
  }
  static float LastY() { return Y(Roll()->GetLines().back()); }
  static float DimmerAlpha() {
    float alpha = -1.0f;
    EXPECT_TRUE(DirectXPac->GetTLSpriteCtrl()->GetAlpha(&alpha, Roll()->GetDimmer()));
    return alpha;
  }
  // Runs frames and expects the roll still in state at the end of each.
  void RunIn(int frames, int32_t state) {
    for (int i = 0; i < frames; ++i) {
      ASSERT_TRUE(Frame());
      ASSERT_EQ(Roll()->GetState(), state) << i;
    }
  }
};

TEST_F(EndingSceneTest, TheRollRunsAtRestSpeedAndOnlyTheEnterAfterItLeaves) {
  StartEnding();
  // Nothing moves and nothing plays before enter.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(soundLog.empty());
  EXPECT_EQ(Roll()->GetState(), A_StaffRollCtrl::IDLE);
  EXPECT_EQ(Y(Roll()->GetLines().front()), 608.0f);
  EXPECT_EQ(LastY(), kLastStart);
  EXPECT_EQ(DimmerAlpha(), 0.0f);

  PushKey(0);
  const int enterFrame = frame;
  ASSERT_TRUE(Frame());
  ASSERT_EQ(CountSounds("BGM_STAFF_ROLL"), 1);
  EXPECT_EQ(Sounds("BGM_STAFF_ROLL")[0].kind, GameSoundRequest::MUSIC);
  EXPECT_EQ(Sounds("BGM_STAFF_ROLL")[0].frame, enterFrame);
  EXPECT_EQ(CountSounds("SE_ENTER"), 1);
  EXPECT_EQ(Roll()->GetState(), A_StaffRollCtrl::DIMMING);

  RunIn(59, A_StaffRollCtrl::DIMMING);
  EXPECT_GT(DimmerAlpha(), 0.7f);
  EXPECT_LT(DimmerAlpha(), 0.8f);
  RunIn(1, A_StaffRollCtrl::SCROLLING);
  EXPECT_FLOAT_EQ(DimmerAlpha(), 0.8f);
  EXPECT_EQ(LastY(), kLastStart) << "the blocks start moving in the frame after the dimming";

  // 3104 - 2849 = 255 is not yet below the resting place; the next frame's 254 is, and is set back.
  RunIn(2849, A_StaffRollCtrl::SCROLLING);
  EXPECT_EQ(LastY(), kLastRest);
  RunIn(1, A_StaffRollCtrl::STOPPING);
  EXPECT_EQ(LastY(), kLastRest);
  // Earlier blocks have moved as far, or wait above the screen once they got there.
  const float starts[9] = {608, 928, 1184, 1440, 1696, 1952, 2208, 2464, 3040};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Y(Roll()->GetLines()[i]), std::max(-256.0f, starts[i] - 2850.0f)) << i;
  RunIn(1, A_StaffRollCtrl::FINISHED);

  for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty()) << "the roll waits for enter";
  EXPECT_EQ(LastY(), kLastRest);
  PushKey(0);
  const int leaveFrame = frame;
  RunUntilRequest(5);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].frame, leaveFrame);
  EXPECT_EQ(requests[0].id, SCENE_TITLE);
  EXPECT_EQ(CountSounds("SE_ENTER"), 2);
  ASSERT_EQ(CountSounds("BGM_STAFF_ROLL"), 2);
  EXPECT_EQ(Sounds("BGM_STAFF_ROLL")[1].kind, GameSoundRequest::MUSIC_FADE);
}

TEST_F(EndingSceneTest, EnterHeldSpeedsTheRollUpAndAsksForNothing) {
  StartEnding();
  HoldKey(0, true);
  ASSERT_TRUE(Frame());
  ASSERT_EQ(Roll()->GetState(), A_StaffRollCtrl::DIMMING);
  RunIn(19, A_StaffRollCtrl::DIMMING);
  RunIn(1, A_StaffRollCtrl::SCROLLING);
  EXPECT_FLOAT_EQ(DimmerAlpha(), 0.8f);
  // Four pixels a frame: 3104 - 4 x 712 = 256 still scrolls, 713 frames settle.
  RunIn(300, A_StaffRollCtrl::SCROLLING);
  SetKey(0, true, true, true);  // a fresh push during the roll only keeps it fast
  RunIn(412, A_StaffRollCtrl::SCROLLING);
  EXPECT_EQ(LastY(), 256.0f);
  RunIn(1, A_StaffRollCtrl::STOPPING);
  EXPECT_EQ(LastY(), kLastRest);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Frame());
  EXPECT_TRUE(requests.empty()) << "held enter is no push";
  EXPECT_EQ(CountSounds("SE_ENTER"), 1);
  HoldKey(0, false);
  ASSERT_TRUE(Frame());
  PushKey(0);
  RunUntilRequest(5);
  EXPECT_EQ(LastRequest(), SCENE_TITLE);
}

// A roll whose images are missing has no blocks: it finishes as soon as it would scroll.
TEST_F(EndingSceneTest, ARollWithoutImagesFinishesAtOnce) {
  StartEnding();
  A_StaffRollCtrl roll;
  EXPECT_FALSE(roll.Create(SCENE_ENDING, "NO_SUCH_IMAGE", 100.0f));
  EXPECT_TRUE(roll.GetLines().empty());
  EXPECT_LT(static_cast<int32_t>(roll.GetDimmer()), 0);
  roll.Update(KeyStateTable);
  EXPECT_EQ(roll.GetState(), A_StaffRollCtrl::IDLE) << "not started";
  roll.Start();
  for (int i = 0; i < 60; ++i) roll.Update(KeyStateTable);
  EXPECT_EQ(roll.GetState(), A_StaffRollCtrl::SCROLLING);
  roll.Update(KeyStateTable);
  EXPECT_EQ(roll.GetState(), A_StaffRollCtrl::STOPPING);
  roll.Update(KeyStateTable);
  EXPECT_EQ(roll.GetState(), A_StaffRollCtrl::FINISHED);
}

TEST_F(EndingSceneTest, TheScreenShowsTheEndingPicture) {
  StartEnding();
  const Shot shot = TakeShot(game);
  ASSERT_EQ(shot.width, 640);
  // The picture's texture lies on the screen pixel for pixel; the roll waits below it, undimmed.
  for (const auto& p : {std::make_pair(30, 30), std::make_pair(320, 240), std::make_pair(600, 440)})
    EXPECT_TRUE(SameColor(shot.At(p.first, p.second), TexturePixel("E_BACK0", 0, p.first, p.second)))
        << p.first << "," << p.second << ": " << std::hex << shot.At(p.first, p.second);
}

}  // namespace
