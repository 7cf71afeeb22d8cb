// The scale easing of a boss's speech bubble and of the TIME UP word on a real device with the sample
// banks, played call by call as the scene plays them (Play, then Update) and read back from their sprites.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "A_EffectASQ_Words.h"
#include "AssetTables.h"
#include "NQV_DirectXPac.h"
#include "WidgetBench.h"

namespace {

// A word whose first part's sprite can be read.
template <class Word>
struct Probe : Word {
  int32_t FirstSprite() const { return this->mc_parts.empty() ? -1 : int32_t(this->mc_parts[0]->sprite); }
};

class WordSequenceTest : public WidgetBench {
 protected:
  void SetUp() override {
    WidgetBench::SetUp();
    ASSERT_TRUE(LoadGameDataBank(kGroup, "gm0.nbn", kStageTable0, int32_t(std::size(kStageTable0)), "gm0"));
    const AssetTable boss = GetBossImageTable(0);
    ASSERT_TRUE(LoadGameDataBank(kGroup, "stgboss.nbn", boss.rows, boss.count, "boss"));
  }
  // The first part's (sx, sy) after each of calls scene frames.
  template <class Word>
  std::vector<std::pair<float, float>> Scales(Probe<Word>& word, int calls) {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < calls; ++i) {
      word.Play();
      word.Update();
      Step();
      out.emplace_back(ScaleX(word.FirstSprite()), ScaleY(word.FirstSprite()));
    }
    return out;
  }
};

// The bubble opens from nothing to (1.8, 0.6): its width eases out, its height grows linearly. TIME UP
// bursts from (0.01, 1.0) to (2.0, 0.01) with both axes on the same ease-out.
TEST_F(WordSequenceTest, TheSpeechBubbleEasesOnlyItsWidthAndTimeUpBothAxes) {
  Probe<A_EffectASQ_TalkCtrl> bubble;
  const float offset[2] = {-16.0f, -48.0f};
  ASSERT_TRUE(bubble.Create(kGroup, -1, "GM_BOSS_TALK_TOVEL_1", offset, 400.0f));
  int opening = 0;
  float lastSy = 0.0f, step = -1.0f;
  for (const auto& [sx, sy] : Scales(bubble, 10)) {
    if (sy <= 0.0f || sy >= 0.6f) continue;
    ++opening;
    // Equal steps of height; the width ahead of it.
    if (step >= 0.0f) {
      EXPECT_NEAR(sy - lastSy, step, 1e-4f) << sy;
    }
    step = sy - lastSy;
    lastSy = sy;
    EXPECT_GT(sx / 1.8f, sy / 0.6f + 0.02f) << sx << " " << sy;
  }
  EXPECT_GE(opening, 5);

  Probe<A_EffectASQ_TimeUpCtrl> timeUp;
  ASSERT_TRUE(timeUp.Create(kGroup, 500.0f));
  // The burst runs up to the widest frame, where the word starts to narrow again.
  const std::vector<std::pair<float, float>> scales = Scales(timeUp, 20);
  const auto widest = std::max_element(scales.begin(), scales.end());
  int burst = 0;
  for (auto it = scales.begin(); it != widest; ++it) {
    const auto& [sx, sy] = *it;
    if (sx <= 0.01f) continue;
    ++burst;
    EXPECT_NEAR((sx - 0.01f) / 1.99f, (1.0f - sy) / 0.99f, 1e-4f) << sx << " " << sy;
  }
  EXPECT_GE(burst, 5);
}

}  // namespace
