// A new game's first stage played through the shipped module with real keys, as a new player plays it:
// nothing is known of its dance marks. First the HP and SP blocks over the start are struck until they
// break, and their items taken. At each dance capsule the player stands at its switch and strikes the
// frog penned right of it until the key it drops shows, fetches the key, opens the capsule with it and takes
// the mark from inside, which then shows in the HUD's ring. A key from the HP capsule's frog opens the
// friend's capsule beyond the step, and the player walks into it: the friend fades out with its thanks, the
// HUD's face shows it rescued and the pause window counts it (no friend at the start). The marks are read off
// the ring, the player runs to the exit door, enters them on the dance panel and the stage is cleared within
// its time limit: the save keeps the friend rescued and its level points and the maximums the blocks
// raised, and the stage menu shows its face, the taken sets and the rank they add. The player is steered
// closed-loop, one frame looked at after another: its place on the stage comes from its blue body and, once
// the camera follows it, the gaps in the ground and the capsules' switch signs, whose places on the stage
// are known; a key is held only until the place read says
// to let go, every step starts from a standstill at a place read anew, a gap is jumped with a run-up and left
// behind only once the player is seen standing beyond it, a frog back in its pen on the way is struck down
// before the player passes it, and the HUD's HP gauge turns a hurt player back. The screenshots of each step
// are kept in the test folder's first-stage/; on a failure the test says what it was doing, where and when,
// and keeps that frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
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
// The stalk in the middle of the second stretch, which the way to its capsule and to the third passes.
const int kStalk = 28 * kChip + kChip / 2;
// Rounds at a capsule, and swings at its frog in a round (more than its return after a kill takes), before
// the test gives up on its mark.
const int kRoundsAtACapsule = 5;
const int kSwingsAtAFrog = 140;
// The player runs at most 3 pixels a frame; a reading farther from the last than that (and a misread
// pixel or two) is held back.
const int kRunSpeed = 3;
// Readings held back that agree with each other, frame after frame, outvote the place taken before them.
const size_t kAgreeingDoubts = 4;
// Swings at a frog in the way before the walk goes on all the same.
const int kSwingsInTheWay = 40;
// HP (in thousandths) below which a hit taken on a walk turns the player back, two chips, before it walks
// on.
const int kLowHp = 400;
// Frames a walk runs on without a place read before it stops to look.
const int kBlindFrames = 20;
// The HUD's HP gauge: its green runs right from x 84 on row 20, 174 pixels when full.
const int kHpGaugeLeft = 84, kHpGaugeRow = 20, kHpGaugeWidth = 174;
// The HUD's face of the stage's one friend, and the skin of a face in colour: a friend not rescued shows
// grey and half see-through.
const ShotRect kHudFace = {464, 16, 500, 52};
const uint32_t kFaceSkin = 0xF0C8A0;
// Inside an open capsule's pod, the dark it shows where no treasure stands.
const uint32_t kPodInside = 0x101828;

int CountPixels(const ShotPixels& p, const ShotRect& r, const std::function<bool(uint32_t)>& pass) {
  int n = 0;
  for (int y = std::max(0, r.y0); y < std::min(480, r.y1); ++y)
    for (int x = std::max(0, r.x0); x < std::min(640, r.x1); ++x) n += pass(p(x, y));
  return n;
}
bool White(uint32_t c) { return Red(c) >= 0xF0 && Green(c) >= 0xF0 && Blue(c) >= 0xF0; }
// The pixels of a face's skin in colour within the rectangle.
int FaceSkin(const ShotPixels& p, const ShotRect& r) {
  return CountPixels(p, r, [](uint32_t c) { return NearColour(c, kFaceSkin); });
}

