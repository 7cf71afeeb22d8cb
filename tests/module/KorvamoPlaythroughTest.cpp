// The first sample stage played through the shipped module with real keys, as a player plays it: from the
// title to the stage select and into the stage, over its pits and wall with the sword swinging, killing an
// enemy and taking the coin it drops (the HUD's coin panel shows it), through the exit door's dance to the
// clear, the save written, and a second start of the module continuing from that save. The player is
// steered by what each frame's screenshot shows (its blue tunic, the gaps in the ground, a pick-up lying
// on it), since the stage's enemies move by a seed taken from the clock. The screenshots of each step are
// kept in the test folder's playthrough/.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CommParam.h"
#include "GameCommon.h"
#include "KeyInput.h"
#include "PlaythroughSteps.h"
#include "SaveGame.h"
#include "StageInfo.h"

namespace {
// The HUD's coin panel at the top right of the stage (the key panel's number ends just left of it), and
// its friend panel, which nothing on the stage's second stretch changes: a frame that changed it too is
// the screen fading, not a coin taken.
const ShotRect kCoinPanel = {592, 20, 640, 64};
const ShotRect kFriendPanel = {464, 16, 500, 52};

// The sample stages' gaps in the ground are two chips wide.
const int kGapWidth = 64;
// The sample stages' second stretch of ground, between the gaps whose edges are 416 pixels apart, holds a
// stalk in its middle, which never moves. Its column on screen, from whichever gap shows; -1 if none does.
int StalkColumn(const View& v) {
  for (int pit : v.pits)
    if (pit < v.playerX && v.playerX - pit < 400) return pit + 208;
  const int ahead = PitAhead(v);
  return ahead < 0 ? -1 : ahead - 208;
}

// The stalk on the second stretch most often drops a coin. The player, come over the first gap, lands
// with no key held (a jump keeps its speed until it lands), then stands off the stalk and swings until it
// is killed, walks onto its drop, and waits for it to come back if the drop was no coin, until the HUD's
// coin panel shows a coin taken. Frames are looked at every third one (a screenshot is slow), so the
// player creeps, a key held every other look, where it has to stop at a place. While a hit's sparks or
// its red blink hide the tunic, the player is where it was last seen. False if no coin was taken within
// the bound.
bool TakeTheStalksCoin(Play& p) {
  const ShotPixels first = p.Frame();
  bool retreat = false, landed = false;
  int held = 0, swing = 0, stood = 0, lastX = -1;
  std::vector<int> ys;
  auto walk = [&held](int dir) {
    if (dir == held) return;
    if (held) SendKey(held > 0 ? VK_RIGHT : VK_LEFT, false);
    if (dir) SendKey(dir > 0 ? VK_RIGHT : VK_LEFT, true);
    held = dir;
  };
  bool taken = false;
  int frame = 0;
  for (; frame < 6000 && !taken; frame += 3) {
    const ShotPixels shot = p.Frame();
    p.Run(2);
    taken = shot.Differs(first, kCoinPanel) && !shot.Differs(first, kFriendPanel);
    View v = Look(shot);
    // On the ground the body's middle keeps its row (within the idle pose's sway); over five looks a jump
    // moves it more than that even at its top.
    ys.push_back(v.playerY);
    if (ys.size() > 5) ys.erase(ys.begin());
    const auto [low, high] = std::minmax_element(ys.begin(), ys.end());
    landed = landed || (ys.size() == 5 && *low >= 0 && *high - *low <= 2);
    if (v.playerX < 0) v.playerX = lastX;
    lastX = v.playerX;
    const int stalk = StalkColumn(v);
    if (swing > 0) SendKey('Z', --swing > 0);
    const bool creep = frame % 6 == 0;
    if (!landed || v.playerX < 0 || stalk < 0) {
      walk(0);
    } else if (ItemLiesAt(shot, stalk)) {
      const int off = stalk + 4 - v.playerX;
      walk(std::abs(off) <= 6 ? 0 : off > 0 ? 1 : -1);
      retreat = true;
    } else if (retreat || v.playerX > stalk - 40) {
      // Back beyond the stand, to come to it walking right, facing the stalk.
      retreat = v.playerX > stalk - 120;
      walk(retreat ? -1 : 0);
    } else if (v.playerX < stalk - 84) {
      walk(v.playerX < stalk - 110 || creep ? 1 : 0);
    } else {
      // The sword's box spans 40 to 72 pixels in front of the player: from here it meets the stalk's body.
      // A stalk that comes back does so within about 500 frames; a stand that long starts over.
      walk(0);
      retreat = ++stood > 200;
      if (retreat) stood = 0;
      if (swing == 0) {
        SendKey('Z', true);
        swing = 4;
      }
    }
  }
  walk(0);
  SendKey('Z', false);
  if (taken) std::printf("a coin taken after %d frames at the stalk\n", frame);
  return taken;
}

}  // namespace

