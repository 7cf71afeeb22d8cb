// A new game's first stage played through the shipped module with real keys, as a new player plays it:
// nothing is known of its dance marks. At each of its six dance capsules the player strikes the frogs that
// come by, both ways, and sweeps the ground beside the capsule for the keys they drop, until the capsule
// opens for a key and its mark, taken from inside, shows in the HUD's ring. The marks are read off the
// ring, the player runs to the exit door, enters them on the dance panel and the stage is cleared within
// its time limit. The player is placed on the stage by what each frame's screenshot shows: its green
// body, and the gaps in the ground, whose places on the stage are known, once the camera follows it. The
// screenshots of each step are kept in the test folder's first-stage/.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommParam.h"
#include "GameCommon.h"
#include "KeyInput.h"
#include "PlaythroughSteps.h"
#include "StageInfo.h"

namespace {
const int kChip = 32;
// The camera keeps the player in the screen's middle column between the stage's ends, where it rests.
const int kMiddle = 320;
const int kRightEndScroll = 64 * kChip - 640;
// The left edges of the first stage's two gaps in the ground, on the stage.
const int kPitEdges[2] = {22 * kChip, 35 * kChip};
// The HUD's ring of dance marks: the middles of its six slots, in the order the dance panel asks for them.
const int kRingSlots[kDanceCapsules][2] = {{418, 13}, {432, 32}, {418, 50}, {393, 50}, {379, 32}, {393, 13}};
// Rounds of strikes and sweeps at a capsule before the test gives up on its key.
const int kRoundsAtACapsule = 60;

// The player's place on the stage (x of its foot point), from its column on screen; -1 when the picture
// does not tell. Between the camera's rests a gap in the ground tells where the camera is: of the gaps'
// two places the one nearer the place last known.
int PlaceOnStage(const View& v, int last) {
  if (v.playerX < 0) return -1;
  if (v.playerX < kMiddle - 8) return v.playerX;
  if (v.playerX > kMiddle + 8) return v.playerX + kRightEndScroll;
  int best = -1;
  for (int pit : v.pits) {
    if (pit < 2) continue;  // its left edge may lie beyond the screen's
    for (int edge : kPitEdges) {
      const int place = edge - pit + v.playerX;
      if (best < 0 || std::abs(place - last) < std::abs(best - last)) best = place;
    }
  }
  return best;
}

class Stage {
 public:
  explicit Stage(Play& play) : p(play) {}

  int Place() {
    const int now = PlaceOnStage(p.Probe(), place);
    if (now >= 0) place = now;
    return now;
  }

  // Walks to within reach of x: runs while far, then pulses the key for short steps, a run's braking
  // being longer than the reach asked. Where the picture does not tell, a pulse's length is reckoned from
  // the place last known. False if it does not get there.
  bool WalkTo(int x, int reach) {
    for (int step = 0; step < 40; ++step) {
      int seen = Place();
      const int off = x - place;
      if (std::abs(off) <= reach) return true;
      const int dir = off > 0 ? 1 : -1;
      const WORD key = dir > 0 ? VK_RIGHT : VK_LEFT;
      SendKey(key, true);
      if (std::abs(off) > 48 && seen >= 0) {
        for (int f = 0; f < 300 && seen >= 0 && std::abs(x - seen) > 24; ++f) seen = Place();
        SendKey(key, false);
        p.Run(14);  // the braking
        continue;
      }
      // From standing, n frames of the key and the braking after them cover about n * n / 15 pixels.
      const int n = std::clamp(int(std::sqrt(15.0 * std::abs(off))), 2, 16);
      p.Run(n);
      SendKey(key, false);
      p.Run(14);
      if (Place() < 0) place += dir * n * n / 15;
    }
    return false;
  }

  // Faces one way (a push of a frame, too short to move the player by a pixel) and swings.
  void SwingTowards(WORD key) {
    SendKey(key, true);
    p.Run(1);
    SendKey(key, false);
    p.Run(2);
    p.Press('Z');
    p.Run(14);
  }