// The number the pause window's friends box shows, when it is 0 or 1 (-1 otherwise): the digit drawn dark at
// four fifths of its width, its middle at (379, 84), the tens left blank. Its seven rows stand two pixels tall
// each from y 77, on columns 378 to 384: the 0's sides on 378 and 382, one pixel wide as the 1's stem on 381,
// whose flag slants down to its left and whose foot reaches three pixels each side of it. Every pixel of the
// digit is dark or light as its picture has it, none grey.
int FriendsCounted(const ShotPixels& p) {
  static const char* const kGlyphs[2][7] = {
      {".###...", "#...#..", "#...#..", "#...#..", "#...#..", "#...#..", ".###..."},
      {".###...", "#..#...", "...#...", "...#...", "...#...", "...#...", "#######"}};
  const int kLeft = 378;
  auto dark = [&p](int x, int y) { return Red(p(x, y)) < 0x60; };
  auto light = [&p](int x, int y) { return Red(p(x, y)) > 0xA0; };
  for (int x = 360; x < 372; ++x)
    for (int y = 76; y < 93; ++y)
      if (dark(x, y)) return -1;  // a tens digit
  for (int digit = 0; digit < 2; ++digit) {
    int wrong = 0;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 7; ++gx)
        for (int y = 77 + 2 * gy; y < 79 + 2 * gy; ++y)
          wrong += !(kGlyphs[digit][gy][gx] == '#' ? dark(kLeft + gx, y) : light(kLeft + gx, y));
    if (wrong == 0) return digit;
  }
  return -1;
}

// The pause window opened (escape) and the number its friends box shows read, then play resumed (its
// cursor opens on "RESUME").
int PauseAndCountFriends(Play& p, const char* keep) {
  p.Press(VK_ESCAPE);
  p.Run(40);
  const ShotPixels menu = p.Keep(keep);
  const int counted = ShowsPauseMenu(menu, 1) ? FriendsCounted(menu) : -2;
  p.Press(VK_RETURN);
  p.Run(30);
  return counted;
}

// A frog stands in the pen whose middle is at column x of the screen: its silver over the floor.
bool FrogShows(const ShotPixels& p, int x) {
  int silver = 0;
  for (int y = 330; y < 400; ++y)
    for (int cx = std::max(0, x - 20); cx < std::min(640, x + 20); ++cx) silver += p.Is(cx, y, 0xB8C4D0);
  return silver >= 40;
}

// The HP shown, in thousandths of the full, by the gauge's rightmost green (the HP's digits are drawn over
// it); -1 while the gauge does not show.
int HpShown(const ShotPixels& p) {
  if (!p.Valid() || !p.Is(kHpGaugeLeft, kHpGaugeRow, 0x20CC20)) return -1;
  int x = kHpGaugeLeft + kHpGaugeWidth - 1;
  while (!p.Is(x, kHpGaugeRow, 0x20CC20)) --x;
  return (x - kHpGaugeLeft + 1) * 1000 / kHpGaugeWidth;
}