TEST(KorvamoPlaythrough, TheFirstStageIsClearedByPlayAndTheNextStartContinuesFromTheSave) {
  const std::filesystem::path savedCopy = ArtefactFolder("playthrough") / kSaveFileName;
  std::vector<uint8_t> marks;
  ShotPixels firstMap(""), firstMenu("");
  {
    ModuleRun run("playthrough");
    marks = SaveANewGame(run.bench.Folder());
    ASSERT_EQ(marks.size(), size_t(kDanceCapsules));
    ASSERT_TRUE(run.Start());
    Play& p = run.play;
    p.Keep("01-title.bmp");
    p.Press(VK_RETURN);  // continue
    EXPECT_TRUE(p.RunUntil(ShowsStageMap)) << "the start jingle and the game start lead to the map";
    p.Run(60);  // the map's opening
    firstMap = p.Keep("02-stage-select.bmp");
    p.Press(VK_RETURN);  // the stage menu
    p.Run(60);
    firstMenu = p.Keep("03-stage-menu.bmp");
    EXPECT_TRUE(ShowsStageMap(firstMap));
    EXPECT_TRUE(ShowsStageMenu(firstMenu) && ShowsStageRow(firstMenu, 0) && !ShowsStageRow(firstMenu, 1))
        << "a new game's stage menu lists the first stage alone";
    p.Press(VK_RETURN);  // the first stage
    p.Run(400);          // the change, the set-up, the zoom and READY
    const ShotPixels start = p.Keep("04-stage-start.bmp");
    // Over the first gap: the player leaves the run in the air beyond it, well short of the stalk.
    ASSERT_TRUE(RunRight(p, [](const View& v) {
      return v.playerX >= 0 && !v.pits.empty() && v.pits.front() + kGapWidth < v.playerX;
    }));
    ASSERT_TRUE(TakeTheStalksCoin(p)) << "the stalk is killed, and the coin it drops taken shows in the HUD";
    p.Keep("04-coin-taken.bmp");
    ASSERT_TRUE(RunToTheStageEnd(p)) << "the player reaches the stage's right end";
    ASSERT_TRUE(WalkToTheDoor(p));
    const ShotPixels atDoor = p.Keep("05-at-the-door.bmp");
    ASSERT_TRUE(DanceToTheClear(p, marks)) << "the clear writes the save";
    const ShotPixels map = p.Keep("08-stage-select-after-clear.bmp");
    EXPECT_FALSE(map.Differs(firstMap, 0, 0, 640, 40)) << "the stage select's heading";
    EXPECT_TRUE(ShowsStageMenu(map) && ShowsStageRow(map, 1)) << "the stage menu opens with the second stage's row";
    EXPECT_EQ(run.watcher.Seen().size(), 1u) << "no message during the run";

    CommParamType record;
    ASSERT_TRUE(ReadTheSave(run.bench.Folder(), &record));
    EXPECT_EQ(record.stages[0].lists[kListExit].at(0).flag, 1) << "the first stage is cleared";
    EXPECT_EQ(FindFirstUnclearedMapPos(&record), 1) << "the next stage is the one to play";
    // The coins taken are kept, and the HUD's panel still shows them at the door.
    EXPECT_GT(record.coins, 0u);
    EXPECT_TRUE(atDoor.Differs(start, kCoinPanel)) << record.coins << " coins";
    std::filesystem::copy_file(run.bench.Folder().File(kSaveFileName), savedCopy,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // A second start of the module with that save: the title's continue leads to the map as the clear left it.
  ModuleRun run("playthrough");
  std::filesystem::copy_file(savedCopy, run.bench.Folder().File(kSaveFileName));
  ASSERT_TRUE(run.Start());
  Play& p = run.play;
  p.Keep("09-title-again.bmp");
  p.Press(VK_RETURN);
  ASSERT_TRUE(p.RunUntil(ShowsStageMap)) << "the start jingle and the game start lead to the map";
  p.Run(60);
  const ShotPixels map = p.Keep("10-stage-select-continued.bmp");
  // All as the first time but the coin panel, which shows the coins taken.
  EXPECT_FALSE(map.Differs(firstMap, 0, 0, kCoinPanel.x0, 480) ||
               map.Differs(firstMap, kCoinPanel.x0, kCoinPanel.y1, 640, 480))
      << "the stage select, the marker on the first stage";
  EXPECT_TRUE(map.Differs(firstMap, kCoinPanel)) << "the stage select's coin panel shows the coins taken";
  p.Press(VK_RETURN);
  p.Run(60);
  const ShotPixels menu = p.Keep("11-stage-menu-continued.bmp");
  EXPECT_TRUE(menu.Differs(firstMenu, kStageMenuRows[0])) << "the first stage's row shows its clear";
  EXPECT_TRUE(ShowsStageRow(menu, 1)) << "the second stage's row has come";
  EXPECT_EQ(run.watcher.Seen().size(), 1u) << "no message during the run";
}
