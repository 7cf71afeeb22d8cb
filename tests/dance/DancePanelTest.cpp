// The dance panel on a real device with the stage banks, stepped frame by frame with key tables: opening,
// entering and stepping back, the judge's timing and result, its sounds, and the same run without the
// slots' image.
#include <iterator>
#include <vector>

#include "A_DancePartsCtrl.h"
#include "AssetTables.h"
#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_SceneServices.h"
#include "WidgetBench.h"

namespace {
enum { CANCEL = 1, UP = 2, DOWN = 3, LEFT = 4, RIGHT = 5 };
const int32_t kExpected[6] = {8, 9, 10, 11, 8, 9};
const int kKeyOf[12] = {0, 0, 0, 0, 0, 0, 0, 0, UP, RIGHT, DOWN, LEFT};
// Frames from Open until the panel takes input, and from the last mark until the result can be read.
const int kOpeningFrames = 25;
const int kJudgeFrames = 238;

class DancePanelTest : public WidgetBench {
 protected:
  void SetUp() override {
    WidgetBench::SetUp();
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"));
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm1.nbn", kStageTable1, int32_t(std::size(kStageTable1)), "gm1"));
    SetCurrentResourceGroup(kGroup);
  }

  // One frame with the keys pushed.
  void Frame(A_DancePartsCtrl& panel, std::vector<int> keys = {}) {
    for (int key : keys) Press(key);
    panel.FrameMove(Keys());
    Step();
  }
  void OpenToInput(A_DancePartsCtrl& panel) {
    panel.Open();
    for (int k = 0; k < kOpeningFrames; ++k) Frame(panel);
    ASSERT_EQ(panel.state, A_DancePartsCtrl::STATE_INPUT);
  }
  // Frames until the result can be read, at most limit.
  int RunToResult(A_DancePartsCtrl& panel, int limit = 400) {
    int frames = 0;
    while (panel.GetResult() == 0 && frames < limit) {
      Frame(panel);
      ++frames;
    }
    return frames;
  }
  // Requests of the panel's voice in slot since Start; on one frame when given.
  int Voice(const A_DancePartsCtrl& panel, int32_t slot, int onFrame = -1) const {
    int n = 0;
    const NMEMSNDID voice = panel.GetSeVoice(slot);
    for (const GameSoundRequest& r : soundLog)
      n += r.kind == GameSoundRequest::VOICE && r.voice == voice && voice >= 0 && (onFrame < 0 || r.frame == onFrame);
    return n;
  }
  // Enters the six expected marks (or one wrong) and judges them; the frames the judge took.
  int DanceAndJudge(A_DancePartsCtrl& panel, int wrongAt) {
    OpenToInput(panel);
    for (int i = 0; i < 6; ++i) Frame(panel, {i == wrongAt ? (kExpected[i] == 8 ? DOWN : UP) : kKeyOf[kExpected[i]]});
    EXPECT_EQ(panel.state, A_DancePartsCtrl::STATE_JUDGING);
    return RunToResult(panel);
  }
};

TEST_F(DancePanelTest, OpensUnfoldingThenShowsASlotEverySecondFrame) {
  A_DancePartsCtrl panel;
  ASSERT_TRUE(panel.Create(kGroup, kExpected, 6, 1000.0f));
  ASSERT_EQ(panel.marks.size(), 6u);
  EXPECT_EQ(X(panel.marks[1]->slotSprite), 361.0f);
  EXPECT_EQ(Y(panel.marks[1]->slotSprite), 250.0f);
  EXPECT_FALSE(Visible(panel.panelSprite));
  EXPECT_EQ(panel.GetResult(), 0) << "never run";

  panel.Open();
  EXPECT_TRUE(Visible(panel.panelSprite));
  EXPECT_EQ(ScaleY(panel.panelSprite), 0.0f);
  EXPECT_EQ(Voice(panel, 0), 1);
  for (int k = 1; k <= kOpeningFrames; ++k) {
    Frame(panel);
    if (k == 4) {
      EXPECT_GT(ScaleY(panel.panelSprite), 0.0f);
    }
    if (k == 8) {
      EXPECT_EQ(ScaleY(panel.panelSprite), 1.0f);
    }
    // The pause of 5 frames, then slot frame i shows on the (2 i + 2)th frame after it.
    if (k >= 13) {
      for (int i = 0; i < 6; ++i) EXPECT_EQ(Visible(panel.marks[i]->slotSprite), k - 13 >= 2 * i + 2) << k << " " << i;
    }
    EXPECT_EQ(panel.state, k < kOpeningFrames ? A_DancePartsCtrl::STATE_OPENING : A_DancePartsCtrl::STATE_INPUT);
  }
  // The cursor's square pulses from 0 on the frame input starts.
  EXPECT_TRUE(Visible(panel.marks[0]->highlightSprite));
  EXPECT_EQ(Alpha(panel.marks[0]->highlightSprite), 0.0f);
  Frame(panel);
  EXPECT_NEAR(Alpha(panel.marks[0]->highlightSprite), 0.2079117f, 1e-6f);
  EXPECT_FALSE(Visible(panel.marks[1]->highlightSprite));
}

TEST_F(DancePanelTest, JudgesRightAndWrongOnTheSameFrames) {
  A_DancePartsCtrl panel;
  ASSERT_TRUE(panel.Create(kGroup, kExpected, 6, 1000.0f));
  EXPECT_EQ(DanceAndJudge(panel, -1), kJudgeFrames);
  EXPECT_EQ(panel.GetResult(), A_DancePartsCtrl::RESULT_RIGHT);
  EXPECT_FALSE(Visible(panel.panelSprite));
  for (A_DanceParts* mark : panel.marks) {
    EXPECT_FALSE(Visible(mark->slotSprite));
    EXPECT_FALSE(Visible(mark->iconSprite));
  }
  for (int wrongAt : {0, 5}) {
    EXPECT_EQ(DanceAndJudge(panel, wrongAt), kJudgeFrames) << wrongAt;
    EXPECT_EQ(panel.GetResult(), A_DancePartsCtrl::RESULT_WRONG) << wrongAt;
  }
  // Every run: one entry sound per mark, the last one with the closing sound on its frame.
  EXPECT_EQ(Voice(panel, 1), 18);
  EXPECT_EQ(Voice(panel, 3), 3);
  EXPECT_EQ(Voice(panel, 2), 0);
}

TEST_F(DancePanelTest, JudgeFlashesEachColourThenPopsTheMarks) {
  A_DancePartsCtrl panel;
  ASSERT_TRUE(panel.Create(kGroup, kExpected, 6, 1000.0f));
  OpenToInput(panel);
  for (int i = 0; i < 6; ++i) Frame(panel, {kKeyOf[kExpected[i]]});
  const int entered = frame - 1;
  EXPECT_EQ(Voice(panel, 1, entered), 1);
  EXPECT_EQ(Voice(panel, 3, entered), 1);
  for (A_DanceParts* mark : panel.marks) EXPECT_TRUE(Visible(mark->iconSprite));
  const NTLSPRITEID first = panel.marks[0]->highlightSprite;
  const NTLSPRITEID last = panel.marks[5]->highlightSprite;
  float colour[4];
  for (int k = 1; k < kJudgeFrames; ++k) {
    Frame(panel);
    ASSERT_EQ(panel.GetResult(), 0) << k;
    if (k == 2) {
      // Mark 0 starts with the first colour, opaque, fading by 0.05 a frame; mark 5 waits 30 frames more.
      Sprites()->GetColor(colour, first);
      EXPECT_NEAR(colour[0], 128 / 255.0f, 1e-6f);
      EXPECT_NEAR(colour[2], 1.0f, 1e-6f);
      EXPECT_NEAR(colour[3], 0.95f, 1e-6f);
      EXPECT_FALSE(Visible(last));
    }
    if (k == 32 + 24 * 5) {
      Sprites()->GetColor(colour, last);
      EXPECT_NEAR(colour[1], 128 / 255.0f, 1e-6f) << "the sixth colour";
      EXPECT_TRUE(Visible(last));
    }
    if (k == 172) {
      EXPECT_FALSE(Visible(last));
    }
    if (k == 173) {
      EXPECT_TRUE(Visible(panel.marks[3]->ghostSprite)) << "the pop starts together";
    }
    if (k == 188) {
      EXPECT_FLOAT_EQ(ScaleX(panel.marks[3]->ghostSprite), Interpolate(1, 2, 16 / 30.0f, 1));
    }
    if (k == 204) {
      EXPECT_FALSE(Visible(panel.marks[3]->ghostSprite));
    }
  }
  Frame(panel);
  EXPECT_EQ(panel.GetResult(), A_DancePartsCtrl::RESULT_RIGHT);
}

TEST_F(DancePanelTest, CancelStepsBackOrLeavesFromTheFirstSlot) {
  A_DancePartsCtrl panel;
  ASSERT_TRUE(panel.Create(kGroup, kExpected, 6, 1000.0f));
  OpenToInput(panel);
  Frame(panel, {CANCEL});
  EXPECT_EQ(panel.GetResult(), 0) << "the panel closes on the next frame";
  Frame(panel);
  EXPECT_EQ(panel.GetResult(), A_DancePartsCtrl::RESULT_CANCELLED);
  EXPECT_EQ(Voice(panel, 2), 1);

  // Three marks, a step back over the third, then the rest; keys pushed together: left over right, right
  // over up, up over down.
  OpenToInput(panel);
  Frame(panel, {UP});
  Frame(panel, {DOWN, UP});
  Frame(panel, {LEFT});
  Frame(panel, {CANCEL, LEFT});
  EXPECT_EQ(panel.cursor, 2);
  EXPECT_FALSE(Visible(panel.marks[2]->iconSprite)) << "the stepped-back mark is hidden";
  Frame(panel, {RIGHT, LEFT});
  Frame(panel, {UP, RIGHT});
  Frame(panel, {DOWN});
  Frame(panel, {DOWN});
  std::vector<int32_t> icons;
  for (A_DanceParts* mark : panel.marks) icons.push_back(mark->GetIcon());
  EXPECT_EQ(icons, (std::vector<int32_t>{8, 8, 11, 9, 10, 10}));
  EXPECT_EQ(RunToResult(panel), kJudgeFrames);
  EXPECT_EQ(panel.GetResult(), A_DancePartsCtrl::RESULT_WRONG);
  EXPECT_EQ(Voice(panel, 2), 2);
}

TEST_F(DancePanelTest, WorksWithoutItsSlotImageAndClampsToSixMarks) {
  ASSERT_TRUE(DirectXPac->GetTextureCtrl()->Remove("GM_DANCE_WINDOW_PARTS"));
  A_DancePartsCtrl panel;
  ASSERT_TRUE(panel.Create(kGroup, kExpected, 9, 1000.0f));
  ASSERT_EQ(panel.marks.size(), 6u);
  EXPECT_LT(int32_t(panel.marks[0]->slotSprite), 0);
  EXPECT_EQ(DanceAndJudge(panel, -1), kJudgeFrames);
  EXPECT_EQ(panel.GetResult(), A_DancePartsCtrl::RESULT_RIGHT);
  EXPECT_EQ(DanceAndJudge(panel, 2), kJudgeFrames);
  EXPECT_EQ(panel.GetResult(), A_DancePartsCtrl::RESULT_WRONG);

  ASSERT_TRUE(DirectXPac->GetTextureCtrl()->Remove("GM_DANCE_WINDOW"));
  EXPECT_FALSE(panel.Create(kGroup, kExpected, 6, 1000.0f));
  EXPECT_TRUE(panel.marks.empty());
}
}  // namespace