  Play& p;
  int place = 2 * kChip + kChip / 2;  // the start
};

// The capsule's switch is the column right of it, its treasure lies at its lower left inside it, and on
// the first stretch a stalk stands in the column left of it, where its drops lie.
int SwitchOf(const StageItem& capsule) { return capsule.x * kChip + kChip + kChip / 2; }
int StalkOf(const StageItem& capsule) { return capsule.x * kChip - kChip / 2; }

// At a dance capsule until its mark shows in slot k of the ring: swings both ways at its switch, which
// fell the stalks on either side, the up arrow there, then the treasure fetched from inside on the way to
// the left stalk's drops, and the right stalk's drops fetched. The mark read, -1 if it never showed.
int OpenForItsMark(Stage& s, const StageItem& capsule, int k) {
  for (int round = 0; round < kRoundsAtACapsule; ++round) {
    if (!s.WalkTo(SwitchOf(capsule), 12)) continue;
    for (int i = 0; i < 3; ++i) {
      s.SwingTowards(VK_LEFT);
      s.SwingTowards(VK_RIGHT);
    }
    s.p.Run(6);
    s.p.Press(VK_UP);
    s.p.Run(10);
    s.WalkTo(StalkOf(capsule), 8);
    s.p.Run(20);
    const int mark = ArrowAt(s.p.Frame(), kRingSlots[k][0], kRingSlots[k][1]);
    if (mark >= 0) {
      std::printf("mark %d (%d) taken in round %d\n", k, mark, round);
      return mark;
    }
    // Not into the gap right of the first stretch's last capsule.
    int sweep = SwitchOf(capsule) + 2 * kChip;
    for (int edge : kPitEdges)
      if (edge > SwitchOf(capsule)) sweep = std::min(sweep, edge - kChip / 2);
    if (sweep > SwitchOf(capsule) + 8) s.WalkTo(sweep, 12);
  }
  return -1;
}

}  // namespace

TEST(KorvamoFirstStage, ANewPlayerFightsForKeysOpensTheCapsulesAndClearsTheStageWithTheMarksTheRingShows) {
  ModuleRun run("first-stage");
  CommParamType layout;
  ASSERT_TRUE(layout.Init());
  ASSERT_TRUE(LoadStageInfo(layout, run.bench.Folder().File("GameData/").c_str()));
  const StageRecord& stage = layout.stages[0];
  ASSERT_EQ(stage.lists[kListDance].size(), size_t(kDanceCapsules));
  ASSERT_TRUE(run.Start());
  Play& p = run.play;
  p.Keep("01-title.bmp");
  p.Press(VK_RETURN);  // new game
  p.Run(700);          // the start jingle, the game start, the map opening
  ASSERT_TRUE(ShowsStageMap(p.Keep("02-stage-select.bmp")));
  p.Press(VK_RETURN);  // the stage menu
  p.Run(60);
  p.Press(VK_RETURN);  // the first stage
  p.Run(400);          // the change, the set-up, the zoom and READY
  const ShotPixels start = p.Keep("03-stage-start.bmp");
  ASSERT_TRUE(ShowsStage(start));
  for (int k = 0; k < kDanceCapsules; ++k) EXPECT_EQ(ArrowAt(start, kRingSlots[k][0], kRingSlots[k][1]), -1) << k;
  const int begun = p.framesRun;

  Stage s(p);
  std::vector<uint8_t> marks;
  for (int k = 0; k < kDanceCapsules; ++k) {
    const StageItem& capsule = stage.lists[kListDance][size_t(k)];
    // Over the gaps on the way at a run.
    if (SwitchOf(capsule) - s.place > 10 * kChip) {
      ASSERT_TRUE(RunRight(p, [&](const View& v) {
        const int now = PlaceOnStage(v, s.place);
        if (now >= 0) s.place = now;
        return now >= SwitchOf(capsule) - 3 * kChip;
      })) << "the run to capsule " << k;
    }
    const int mark = OpenForItsMark(s, capsule, k);
    ASSERT_GE(mark, 0) << "capsule " << k << " opened for a key and its mark taken";
    marks.push_back(uint8_t(mark));
    p.Keep(("04-mark-" + std::to_string(k) + ".bmp").c_str());
  }
  const ShotPixels ring = p.Keep("04-ring-full.bmp");
  for (int k = 0; k < kDanceCapsules; ++k) EXPECT_EQ(ArrowAt(ring, kRingSlots[k][0], kRingSlots[k][1]), marks[size_t(k)]);

  ASSERT_TRUE(RunToTheStageEnd(p)) << "the player reaches the stage's right end";
  ASSERT_TRUE(WalkToTheDoor(p));
  p.Keep("05-at-the-door.bmp");
  const int played = p.framesRun - begun;
  std::printf("at the door after %d frames (%.0f s) of the stage's %u s\n", played, played / 60.0, stage.timeLimit);
  EXPECT_LT(played, int(stage.timeLimit) * 60);
  ASSERT_TRUE(DanceToTheClear(p, marks)) << "the clear writes the save";
  const ShotPixels map = p.Keep("08-stage-select-after-clear.bmp");
  EXPECT_TRUE(ShowsStageMenu(map) && ShowsStageRow(map, 1)) << "the stage menu opens with the second stage's row";
  EXPECT_EQ(run.watcher.Seen().size(), 1u) << "no message during the run";

  CommParamType record;
  ASSERT_TRUE(ReadTheSave(run.bench.Folder(), &record));
  EXPECT_EQ(record.stages[0].lists[kListExit].at(0).flag, 1) << "the first stage is cleared";
  for (const StageItem& capsule : record.stages[0].lists[kListDance]) EXPECT_EQ(capsule.flag, 1) << "every mark taken";
}
