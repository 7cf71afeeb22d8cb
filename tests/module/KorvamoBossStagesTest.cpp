// The five boss stages entered through the shipped module with real keys, from a save that has cleared
// every stage (so each world's menu reaches its boss stage, the ninth row, one step up from the first).
// One start of the module serves all five: each stage is left through the pause menu's quit to the title,
// whose continue leads back to the map. Each boss is checked by screenshots during its entrance: its body,
// by the main colour of its figure, stands where its stage places it, and its speech bubble, a large white
// oval, shows and is gone once the fight starts; on Pemsa's stage its small helper walks the floor in sight.
// Screenshots of each are kept in the test folder's bosses/.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommParam.h"
#include "PlaythroughSteps.h"
#include "SaveGame.h"
#include "StageInfo.h"

namespace {
// Each boss's main colour in the sample art (the beast's hide, the bird's feathers, the ghost, the wizard's
// robe, the swordsman's tunic), the tile column its stage places it in and the middle row of those pixels on
// the arena's first screen, which shows it unscrolled: near the tile's bottom edge for the bodies that fill
// their pictures, higher for Zelko (its body fills the top 72 of its 96 rows) and Ardun (which stands on its
// own floor line, its body the top 144 of 200 rows). Pemsa's small helper, a bird of its own colour, walks
// the floor (its feathers above the floor's top at y 416) on the first screen; the tall one stands beyond it.
struct BossCase {
  const char* name;
  uint32_t tint;
  int column, y;
  uint32_t helperTint;  // 0: no helper
};
const BossCase kBosses[] = {{"Tovel", 0xA84A24, 16, 300, 0},
                            {"Pemsa", 0x20A8A8, 14, 230, 0x7A9A2A},
                            {"Lurra", 0xC8B8F0, 14, 386, 0},
                            {"Zelko", 0x5A3AA0, 14, 246, 0},
                            {"Ardun", 0x6A2AA8, 14, 321, 0}};

// A save of a game with every stage cleared and every world opened.
bool SaveAllCleared(const TempFolder& folder) {
  CommParamType record;
  if (!record.Init() || !LoadStageInfo(record, folder.File("GameData/").c_str())) return false;
  for (StageRecord& stage : record.stages)
    for (StageItem& exit : stage.lists[kListExit]) exit.flag = 1;
  record.openedWorlds = 4;
  return SaveGame(record, folder.Dir().c_str());
}

// The pixels of a colour: how many, and their middle.
struct Blob {
  int count = 0, x = -1, y = -1;
};
Blob BlobOf(const ShotPixels& p, uint32_t color) {
  Blob b;
  int64_t sx = 0, sy = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (p.Is(x, y, color)) {
        ++b.count;
        sx += x;
        sy += y;
      }
  if (b.count > 0) b = {b.count, int(sx / b.count), int(sy / b.count)};
  return b;
}
// A boss stage in play: the HUD's full SP bar (the boss stage's HUD has no coin panel) and the player.
bool ShowsBossStage(const ShotPixels& p) {
  return p.Valid() && p.Is(130, 50, 0xFFFF20) && p.Is(200, 50, 0xFFFF20) && PlayerColumn(p) >= 0;
}

// The speech bubble, a white oval 256 pixels wide: the longest run of white in a row of the screen (no
// word, HUD or body shows one nearly as long), its row and middle column.
struct WhiteRun {
  int length = 0, y = -1, x = -1;
};
WhiteRun LongestWhiteRun(const ShotPixels& p) {
  WhiteRun longest;
  for (int y = 0; y < 480; ++y)
    for (int x = 0, run = 0; x < 640; ++x) {
      run = p(x, y) == 0xFFFFFF ? run + 1 : 0;
      if (run > longest.length) longest = {run, y, x - run / 2};
    }
  return longest;
}
}  // namespace

