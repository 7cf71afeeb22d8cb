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

// The sword's box reaches 88 pixels ahead of the player's middle and the stalk's body 16 pixels either side
// of its column: from 84 pixels off the stalk or nearer a swing meets it.
const int kReach = 84;
// A push of the sword's key begins a swing, which lasts 12 frames; a push while one lasts is lost, and so is
// one sent in the same look as the let-up before it, which the game never sees. So the key goes down for a
// look and up for four: a swing every 15 frames.
const int kSwingLooks = 5;
// Two strikes kill the stalk (225 HP, about 150 a strike). A swing strikes it on its first frame and, once
// the stalk's blink of 10 frames is over, on its eleventh, if the sword's box (which reaches a quarter chip
// below the feet) meets the stalk's top as the swing begins. On the way down onto the stalk that holds from
// a look that shows the body's middle at most this high over the ground's top (27 pixels standing): the
// game reads the push three frames after the look, some 18 pixels further down.
const int kStrikeHeight = 100;

// The stalk on the second stretch most often drops a coin. The player, come over the first gap, lands
// with no direction key held (a jump keeps its speed until it lands), swinging on its way down onto the
// stalk, which that swing kills before the player lands against it; else it stands off the stalk and
// swings until it is killed. Then it walks onto the drop, and waits for the stalk to come back if the drop
// was no coin, until the HUD's coin panel shows a coin taken. Frames are looked at every third one (a
// screenshot is slow), so the player creeps, a key held every other look, where it has to stop at a
// place. While a hit's sparks or its red blink hide the tunic, the player is where it was last seen.
// False if no coin was taken within the bound.
bool TakeTheStalksCoin(Play& p) {
  const ShotPixels first = p.Frame();
  bool retreat = false, landed = false;
  int held = 0, swing = 0, stood = 0, lastX = -1;
  std::vector<int> heights;
  auto walk = [&held](int dir) {
    if (dir == held) return;
    if (held) SendKey(held > 0 ? VK_RIGHT : VK_LEFT, false);
    if (dir) SendKey(dir > 0 ? VK_RIGHT : VK_LEFT, true);
    held = dir;
  };
  auto strike = [&swing] {
    if (swing > 0) return;
    SendKey('Z', true);
    swing = kSwingLooks;
  };
  bool taken = false;
  int frame = 0;
  for (; frame < 6000 && !taken; frame += 3) {
    const ShotPixels shot = p.Frame();
    p.Run(2);
    taken = shot.Differs(first, kCoinPanel) && !shot.Differs(first, kFriendPanel);
    View v = Look(shot);
    if (v.playerX < 0) v.playerX = lastX;
    lastX = v.playerX;
    const int stalk = StalkColumn(v);
    // The body's middle over the ground's top, whatever the camera's following of a jump: on the ground it
    // keeps its height (within the idle pose's sway); over five looks a jump changes it more than that even
    // at its top.
    heights.push_back(stalk >= 0 && v.playerY >= 0 ? GroundTop(shot, stalk) - v.playerY : -1);
    if (heights.size() > 5) heights.erase(heights.begin());
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    landed = landed || (heights.size() == 5 && *low >= 0 && *high - *low <= 2);
    if (swing > 0 && --swing == kSwingLooks - 1) SendKey('Z', false);
    const bool creep = frame % 6 == 0;
    if (v.playerX < 0 || stalk < 0) {
      walk(0);
    } else if (!landed) {
      // On the way down, a swing once the stalk is in reach and the sword meets it at once.
      walk(0);
      if (v.playerX >= stalk - kReach && heights.back() >= 0 && heights.back() <= kStrikeHeight) strike();
    } else if (ItemLiesAt(shot, stalk, true)) {
      // The stalk's drops are gold (a coin, a key or a star); the blue of a strike's slash is none.
      const int off = stalk + 4 - v.playerX;
      walk(std::abs(off) <= 6 ? 0 : off > 0 ? 1 : -1);
      retreat = true;
    } else if (retreat || v.playerX > stalk - 40) {
      // Back beyond the stand, to come to it walking right, facing the stalk.
      retreat = v.playerX > stalk - 120;
      walk(retreat ? -1 : 0);
    } else if (v.playerX < stalk - kReach) {
      walk(v.playerX < stalk - 110 || creep ? 1 : 0);
    } else {
      // A stalk that comes back does so within about 500 frames; a stand that long starts over.
      walk(0);
      retreat = ++stood > 200;
      if (retreat) stood = 0;
      strike();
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
