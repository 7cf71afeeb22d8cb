// The stage's words and a boss's speech bubble on a real device with the sample banks, played call by call
// as the scene plays them (Play, then Update) and read back frame by frame: every copy's sprite shows its
// keys as its steps tween them, on the curves each channel is given, from its own delay on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "A_EffectASQ_Words.h"
#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "NQV_DirectXPac.h"
#include "WidgetBench.h"

namespace {

const int kLin = 0, kOut = 1, kIn = 5;

struct WordKey {
  float x, y, sx, sy, a, r, g, b;
};
// The colour channels always tween linearly.
struct WordStep {
  int from, to, wait, tween;
  int cx, cy, csx, csy;
};
// The curves by their shapes, not through the easing function the words use: linear, a quarter sine wave
// rising fast (ease-out) and one rising slowly (ease-in).
float Ease(float from, float to, float t, int curve) {
  const double quarter = 1.5707963 * t;
  const double u = curve == kOut ? std::sin(quarter) : curve == kIn ? 1.0 - std::cos(quarter) : t;
  return float(from + (to - from) * u);
}

WordKey Mix(const WordKey& p, const WordKey& q, float t, const WordStep& s) {
  return {Ease(p.x, q.x, t, s.cx),   Ease(p.y, q.y, t, s.cy),   Ease(p.sx, q.sx, t, s.csx), Ease(p.sy, q.sy, t, s.csy),
          Ease(p.a, q.a, t, kLin),   Ease(p.r, q.r, t, kLin),   Ease(p.g, q.g, t, kLin),   Ease(p.b, q.b, t, kLin)};
}

// The pose shown on frame n (from 1) of a part whose first step waits its delay: the first step's from key
// until its wait is over; then each step's tween, ending on its to key. A step without a wait shows its
// first tween value on the frame its predecessor ended; one with a wait first holds the predecessor's to key.
WordKey PoseAt(const std::vector<WordKey>& keys, const std::vector<WordStep>& steps, int n) {
  WordKey pose = keys[size_t(steps[0].from)];
  int end = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const WordStep& s = steps[i];
    const int first = i == 0 ? s.wait + 1 : end + s.wait;
    if (n < first) break;
    const int k = n - first + 1;
    pose = k >= s.tween ? keys[size_t(s.to)]
                        : Mix(keys[size_t(s.from)], keys[size_t(s.to)], float(k) / float(s.tween), s);
    end = first + s.tween - 1;
  }
  return pose;
}

int RunFrames(const std::vector<WordStep>& steps) {
  int frames = 0;
  for (const WordStep& s : steps) frames += s.wait + s.tween;
  return frames - int(steps.size() - 1);
}

// What a part's Apply writes onto its sprite.
enum Shows { POSITION = 1, SCALE = 2, COLOUR = 4, ALPHA = 8 };

struct PartCheck {
  std::string what;
  NTLSPRITEID sprite;
  std::vector<WordKey> keys;
  std::vector<WordStep> steps;
  int shows;
  float brightness;
  float at[2];  // added to the keys' position (the speech bubble's anchor)
};

template <class Word>
class Exposed : public Word {
 public:
  NTLSPRITEID Sprite(size_t part) const { return this->mc_parts.at(part)->sprite; }
};

class WordSequenceTest : public WidgetBench {
 protected:
  void SetUp() override {
    WidgetBench::SetUp();
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"));
    const AssetTable boss = GetBossImageTable(0);
    ASSERT_TRUE(LoadGameDataBank(kGroup, "stgboss.nbn", boss.rows, boss.count, "boss"));
  }
  // Plays the word frame by frame and compares every part with its table while the part runs.
  static void Check(A_EffectASQCtrlBasePS* word, const std::vector<PartCheck>& parts) {
    NdxgTLSpriteCtrl* sprites = DirectXPac->GetTLSpriteCtrl();
    int longest = 0;
    for (const PartCheck& p : parts) longest = std::max(longest, RunFrames(p.steps));
    for (int n = 1; n <= longest; ++n) {
      ASSERT_TRUE(word->Play()) << n;
      word->Update();
      for (const PartCheck& p : parts) {
        if (n > RunFrames(p.steps)) continue;
        SCOPED_TRACE(p.what + " frame " + std::to_string(n));
        const WordKey k = PoseAt(p.keys, p.steps, n);
        float pos[2], scale[2], colour[4];
        ASSERT_TRUE(sprites->GetPositionVec(pos, p.sprite));
        ASSERT_TRUE(sprites->GetScaleVec(scale, p.sprite));
        ASSERT_TRUE(sprites->GetColor(colour, p.sprite));
        EXPECT_TRUE(sprites->IsVisible(p.sprite));
        if (p.shows & POSITION) {
          EXPECT_NEAR(pos[0], k.x + p.at[0], 0.01f);
          EXPECT_NEAR(pos[1], k.y + p.at[1], 0.01f);
        }
        if (p.shows & SCALE) {
          EXPECT_NEAR(scale[0], k.sx, 1e-4f);
          EXPECT_NEAR(scale[1], k.sy, 1e-4f);
        }
        if (p.shows & COLOUR) {
          EXPECT_NEAR(colour[0], k.r / 255.0f, 1.01f / 255.0f);
          EXPECT_NEAR(colour[1], k.g / 255.0f, 1.01f / 255.0f);
          EXPECT_NEAR(colour[2], k.b / 255.0f, 1.01f / 255.0f);
        }
        if (p.shows & (COLOUR | ALPHA)) { EXPECT_NEAR(colour[3], k.a / 255.0f * p.brightness, 1.01f / 255.0f); }
      }
    }
  }
};