// The player's place on the stage (x of its foot point), from its column on screen; -1 when the picture
// does not tell. Between the camera's rests the gaps in the ground and the capsules' switch signs in sight
// tell where the camera is, as their places on the stage are known (switches: the places of the signs of
// the capsules on the ground): of the places each gives, the one that most of them agree on, and of those
// the one nearer the place last known.
int PlaceOnStage(const View& v, int last, const std::vector<int>& switches) {
  if (v.playerX < 0) return -1;
  if (v.playerX < kMiddle - 8) return v.playerX;
  if (v.playerX > kMiddle + 8) return v.playerX + kRightEndScroll;
  // For each landmark in sight, the places it gives, one per landmark of the stage it may be.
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
  for (int sign : v.switches) {
    given.push_back({});
    for (int at : switches) given.back().push_back(at - sign + v.playerX);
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

// A capsule's switch is the column right of it, its treasure lies at its lower left inside it, and the
// frog that keeps a key for it is penned beyond a free column right of its switch.
int SwitchOf(const StageItem& capsule) { return capsule.x * kChip + kChip + kChip / 2; }
int TreasureOf(const StageItem& capsule) { return capsule.x * kChip; }
int FrogOf(const StageItem& capsule) { return capsule.x * kChip + 3 * kChip + kChip / 2; }
// The player stands at the switch's middle, out of the frog's reach and within the sword's.
int StandOf(const StageItem& capsule) { return SwitchOf(capsule); }

class Stage {
 public:
  // The stage's capsules on the ground (row 12) give the places of the switch signs, and those that take
  // a key the places of the frogs' pens.
  Stage(Play& play, const StageRecord& stage) : p(play) {
    for (int list : {kListDance, kListFriends, kListHpCapsules, kListPictures})
      for (const StageItem& capsule : stage.lists[list])
        if (capsule.y == 12) switches.push_back(SwitchOf(capsule));
    for (int list : {kListDance, kListHpCapsules})
      for (const StageItem& capsule : stage.lists[list]) pens.push_back(FrogOf(capsule));
  }

  // One frame looked at: the player's place through a filter that no misreading can hold: a reading the
  // player cannot have run to from the place taken last is held back, and when the readings held back
  // agree with each other for kAgreeingDoubts frames in a row, the place taken last was the misreading
  // and the latest of them is taken.
  void Look() {
    shot = p.Frame();
    if (watch) watch(shot);
    view = ::Look(shot);
    const int shown = HpShown(shot);
    if (shown >= 0) hp = shown;
    fresh = false;
    const int now = PlaceOnStage(view, place, switches);
    if (now < 0) return;
    if (Reachable(now, place, seenAt)) {
      Take(now);
      doubts.clear();
      return;
    }
    if (!doubts.empty() && !Reachable(now, doubts.back().first, doubts.back().second)) doubts.clear();
    doubts.push_back({now, p.framesRun});
    if (doubts.size() >= kAgreeingDoubts) {
      std::printf("place %d taken over %d at frame %d\n", now, place, p.framesRun);
      Take(now);
      doubts.clear();
    }
  }

  // On the ground: the body's middle at the height it has standing on the floor.
  bool Grounded() const { return view.playerY >= 0 && std::abs(view.playerY - groundY) <= 3; }

  // Keys let go, frames looked at until the player stands still on the ground at a place read in two
  // frames in a row. False if it does not within a second and a half.
  bool Settle() {
    SendKey(VK_LEFT, false);
    SendKey(VK_RIGHT, false);
    SendKey('X', false);
    int still = 0, last = -1;
    for (int f = 0; f < 90; ++f) {
      Look();
      still = fresh && Grounded() && place == last ? still + 1 : 0;
      if (fresh) last = place;
      if (still >= 2) return true;
    }
    return false;
  }

  // Walks to within reach of x: from a standstill the key is held, each frame looked at, and let go when
  // what is left is within the braking of the speed read (a frame more for the key's release); then it
  // settles and looks again. A frog seen in a pen on the way right is struck down from before it first;
  // hurt on the way with the HP low, the player turns back two chips before it walks on. False if it does
  // not get there.
  bool WalkTo(int x, int reach, bool mayRetreat = true) {
    for (int step = 0; step < 10; ++step) {
      Settle();
      const int off = x - place;
      if (std::abs(off) <= reach) return true;
      const int dir = off > 0 ? 1 : -1;
      const WORD key = dir > 0 ? VK_RIGHT : VK_LEFT;
      SendKey(key, true);
      int from = place, fromAt = seenAt;
      const int hpBefore = hp;
      double speed = 0.0;
      bool hurt = false;
      for (int f = 0; f < 900; ++f) {
        Look();
        hurt = hp < hpBefore && hp < kLowHp;
        if (hurt && mayRetreat) break;
        if (fresh && dir > 0 && FrogInTheWay(x)) break;
        if (fresh) {
          if (seenAt > fromAt) speed = std::abs(place - from) / double(seenAt - fromAt);
          from = place;
          fromAt = seenAt;
          if ((x - place) * dir <= speed * speed / 0.6 + speed + reach / 2) break;
        } else if (p.framesRun - seenAt > kBlindFrames) {
          break;  // no place read: stop and look again
        }
      }
      SendKey(key, false);
      if (hurt && mayRetreat) {
        std::printf("hurt on the way to %d, turning back%s\n", x, Where(false).c_str());
        WalkTo(place - dir * 2 * kChip, 12, false);
        continue;
      }
      if (Settle() && dir > 0 && FrogInTheWay(x)) {
        const std::string was = doing;
        doing = "striking a frog in the way (" + was + ")";
        std::printf("%s\n", Where(false).c_str());
        for (int swing = 0; swing < kSwingsInTheWay && FrogInTheWay(x); ++swing) {
          SwingRight();
          Look();
        }
        doing = was;
      }
    }
    const bool there = Settle() && std::abs(x - place) <= reach;
    if (!there) std::printf("did not reach %d%s\n", x, Where(false).c_str());
    return there;
  }

  // Over the gap in the ground at stage x edge: a run-up from a standstill well before it, the jump at its
  // edge, and the run on until the player is seen standing beyond it. False if it does not land there.
  bool CrossGap(int edge) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      doing = "walking to the run-up of the gap at " + std::to_string(edge);
      if (!WalkTo(edge - 4 * kChip, 12)) continue;
      doing = "jumping the gap at " + std::to_string(edge);
      SendKey(VK_RIGHT, true);
      int jumped = -1;
      for (int f = 0; f < 300; ++f) {
        Look();
        if (jumped < 0 && fresh && place >= edge - kChip) {
          SendKey('X', true);
          jumped = f;
        }
        if (jumped >= 0 && f - jumped == 14) SendKey('X', false);
        if (jumped >= 0 && f - jumped > 20 && fresh && Grounded() && place >= edge + kPitWidth + 12) break;
      }
      SendKey(VK_RIGHT, false);
      if (Settle() && place >= edge + kPitWidth + 12) return true;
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

  // What the test was doing, where and when, with the HP shown; the frame is kept when asked.
  std::string Where(bool keep = true) {
    char where[200];
    std::snprintf(where, sizeof where, " while %s, at place %d (read at frame %d), HP %d/1000, frame %d",
                  doing.c_str(), place, seenAt, hp, p.framesRun);
    if (keep) p.Keep(("failed-at-frame-" + std::to_string(p.framesRun) + ".bmp").c_str());
    return where;
  }

  Play& p;
  ShotPixels shot{std::vector<uint8_t>()};
  View view;
  int place = 2 * kChip + kChip / 2;  // the start
  int seenAt = p.framesRun;
  bool fresh = false;                 // the last frame looked at gave the place
  int scroll = 0;                     // the camera's, when the place was last read
  int groundY = -1;                   // the body's middle on screen, standing on the floor
  int hp = 1000;                      // the HP shown last, in thousandths of the full
  std::string doing = "starting";
  std::function<void(const ShotPixels&)> watch;  // told every frame looked at

 private:
  // A frog shows in a pen a chip or two ahead, within the sword's reach, that the walk to target passes.
  // A frog that has come back hurts the player walking through its pen.
  bool FrogInTheWay(int target) const {
    for (int pen : pens) {
      if (pen - place >= kChip && pen - place <= 2 * kChip && target > pen && FrogShows(shot, pen - scroll))
        return true;
    }
    return false;
  }
  bool Reachable(int to, int from, int fromAt) const {
    return std::abs(to - from) <= 8 + kRunSpeed * (p.framesRun - fromAt);
  }
  void Take(int now) {
    place = now;
    seenAt = p.framesRun;
    scroll = now - view.playerX;
    fresh = true;
  }
  std::vector<std::pair<int, int>> doubts;  // readings held back, with their frames
  std::vector<int> switches;                // the places of the switch signs
  std::vector<int> pens;                    // the middles of the frogs' pens
};

// From a capsule's switch its frog is struck until its key shows on the ground (or, after a kill, until
// it is back and struck again), and the key fetched. False if the switch was not reached; whether the key
// was seen in *dropped.
bool FetchTheKeyOf(Stage& s, const StageItem& capsule, const std::string& at, bool* dropped) {
  s.doing = "walking to the switch of " + at;
  if (!s.WalkTo(StandOf(capsule), 6)) return false;
  // The player and the camera stand still while it swings; hurt, the player steps back from the pen.
  s.doing = "striking the frog of " + at;
  *dropped = false;
  for (int swing = 0, hp = s.hp; swing < kSwingsAtAFrog && !*dropped; ++swing) {
    s.SwingRight();
    s.Look();
    *dropped = ItemLiesAt(s.shot, FrogOf(capsule) - s.scroll, true);
    if (s.hp < hp) {
      std::printf("hurt at the switch%s\n", s.Where(false).c_str());
      s.WalkTo(StandOf(capsule) - kChip / 2, 6, false);
    }
    hp = s.hp;
  }
  // Without a key seen the frog's place is walked over all the same: a key may lie there unseen.
  s.doing = "fetching the key of " + at;
  s.WalkTo(FrogOf(capsule), 8);
  s.p.Run(20);
  return true;
}

// At a dance capsule until its mark shows in slot k of the ring: its frog's key fetched, the capsule
// opened at its switch and its treasure taken. The mark read, -1 if it never showed.
int OpenForItsMark(Stage& s, const StageItem& capsule, int k) {
  const std::string at = "capsule " + std::to_string(k) + " at column " + std::to_string(capsule.x);
  for (int round = 0; round < kRoundsAtACapsule; ++round) {
    bool dropped = false;
    if (!FetchTheKeyOf(s, capsule, at, &dropped)) continue;
    s.doing = "opening " + at;
    if (!s.WalkTo(StandOf(capsule), 6)) continue;
    s.p.Press(VK_UP);
    s.p.Run(40);  // the capsule opens
    s.doing = "taking the treasure of " + at;
    s.WalkTo(TreasureOf(capsule), 8);
    s.p.Run(20);
    const int mark = ArrowAt(s.p.Frame(), kRingSlots[k][0], kRingSlots[k][1]);
    if (mark >= 0) {
      std::printf("mark %d (%d) taken in round %d at frame %d\n", k, mark, round, s.p.framesRun);
      return mark;
    }
    std::printf("%s: no mark in round %d (the frog's key %s) at place %d, frame %d\n", at.c_str(), round,
                dropped ? "seen" : "not seen", s.place, s.p.framesRun);
    s.p.Keep(("04-capsule-" + std::to_string(k) + "-round-" + std::to_string(round) + ".bmp").c_str());
  }
  return -1;
}

// What the screen shows of a friend's capsule by the stage's right end, with the camera resting there: how
// much of its pod's left half, within the shell and over the pedestal, is something other than the dark
// inside (the friend, or the glass of the closed capsule), and the white of the thanks over it.
struct FriendWatch {
  explicit FriendWatch(const StageItem& capsule, int groundTop) {
    const int left = capsule.x * kChip - 24 - kRightEndScroll;
    pod = {left, groundTop - 76, left + 22, groundTop - 20};
    const int middle = TreasureOf(capsule) - kRightEndScroll;
    thanks = {middle - 64, groundTop - 72, middle + 64, groundTop - 24};
  }
  // The sum of the pod's pixels' distances from its dark inside: 0 when empty.
  int64_t Shown(const ShotPixels& p) const {
    int64_t sum = 0;
    for (int y = pod.y0; y < pod.y1; ++y)
      for (int x = pod.x0; x < pod.x1; ++x) {
        const uint32_t c = p(x, y);
        sum += std::abs(Red(c) - Red(kPodInside)) + std::abs(Green(c) - Green(kPodInside)) +
               std::abs(Blue(c) - Blue(kPodInside));
      }
    return sum;
  }
  int Thanks(const ShotPixels& p) const { return CountPixels(p, thanks, White); }
  ShotRect pod, thanks;
};

// The friend's capsule beyond the step, opened with a key from the HP capsule's frog, and the friend taken
// by walking into it, watched frame by frame: it fades out over several frames (no cut) with the thanks
// over it, and the HUD's face shows it rescued. Rounds until the capsule opens; false if it never does or
// no thanks shows.
bool RescueTheFriend(Stage& s, const StageItem& hpCapsule, const StageItem& friendCapsule) {
  const std::string at = "the friend's capsule at column " + std::to_string(friendCapsule.x);
  const int switchAt = SwitchOf(friendCapsule);
  for (int round = 0; round < kRoundsAtACapsule; ++round) {
    bool dropped = false;
    if (!FetchTheKeyOf(s, hpCapsule, "the HP capsule", &dropped)) continue;
    s.doing = "running over the step to the stage's end";
    if (!RunToTheStageEnd(s.p)) continue;
    s.doing = "opening " + at;
    if (!s.WalkTo(switchAt, 6)) continue;
    const ShotPixels closed = s.p.Frame();
    s.p.Press(VK_UP);
    s.p.Run(40);  // the capsule opens
    const ShotPixels open = s.p.Keep("05-friend-capsule-open.bmp");
    int groundTop = 479;
    while (groundTop > 200 && IsEarthColour(open(switchAt - kRightEndScroll, groundTop - 1))) --groundTop;
    groundTop -= kChip;
    const FriendWatch w(friendCapsule, groundTop);
    const int64_t shownOpen = w.Shown(open);
    // Opened, the glass is gone and the friend stands in the dark of the pod.
    const bool opened = CountPixels(open, w.pod, [](uint32_t c) { return NearColour(c, kPodInside); }) >
                        CountPixels(closed, w.pod, [](uint32_t c) { return NearColour(c, kPodInside); }) + 100;
    std::printf("%s: %s (key %s) at frame %d, its pod showing %lld\n", at.c_str(), opened ? "open" : "closed",
                dropped ? "seen" : "not seen", s.p.framesRun, static_cast<long long>(shownOpen));
    if (!opened) continue;

    // Into the capsule from its switch: the player stops short of the pod's left half, which it watches.
    std::vector<int64_t> shown;
    int thanks = 0;
    const int thanksBefore = w.Thanks(open);
    s.watch = [&](const ShotPixels& p) {
      shown.push_back(w.Shown(p));
      thanks = std::max(thanks, w.Thanks(p));
    };
    s.doing = "walking into " + at;
    s.WalkTo(TreasureOf(friendCapsule) + 24, 5);
    for (int f = 0; f < 40; ++f) s.Look();
    s.watch = nullptr;
    const ShotPixels after = s.p.Keep("05-friend-rescued.bmp");
    int fading = 0;
    for (int64_t v : shown) fading += v > shownOpen / 8 && v < shownOpen * 7 / 8;
    const bool gone = !shown.empty() && shown.back() < shownOpen / 20;
    std::printf("the friend: pod %lld at the end, %d frames fading, thanks %d white (before %d)\n",
                static_cast<long long>(shown.empty() ? -1 : shown.back()), fading, thanks, thanksBefore);
    EXPECT_TRUE(gone && fading >= 3) << "the friend fades out over frames";
    EXPECT_GT(FaceSkin(after, kHudFace), 20) << "the HUD's face shows the friend rescued";
    return thanks > thanksBefore + 100;
  }
  return false;
}


// The first stage's HP and SP blocks hang over the start, a chip above the player's head, each painted on
// the map in a colour of its own; the maximum-up items they let out show a heart and a potion.
const uint32_t kHpBlockFace = 0xC83040, kSpBlockFace = 0x18A0B8, kHeart = 0xE03040, kPotion = 0x3070F0;
const int kBlocksLeft = 20, kBlocksRight = 110;
// Where the blocks hang, on screen, by the body's middle standing on the floor: the chips above the head
// and the row over them, where the items show.
ShotRect OverTheStart(const Stage& s) { return {kBlocksLeft, s.groundY - 110, kBlocksRight, s.groundY - 25}; }
int CountOverTheStart(const Stage& s, const ShotPixels& shot, uint32_t colour) {
  return CountPixels(shot, OverTheStart(s), [colour](uint32_t c) { return NearColour(c, colour); });
}

// From the start, facing left with the up arrow held, the sword swings up over both blocks: nine swings
// (each after the last has ended, more than the 10 frames a block waits between hits) break them, and each
// lets out its item in the chip above it, where a jump from under it takes it: the potion's over the
// start, the heart's a chip left. False, saying why, if a block does not show, break or give its item.
bool BreakTheBlocksAndTakeTheirItems(Stage& s) {
  s.doing = "breaking the blocks over the start";
  s.Settle();
  const ShotPixels before = s.p.Keep("03-blocks.bmp");
  if (CountOverTheStart(s, before, kHpBlockFace) < 300 || CountOverTheStart(s, before, kSpBlockFace) < 300) {
    std::printf("the blocks do not show over the start%s\n", s.Where(false).c_str());
    return false;
  }
  const int hearts = CountOverTheStart(s, before, kHeart), potions = CountOverTheStart(s, before, kPotion);
  SendKey(VK_LEFT, true);
  s.p.Run(1);
  SendKey(VK_LEFT, false);
  s.p.Run(2);
  SendKey(VK_UP, true);
  for (int swing = 0; swing < 9; ++swing) {
    s.p.Press('Z');
    s.p.Run(14);
  }
  SendKey(VK_UP, false);
  s.p.Run(20);
  const ShotPixels broken = s.p.Keep("03-blocks-broken.bmp");
  if (CountOverTheStart(s, broken, kHeart) < hearts + 20 || CountOverTheStart(s, broken, kPotion) < potions + 20) {
    std::printf("no heart or potion let out by the blocks%s\n", s.Where(false).c_str());
    return false;
  }
  s.doing = "taking the blocks' items";
  for (const int under : {2 * kChip + kChip / 2, kChip + kChip / 2}) {
    for (int jump = 0; jump < 3; ++jump) {
      if (!s.WalkTo(under, 6)) return false;
      SendKey('X', true);
      s.p.Run(14);
      SendKey('X', false);
      s.Settle();
    }
  }
  const ShotPixels taken = s.p.Keep("03-blocks-items-taken.bmp");
  if (CountOverTheStart(s, taken, kHeart) > hearts + 5 || CountOverTheStart(s, taken, kPotion) > potions + 5) {
    std::printf("the heart or the potion still shows%s\n", s.Where(false).c_str());
    return false;
  }
  return true;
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
  ASSERT_TRUE(p.RunUntil(ShowsStageMap)) << "the start jingle and the game start lead to the map";
  p.Run(60);  // the map's opening
  ASSERT_TRUE(ShowsStageMap(p.Keep("02-stage-select.bmp")));
  p.Press(VK_RETURN);  // the stage menu
  p.Run(60);
  const ShotPixels menu = p.Keep("02-stage-menu.bmp");
  p.Press(VK_RETURN);  // the first stage
  p.Run(400);          // the change, the set-up, the zoom and READY
  const ShotPixels start = p.Keep("03-stage-start.bmp");
  ASSERT_TRUE(ShowsStage(start));
  for (int k = 0; k < kDanceCapsules; ++k) EXPECT_EQ(ArrowAt(start, kRingSlots[k][0], kRingSlots[k][1]), -1) << k;
  EXPECT_EQ(FaceSkin(start, kHudFace), 0) << "the HUD's face shows the friend not rescued";
  EXPECT_EQ(PauseAndCountFriends(p, "03-pause-no-friend.bmp"), 0) << "no friend rescued yet";
  const int begun = p.framesRun;

  Stage s(p, stage);
  s.groundY = PlayerSpot(start).y;
  ASSERT_TRUE(BreakTheBlocksAndTakeTheirItems(s)) << s.Where();
  std::vector<uint8_t> marks;
  for (int k = 0; k < kDanceCapsules; ++k) {
    const StageItem& capsule = stage.lists[kListDance][size_t(k)];
    // The gaps on the way jumped, the stalk on the way struck down from two steps before it.
    const int to = SwitchOf(capsule);
    if (to > kPitEdges[0] && s.place < kPitEdges[0]) {
      ASSERT_TRUE(s.CrossGap(kPitEdges[0])) << "the first gap crossed" << s.Where();
    }
    if (to > kStalk && s.place < kStalk) {
      s.doing = "walking to the stalk";
      ASSERT_TRUE(s.WalkTo(kStalk - 2 * kChip, 8)) << "at the stalk" << s.Where();
      s.doing = "striking the stalk";
      for (int i = 0; i < 6; ++i) s.SwingRight();
    }
    if (to > kPitEdges[1] && s.place < kPitEdges[1]) {
      ASSERT_TRUE(s.CrossGap(kPitEdges[1])) << "the second gap crossed" << s.Where();
    }
    const int mark = OpenForItsMark(s, capsule, k);
    ASSERT_GE(mark, 0) << "capsule " << k << " opened for a key and its mark taken" << s.Where();
    marks.push_back(uint8_t(mark));
    p.Keep(("04-mark-" + std::to_string(k) + ".bmp").c_str());
  }
  // Each mark was read off its slot as it came; the full ring's icons overlap their neighbours.
  p.Keep("04-ring-full.bmp");

  const StageItem& friendCapsule = stage.lists[kListFriends].at(0);
  ASSERT_TRUE(RescueTheFriend(s, stage.lists[kListHpCapsules].at(0), friendCapsule))
      << "the friend rescued" << s.Where();
  EXPECT_EQ(PauseAndCountFriends(p, "05-pause-one-friend.bmp"), 1) << "the pause window counts the friend";

  s.doing = "walking to the door";
  ASSERT_TRUE(WalkToTheDoor(p)) << s.Where();
  p.Keep("05-at-the-door.bmp");
  const int played = p.framesRun - begun;
  std::printf("at the door after %d frames (%.0f s) of the stage's %u s\n", played, played / 60.0, stage.timeLimit);
  EXPECT_LT(played, int(stage.timeLimit) * 60);
  s.doing = "dancing at the door";
  ASSERT_TRUE(DanceToTheClear(p, marks)) << "the clear writes the save" << s.Where();
  // The stage menu shows the played row's changes one after another: the friend's face and the taken sets
  // coming to colour, then the rank the rescue and the sets add to the clear's, gold (3) in place of
  // bronze (1).
  const ShotRect firstRow = {0, 118, 640, 146};
  auto medal = [&firstRow](const ShotPixels& shot, uint32_t metal) {
    return CountPixels(shot, firstRow, [metal](uint32_t c) { return NearColour(c, metal); });
  };
  const uint32_t kGold = 0xF0C030, kSilver = 0xC8D0D8, kBronze = 0xC07838;
  // Frames are not paced, and the clear's jingle plays in real time: the wait is bounded by the clock.
  for (const DWORD start = GetTickCount(); medal(p.Frame(), kGold) < 20 && GetTickCount() - start < 30000;)
    p.Run(9);
  const ShotPixels map = p.Keep("08-stage-select-after-clear.bmp");
  EXPECT_TRUE(ShowsStageMenu(map) && ShowsStageRow(map, 1)) << "the stage menu opens with the second stage's row";
  EXPECT_GT(FaceSkin(map, firstRow), 20) << "the first stage's row shows its friend rescued";
  EXPECT_GT(medal(map, kGold), 20) << "the first stage's rank is 3, the gold medal";
  EXPECT_EQ(medal(map, kSilver) + medal(map, kBronze), 0) << "not the medal of a clear with less";
  // The row's set icons, grey while a set is not all taken (and the next row's), show the stage's one
  // heart and one potion.
  auto shows = [](const ShotPixels& shot, uint32_t colour) {
    return CountPixels(shot, {0, 110, 640, 175}, [colour](uint32_t c) { return NearColour(c, colour); });
  };
  EXPECT_LT(shows(menu, kHeart) + shows(menu, kPotion), 5) << "before the stage its sets show grey";
  EXPECT_GT(shows(map, kHeart), 20) << "the first stage's HP set taken";
  EXPECT_GT(shows(map, kPotion), 20) << "the first stage's SP set taken";
  EXPECT_EQ(run.watcher.Seen().size(), 1u) << "no message during the run";

  CommParamType record;
  ASSERT_TRUE(ReadTheSave(run.bench.Folder(), &record));
  EXPECT_EQ(record.stages[0].lists[kListExit].at(0).flag, 1) << "the first stage is cleared";
  for (const StageItem& capsule : record.stages[0].lists[kListDance]) EXPECT_EQ(capsule.flag, 1) << "every mark taken";
  EXPECT_EQ(record.stages[0].lists[kListFriends].at(0).flag, 1) << "the friend rescued";
  for (int list : {kListHpUp, kListSpUp}) {
    ASSERT_EQ(record.stages[0].lists[list].size(), 1u);
    EXPECT_EQ(record.stages[0].lists[list][0].flag, 1) << "the block of list " << list << " taken";
  }
  EXPECT_EQ(record.progress.hpLevel, 1u) << "the maximum HP raised a step";
  EXPECT_EQ(record.progress.spLevel, 1u) << "the maximum SP raised a step";
  EXPECT_EQ(record.progress.level, 0u);
  EXPECT_EQ(record.progress.levelPoints, uint32_t(GetFriendRescuePoints(friendCapsule.value)))
      << "the rescue's level points";
}
