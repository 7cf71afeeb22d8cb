// A new game's first stage played through the shipped module with real keys, as a new player plays it:
// nothing is known of its dance marks. At each dance capsule the player stands at its switch and strikes
// the frog penned right of it until the key it drops shows, fetches the key, opens the capsule with it
// and takes the mark from inside, which then shows in the HUD's ring. The marks are read off the ring,
// the player runs to the exit door, enters them on the dance panel and the stage is cleared within its
// time limit. The player is placed on the stage by what each frame's screenshot shows: its green body,
// and the gaps in the ground, whose places on the stage are known, once the camera follows it. The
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
// The left edges of the first stage's two gaps in the ground, on the stage; each is two chips wide.
const int kPitEdges[2] = {22 * kChip, 35 * kChip};
const int kPitWidth = 2 * kChip;
// The HUD's ring of dance marks: the middles of its six slots, in the order the dance panel asks for them.
const int kRingSlots[kDanceCapsules][2] = {{418, 13}, {432, 32}, {418, 50}, {393, 50}, {379, 32}, {393, 13}};
// The stalk in the middle of the second stretch, which the run to the third passes.
const int kStalk = 28 * kChip + kChip / 2;
// Rounds at a capsule, and swings at its frog in a round, before the test gives up on its mark.
const int kRoundsAtACapsule = 6;
const int kSwingsAtAFrog = 80;

// The player's place on the stage (x of its foot point), from its column on screen; -1 when the picture
// does not tell. Between the camera's rests a gap in the ground tells where the camera is: of the places
// its edges give, the one that most gaps in sight agree on (two gaps in sight tell which is which), and of
// those the one nearer the place last known.
int PlaceOnStage(const View& v, int last) {
  if (v.playerX < 0) return -1;
  if (v.playerX < kMiddle - 8) return v.playerX;
  if (v.playerX > kMiddle + 8) return v.playerX + kRightEndScroll;
  // For each gap in sight, the places it gives, one per gap of the stage it may be.
  std::vector<std::vector<int>> given;
  for (int pit : v.pits) {
    if (pit < 2) continue;  // its left edge may lie beyond the screen's
    given.push_back({});
    for (int edge : kPitEdges) given.back().push_back(edge - pit + v.playerX);
  }
  if (v.cutPitEnd >= 0) {
    given.push_back({});
    for (int edge : kPitEdges) given.back().push_back(edge + kPitWidth - v.cutPitEnd + v.playerX);
  }
  int best = -1, bestVotes = 0;
  for (const std::vector<int>& places : given) {
    for (int place : places) {
      int votes = 0;
      for (const std::vector<int>& other : given)
        for (int o : other) votes += std::abs(o - place) <= 8;
      if (votes > bestVotes || (votes == bestVotes && std::abs(place - last) < std::abs(best - last))) {
        best = place;
        bestVotes = votes;
      }
    }
  }
  return best;
}

class Stage {
 public:
  explicit Stage(Play& play) : p(play) {}

  // The place as a frame shows it. A place farther from the last than the player can have run since is a
  // misreading (the green of an effect read as the player's body) and counts as not seen.
  int Place() { return Read(p.Probe()); }
  int Read(const View& v) {
    int now = PlaceOnStage(v, place);
    if (now >= 0 && std::abs(now - place) > 8 + 4 * (p.framesRun - seenAt)) now = -1;
    if (now >= 0) {
      place = now;
      seenAt = p.framesRun;
      scroll = now - v.playerX;
    }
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

  // Faces right (a push of a frame, too short to move the player by a pixel) and swings.
  void SwingRight() {
    SendKey(VK_RIGHT, true);
    p.Run(1);
    SendKey(VK_RIGHT, false);
    p.Run(2);
    p.Press('Z');
    p.Run(12);
  }

  Play& p;
  int place = 2 * kChip + kChip / 2;  // the start
  int seenAt = p.framesRun;
  int scroll = 0;  // the camera's, when the place was last seen
};

// A capsule's switch is the column right of it, its treasure lies at its lower left inside it, and the
// frog that keeps a key for it is penned in the column right of its switch.
int SwitchOf(const StageItem& capsule) { return capsule.x * kChip + kChip + kChip / 2; }
int TreasureOf(const StageItem& capsule) { return capsule.x * kChip; }
int FrogOf(const StageItem& capsule) { return capsule.x * kChip + 2 * kChip + kChip / 2; }

// At a dance capsule until its mark shows in slot k of the ring: from its switch the frog is struck until
// its key shows on the ground, the key fetched, the capsule opened at its switch and its treasure taken.
// The mark read, -1 if it never showed.
int OpenForItsMark(Stage& s, const StageItem& capsule, int k) {
  for (int round = 0; round < kRoundsAtACapsule; ++round) {
    if (!s.WalkTo(SwitchOf(capsule), 6)) continue;
    // The player and the camera stand still while it swings (the hits' effects would only blur the
    // player's place).
    bool dropped = false;
    for (int swing = 0; swing < kSwingsAtAFrog && !dropped; ++swing) {
      s.SwingRight();
      dropped = ItemLiesAt(s.p.Frame(), FrogOf(capsule) - s.scroll, true);
    }
    if (dropped) {
      s.WalkTo(FrogOf(capsule), 8);
      s.p.Run(20);
    }
    if (!s.WalkTo(SwitchOf(capsule), 6)) continue;
    s.p.Press(VK_UP);
    s.p.Run(40);  // the capsule opens
    s.WalkTo(TreasureOf(capsule), 8);
    s.p.Run(20);
    const int mark = ArrowAt(s.p.Frame(), kRingSlots[k][0], kRingSlots[k][1]);
    if (mark >= 0) {
      std::printf("mark %d (%d) taken in round %d at frame %d\n", k, mark, round, s.p.framesRun);
      return mark;
    }
    std::printf("capsule %d: no mark in round %d (the frog's key %s) at place %d, frame %d\n", k, round,
                dropped ? "seen" : "not seen", s.place, s.p.framesRun);
    s.p.Keep(("04-capsule-" + std::to_string(k) + "-round-" + std::to_string(round) + ".bmp").c_str());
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
    // Over the gaps on the way at a run, the stalk on the way struck down from two steps before it.
    if (SwitchOf(capsule) > kStalk && s.place < kStalk) {
      ASSERT_TRUE(RunRight(p, [&](const View& v) { return s.Read(v) >= kStalk - 4 * kChip; }))
          << "the run to the stalk";
      s.WalkTo(kStalk - 2 * kChip, 8);
      for (int i = 0; i < 6; ++i) s.SwingRight();
    }
    if (SwitchOf(capsule) - s.place > 10 * kChip) {
      ASSERT_TRUE(RunRight(p, [&](const View& v) { return s.Read(v) >= SwitchOf(capsule) - 3 * kChip; }))
          << "the run to capsule " << k;
    }
    const int mark = OpenForItsMark(s, capsule, k);
    ASSERT_GE(mark, 0) << "capsule " << k << " opened for a key and its mark taken";
    marks.push_back(uint8_t(mark));
    p.Keep(("04-mark-" + std::to_string(k) + ".bmp").c_str());
  }
  // Each mark was read off its slot as it came; the full ring's icons overlap their neighbours.
  p.Keep("04-ring-full.bmp");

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