TEST_F(WordSequenceTest, ReadyStreaksInGrowsDriftsAndLeaves) {
  std::unique_ptr<Exposed<A_EffectASQ_ReadyCtrl>> word(new Exposed<A_EffectASQ_ReadyCtrl>());
  ASSERT_TRUE(word->Create(kGroup, 0.0f));
  const std::vector<WordKey> keys = {{-512, 240, 2.0f, 0.1f, 0, 0, 0, 0},
                                     {1152, 240, 2.0f, 0.1f, 0, 0, 0, 0},
                                     {330, 240, 1.0f, 1.0f, 0, 0, 0, 0},
                                     {310, 240, 1.0f, 1.0f, 0, 0, 0, 0}};
  std::vector<PartCheck> parts;
  for (int i = 0; i < 3; ++i) {
    const std::vector<WordStep> steps = {{0, 1, 2 * i, 8, kIn, kIn, kLin, kLin},
                                         {1, 2, 0, 8, kIn, kIn, kIn, kIn},
                                         {2, 3, 0, 60, kLin, kLin, kLin, kLin},
                                         {3, 1, 0, 6, kIn, kIn, kIn, kIn}};
    parts.push_back({"READY " + std::to_string(i), word->Sprite(size_t(i)), keys, steps, POSITION | SCALE, 1.0f, {}});
    // A blue-white word, each trailing copy fainter.
    const float k = 1.0f - 0.4f * float(i);
    float colour[4];
    ASSERT_TRUE(DirectXPac->GetTLSpriteCtrl()->GetColor(colour, word->Sprite(size_t(i))));
    EXPECT_NEAR(colour[0], 0.7f * k, 1e-5f) << i;
    EXPECT_NEAR(colour[2], 1.0f, 1e-5f) << i;
    EXPECT_NEAR(colour[3], 0.7f * k, 1e-5f) << i;
  }
  Check(word.get(), parts);
}

TEST_F(WordSequenceTest, TimeUpDropsBurstsAndBouncesIntoItsPose) {
  std::unique_ptr<Exposed<A_EffectASQ_TimeUpCtrl>> word(new Exposed<A_EffectASQ_TimeUpCtrl>());
  ASSERT_TRUE(word->Create(kGroup, 0.0f));
  const std::vector<WordKey> keys = {{320, -128, 0.01f, 1.0f, 0, 0, 0, 0}, {320, 272, 0.01f, 1.0f, 0, 0, 0, 0},
                                     {320, 272, 2.0f, 0.01f, 0, 0, 0, 0},  {320, 240, 0.5f, 1.5f, 0, 0, 0, 0},
                                     {320, 272, 1.2f, 0.8f, 0, 0, 0, 0},   {320, 264, 0.9f, 1.1f, 0, 0, 0, 0},
                                     {320, 272, 1.0f, 1.0f, 0, 0, 0, 0}};
  std::vector<PartCheck> parts;
  for (int i = 0; i < 3; ++i) {
    const std::vector<WordStep> steps = {{0, 1, 2 * i, 8, kIn, kIn, kLin, kLin},  {1, 2, 0, 8, kLin, kLin, kOut, kOut},
                                         {2, 3, 0, 12, kLin, kOut, kIn, kIn},    {3, 4, 0, 8, kLin, kIn, kOut, kOut},
                                         {4, 5, 0, 12, kLin, kOut, kIn, kIn},    {5, 6, 0, 8, kLin, kIn, kOut, kOut},
                                         {6, 6, 60, 1, kLin, kLin, kLin, kLin}};
    parts.push_back({"TIME UP " + std::to_string(i), word->Sprite(size_t(i)), keys, steps, POSITION | SCALE, 1.0f, {}});
  }
  Check(word.get(), parts);
}

TEST_F(WordSequenceTest, TheMissWordFadesInHoldsAndSinksIntoDarkBlue) {
  std::unique_ptr<Exposed<A_EffectASQ_SayItCtrl>> word(new Exposed<A_EffectASQ_SayItCtrl>());
  ASSERT_TRUE(word->Create(kGroup, 0.0f));
  const std::vector<WordKey> keys = {{320, 240, 0.9f, 0.9f, 0, 160, 160, 255},
                                     {320, 240, 1.0f, 1.0f, 255, 128, 128, 255},
                                     {320, 300, 1.0f, 1.0f, 0, 80, 80, 255}};
  std::vector<PartCheck> parts;
  for (int i = 0; i < 5; ++i) {
    const std::vector<WordStep> steps = {{0, 1, 4 * i, 60, kLin, kLin, kLin, kLin}, {1, 2, 30, 60, kLin, kLin, kLin, kLin}};
    parts.push_back({"miss " + std::to_string(i), word->Sprite(size_t(i)), keys, steps, POSITION | SCALE | COLOUR,
                     1.0f - 0.2f * float(i), {}});
  }
  Check(word.get(), parts);
}