TEST(KorvamoBossStages, EachBossStageShowsItsBossWhereItStandsAndItsSpeechBubble) {
  ModuleRun run("bosses");
  ASSERT_TRUE(SaveAllCleared(run.bench.Folder()));
  ASSERT_TRUE(run.Start());
  Play& p = run.play;
  for (int world = 0; world < 5; ++world) {
    const BossCase& c = kBosses[world];
    SCOPED_TRACE(c.name);
    p.Press(VK_RETURN);  // continue
    ASSERT_TRUE(p.RunUntil(ShowsStageMap)) << "the start jingle and the game start lead to the map";
    p.Run(60);  // the map's opening
    for (int w = 0; w < world; ++w) {
      p.Press(VK_RIGHT);
      p.Run(90);
    }
    p.Press(VK_RETURN);  // the world's stage menu, its nine rows coming in
    p.Run(240);
    p.Press(VK_UP);  // its last row, the boss stage
    p.Run(10);
    p.Press(VK_RETURN);

    // The entrance looked at every fourth frame, until the bubble over the boss has come and gone, and the
    // body where it still stands then.
    bool stage = false, bubbleSeen = false, bubbleGone = false;
    int quietShots = 0;  // shots in a row without the bubble since it showed
    Blob body;
    for (int frame = 0; frame < 900 && !bubbleGone; frame += 4) {
      const ShotPixels shot = p.Frame();
      p.Run(3);
      stage = stage || ShowsBossStage(shot);
      if (!stage) continue;
      // The bubble over the boss (over Ardun's tall body, across its middle), as wide as its picture.
      const WhiteRun run = LongestWhiteRun(shot);
      const bool bubble = run.length >= 200 && run.length <= 256 && run.y < c.y + 24 &&
                          std::abs(run.x - (32 * c.column + 16)) < 128;
      if (bubble && !bubbleSeen) {
        bubbleSeen = true;
        p.Keep((std::string(c.name) + "-bubble.bmp").c_str());
      }
      // The bubble leaves stretching wider and fading out over some 13 frames; the boss stands some 30 frames
      // more when it has gone, its body clear of it.
      quietShots = bubbleSeen && run.length < 200 ? quietShots + 1 : 0;
      bubbleGone = quietShots == 4;
      if (bubbleGone) {
        body = BlobOf(shot, c.tint);
        p.Keep((std::string(c.name) + "-body.bmp").c_str());
      }
    }
    if (!bubbleGone) p.Keep((std::string(c.name) + "-no-bubble.bmp").c_str());
    ASSERT_TRUE(stage) << "the boss stage is entered";
    std::printf("%s: body %d pixels at (%d, %d)\n", c.name, body.count, body.x, body.y);
    EXPECT_TRUE(bubbleSeen && bubbleGone) << "its speech bubble, shown and gone when it fights";
    EXPECT_GT(body.count, 1000) << "its body's pixels";
    EXPECT_NEAR(body.x, 32 * c.column + 16, 12) << "where it stands";
    EXPECT_NEAR(body.y, c.y, 12) << "where it stands";
    if (c.helperTint != 0) {
      // The small helper comes out of its smoke some 6 to 9 seconds into the stage.
      Blob helper;
      for (int frame = 0; frame < 720 && helper.count <= 300; frame += 8) {
        const ShotPixels shot = p.Frame();
        p.Run(7);
        if (ShowsBossStage(shot)) helper = BlobOf(shot, c.helperTint);
      }
      p.Keep((std::string(c.name) + "-helper.bmp").c_str());
      std::printf("%s's helper: %d pixels at (%d, %d)\n", c.name, helper.count, helper.x, helper.y);
      EXPECT_GT(helper.count, 300) << "its helper's pixels";
      EXPECT_TRUE(helper.y > 340 && helper.y < 416) << "its helper on the floor";
    }

    // Quit to the title: escape, the first row, its confirmation's "YES".
    p.Press(VK_ESCAPE);
    p.Run(40);
    p.Press(VK_DOWN);
    p.Run(4);
    p.Press(VK_RETURN);
    p.Run(60);
    p.Press(VK_UP);
    p.Run(4);
    p.Press(VK_RETURN);
    p.Run(300);
  }
  EXPECT_EQ(run.watcher.Seen().size(), 1u) << "no message during the run";
}