TEST_F(WordSequenceTest, ClearLettersLandFromFiveTimesTheirSizeOverAGlow) {
  std::unique_ptr<Exposed<A_EffectASQ_GantroCtrl>> word(new Exposed<A_EffectASQ_GantroCtrl>());
  ASSERT_TRUE(word->Create(kGroup, 0.0f));
  std::vector<PartCheck> parts;
  for (int i = 0; i < 5; ++i) {
    const float x = 144.0f + 96.0f * float(i);
    const std::vector<WordKey> front = {{x, 240, 5.0f, 5.0f, 0, 0, 0, 0},
                                        {x, 240, 1.0f, 1.0f, 255, 0, 0, 0},
                                        {x, 240, 1.3f, 1.3f, 0, 0, 0, 0}};
    parts.push_back({"letter " + std::to_string(i), word->Sprite(size_t(2 * i)), front,
                     {{0, 1, 4 * i, 8, kIn, kIn, kIn, kIn}, {1, 2, 40 - 4 * i, 30, kLin, kLin, kLin, kLin}},
                     POSITION | SCALE | ALPHA, 1.0f, {}});
    // The glow stays where its cell was made.
    const std::vector<WordKey> back = {{x, 240, 2.0f, 2.0f, 0, 0, 0, 0},
                                       {x, 240, 1.0f, 1.0f, 255, 255, 255, 255},
                                       {x, 240, 1.2f, 1.2f, 0, 0, 0, 0}};
    parts.push_back({"glow " + std::to_string(i), word->Sprite(size_t(2 * i + 1)), back,
                     {{0, 1, 36, 8, kLin, kLin, kIn, kIn}, {1, 2, 5, 10, kLin, kLin, kOut, kOut}},
                     POSITION | SCALE | COLOUR, 1.0f, {}});
  }
  Check(word.get(), parts);
}

// The bubble, on a boss's own talk image, follows its anchor, a world sprite whose y axis points up: with the
// anchor at (300, 200) and the offset (-16, -48) its centre is at (284, 232). Only its width eases; it runs
// 104 frames and can be played again.
TEST_F(WordSequenceTest, TheSpeechBubblePopsOpenAtItsAnchorWobblesAndFlattensOut) {
  NdxgS2Type r;
  r.Reset(kGroup);
  r.x = 300.0f;
  r.y = 200.0f;
  NLSPRITEID anchor = -1;
  ASSERT_TRUE(GetWorldSpriteCtrl()->CreateSprite(&anchor, r, nullptr));
  std::unique_ptr<Exposed<A_EffectASQ_TalkCtrl>> bubble(new Exposed<A_EffectASQ_TalkCtrl>());
  const float offset[2] = {-16.0f, -48.0f};
  ASSERT_TRUE(bubble->Create(kGroup, anchor, "GM_BOSS_TALK_TOVEL_1", offset, 0.0f));
  const std::vector<WordKey> keys = {{0, 0, 0.0f, 0.0f, 255, 0, 0, 0},
                                     {0, 0, 1.8f, 0.6f, 255, 0, 0, 0},
                                     {0, 0, 0.7f, 1.3f, 255, 0, 0, 0},
                                     {0, 0, 1.0f, 1.0f, 255, 0, 0, 0},
                                     {0, 0, 2.5f, 0.0f, 0, 0, 0, 0}};
  const std::vector<WordStep> steps = {{0, 1, 0, 8, kLin, kLin, kOut, kLin},  {1, 2, 0, 5, kLin, kLin, kIn, kLin},
                                       {2, 3, 0, 3, kLin, kLin, kOut, kLin},  {3, 2, 80, 2, kLin, kLin, kOut, kLin},
                                       {2, 1, 0, 4, kLin, kLin, kIn, kLin},   {1, 4, 0, 7, kLin, kLin, kOut, kLin}};
  ASSERT_EQ(RunFrames(steps), 104);
  const PartCheck part{"bubble", bubble->Sprite(0), keys, steps, POSITION | SCALE | ALPHA, 1.0f, {284.0f, 232.0f}};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Check(bubble.get(), {part});
    EXPECT_TRUE(bubble->Play()) << "its end";
    EXPECT_FALSE(DirectXPac->GetTLSpriteCtrl()->IsVisible(part.sprite));
    EXPECT_FALSE(bubble->Play());
    bubble->Restart();
  }
  bubble.reset();
  GetWorldSpriteCtrl()->DeleteSprite(&anchor);
}

}  // namespace
