// The first sample stage played through the shipped module with real keys, as a player plays it: from the
// title to the stage select and into the stage, over its pits and wall with the sword swinging, killing an
// enemy and taking the coin it drops (the HUD's coin panel shows it), through the exit door's dance to the
// clear, the save written, and a second start of the module continuing from that save. The player is
// steered by what each frame's screenshot shows (its green body, the gaps in the ground, a pick-up lying
// on it), since the stage's enemies move by a seed taken from the clock. The screenshots of each step are
// kept in the test folder's playthrough/.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BootDialogIds.h"
#include "CommParam.h"
#include "DialogWatcher.h"
#include "GameCommon.h"
#include "KeyInput.h"
#include "ModuleBench.h"
#include "SaveGame.h"
#include "ShotPixels.h"
#include "StageInfo.h"

namespace {
int StartGame(const SeenDialog& seen) { return seen.HasButton(IDC_BOOT_KEYCONFIG) ? IDC_BOOT_START : IDOK; }

// What steering needs of a stage frame: the player's column on screen (-1 while it is not shown) and the
// left edges of the gaps in the ground, where the sky shows through the bottom row.
struct View {
  int playerX = -1;
  std::vector<int> pits;
};

int Red(uint32_t c) { return int(c >> 16); }
int Green(uint32_t c) { return int(c >> 8 & 0xFF); }
int Blue(uint32_t c) { return int(c & 0xFF); }

View Look(const ShotPixels& p) {
  View v;
  if (!p.Valid()) return v;
  v.playerX = PlayerColumn(p);
  int run = 0;
  for (int x = 0; x <= 640; ++x) {
    const uint32_t c = x < 640 ? p(x, 476) : 0;
    if (Red(c) > Green(c) + 10) {
      ++run;
    } else {
      // A gap the screen's right edge cuts shows its left edge all the same.
      if (run >= 40 || (x == 640 && run >= 8)) v.pits.push_back(x - run);
      run = 0;
    }
  }
  return v;
}

// The folder kept for the screenshots of the steps, beside the test program.
std::filesystem::path ArtefactFolder() {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::filesystem::path folder = std::filesystem::path(exe).parent_path() / "playthrough";
  std::filesystem::create_directories(folder);
  return folder;
}

// A module run driven frame by frame. Frames are paced a little, so that jingles (streamed in real time)
// can end while the scenes wait for them.
class Play {
 public:
  explicit Play(ModuleBench& b) : bench(b) {}
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ASSERT_EQ(bench.RunToEnd(1), -1);
      Sleep(2);
    }
  }
  void Press(WORD key) {
    ASSERT_TRUE(SendKey(key, true));
    Run(1);
    ASSERT_TRUE(SendKey(key, false));
    Run(1);
  }
  // One frame with the game's screenshot of it; the file's path.
  std::string Shot() {
    bench.ScreenShot();
    Run(1);
    char name[40];
    std::snprintf(name, sizeof name, "ScreenShot/SS_%05d.bmp", shots++);
    return bench.Folder().File(name);
  }
  // A step's screenshot, also kept as an artefact under name.
  ShotPixels Keep(const char* name) {
    const std::string path = Shot();
    std::filesystem::copy_file(path, ArtefactFolder() / name, std::filesystem::copy_options::overwrite_existing);
    return ShotPixels(path);
  }
  // One frame's screenshot, read and its file removed.
  ShotPixels Frame() {
    const std::string path = Shot();
    ShotPixels pixels(path);
    std::filesystem::remove(path);
    return pixels;
  }
  View Probe() { return Look(Frame()); }

  ModuleBench& bench;
  int shots = 0;
};

void WriteWindowModeSettings(const TempFolder& folder) {
  const std::string ini = "[System]\r\nBootWin=1\r\nTexFmt=1\r\n";
  WriteBytes(folder.File("config.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
}

// The stage's dance marks are drawn when a game is set up and are found in its capsules: the run starts
// from a save of a game as a new game sets it up, whose marks the test holds.
std::vector<uint8_t> SaveANewGame(const TempFolder& folder) {
  CommParamType record;
  std::vector<uint8_t> marks;
  if (!record.Init() || !LoadStageInfo(record, folder.File("GameData/").c_str()) ||
      !SaveGame(record, folder.Dir().c_str()))
    return marks;
  for (const StageItem& capsule : record.stages[0].lists[kListDance]) marks.push_back(capsule.value);
  return marks;
}

// Marks 0-3 (up, right, down, left) are entered with the direction keys.
WORD MarkKey(uint8_t mark) {
  const WORD keys[kDanceMarks] = {VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT};
  return keys[mark % kDanceMarks];
}

// The HUD's coin panel at the top right of the stage (the key panel's number ends just left of it), and
// its friend panel, which nothing on the stage's second stretch changes: a frame that changed it too is
// the screen fading, not a coin taken.
const ShotRect kCoinPanel = {592, 20, 640, 64};
const ShotRect kFriendPanel = {464, 16, 500, 52};

// The first gap in the ground right of the player; -1 if none shows.
int PitAhead(const View& v) {
  for (int pit : v.pits)
    if (pit > v.playerX) return pit;
  return -1;
}

// The sample stages' second stretch of ground, between the gaps whose edges are 416 pixels apart, holds a
// stalk in its middle, which never moves. Its column on screen, from whichever gap shows; -1 if none does.
int StalkColumn(const View& v) {
  for (int pit : v.pits)
    if (pit < v.playerX && v.playerX - pit < 400) return pit + 208;
  const int ahead = PitAhead(v);
  return ahead < 0 ? -1 : ahead - 208;
}

// A pick-up lies on the ground around column x: its icon set's grey, drawn three-quarters over the stage's
// browns (a little redder than green, a little greener than blue), in the band over the ground's top. The
// ground's top is found above the earth's first row in a column of solid ground (ground left of x).
bool ItemLiesAt(const ShotPixels& p, int x) {
  const int solid = std::max(0, x - 100);
  int earth = 479;
  while (earth > 200 && Green(p(solid, earth - 1)) > Red(p(solid, earth - 1))) --earth;
  const int groundTop = earth - 32;
  int grey = 0;
  for (int y = groundTop - 40; y < groundTop; ++y)
    for (int cx = std::max(0, x - 24); cx < std::min(640, x + 24); ++cx) {
      const uint32_t c = p(cx, y);
      const int r = Red(c), g = Green(c), b = Blue(c);
      grey += r >= 0x68 && r <= 0x8C && r - g >= 5 && r - g <= 0x14 && g - b >= 6 && g - b <= 0x10;
    }
  return grey >= 30;
}

// The stalk on the second stretch most often drops a coin. The player stands off it and swings until it
// is killed, walks onto its drop, and waits for it to come back if the drop was no coin, until the HUD's
// coin panel shows a coin taken. Frames are looked at every third one (a screenshot is slow), so the
// player creeps, a key held every other look, where it has to stop at a place. False if no coin was taken
// within the bound.
bool TakeTheStalksCoin(Play& p) {
  const ShotPixels first = p.Frame();
  bool retreat = false;
  int held = 0, swing = 0, stood = 0;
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
    const View v = Look(shot);
    const int stalk = StalkColumn(v);
    if (swing > 0) SendKey('Z', --swing > 0);
    const bool creep = frame % 6 == 0;
    if (v.playerX < 0 || stalk < 0) {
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

// Runs right until done(the frame) holds. The jump key goes down at the edge of a gap (late enough that
// the platforms over the ground do not cut the jump short), and the player hops and swings wherever no gap
// is near. False if done never held.
bool RunRight(Play& p, const std::function<bool(const View&)>& done) {
  if (!SendKey(VK_RIGHT, true)) return false;
  int jumpHeld = 0;
  bool swing = true;
  View v;
  for (int frame = 0; frame < 3000; ++frame) {
    if (done(v)) break;
    // The jump key is held for a whole thrust and let go for a frame: a push in the air does nothing, the
    // next one on the ground jumps.
    if (jumpHeld > 0) {
      if (++jumpHeld > 14) {
        SendKey('X', false);
        jumpHeld = 0;
      }
    } else if (v.playerX >= 0) {
      bool edge = false, close = false;
      for (int pit : v.pits) {
        const int ahead = pit - v.playerX;
        edge = edge || (ahead >= -4 && ahead <= 14);
        close = close || (ahead > -64 && ahead <= 280);
      }
      if (edge || !close) {
        SendKey('X', true);
        jumpHeld = 1;
      }
      // A swing on the ground stops the run: none where a gap asks for a jump at full speed.
      swing = !close;
    }
    if (swing && frame % 12 == 0) SendKey('Z', true);
    if (frame % 12 == 1) SendKey('Z', false);
    v = p.Probe();
  }
  SendKey('Z', false);
  SendKey('X', false);
  SendKey(VK_RIGHT, false);
  return done(v);
}

// Runs right from where the player is to the stage's right end, where the camera stops and the player
// passes the door's column on screen.
bool RunToTheStageEnd(Play& p) {
  return RunRight(p, [](const View& v) { return v.playerX > 440; });
}

// With the camera at the stage's right end the door stands at a fixed place on screen: the player walks
// there after landing, and stops. False if it does not get there.
bool WalkToTheDoor(Play& p) {
  const int kDoorX = 448;
  p.Run(60);
  View v = p.Probe();
  for (int attempt = 0; attempt < 4 && std::abs(v.playerX - kDoorX) > 12; ++attempt) {
    const WORD key = v.playerX > kDoorX ? VK_LEFT : VK_RIGHT;
    const int side = v.playerX > kDoorX ? 1 : -1;
    SendKey(key, true);
    for (int frame = 0; frame < 200 && v.playerX >= 0 && (v.playerX - kDoorX) * side > 10; ++frame) v = p.Probe();
    SendKey(key, false);
    p.Run(20);
    v = p.Probe();
  }
  p.Run(20);
  v = p.Probe();
  return std::abs(v.playerX - kDoorX) <= 24;
}
}  // namespace

TEST(KorvamoPlaythrough, TheFirstStageIsClearedByPlayAndTheNextStartContinuesFromTheSave) {
  const std::filesystem::path savedCopy = ArtefactFolder() / kSaveFileName;
  std::vector<uint8_t> marks;
  ShotPixels firstMap(""), firstMenu("");
  {
    ModuleBench bench;
    WriteWindowModeSettings(bench.Folder());
    marks = SaveANewGame(bench.Folder());
    ASSERT_EQ(marks.size(), size_t(kDanceCapsules));
    ASSERT_TRUE(bench.Load());
    DialogWatcher watcher{StartGame};
    ASSERT_EQ(bench.Init(), 0);
    Play p(bench);
    p.Run(150);  // the first scene's fade, the title and its menu
    bench.Activate();
    p.Keep("01-title.bmp");
    p.Press(VK_RETURN);  // continue
    p.Run(700);          // the start jingle, the game start, the map opening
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
    // Over the first gap, to where the next one shows ahead.
    ASSERT_TRUE(RunRight(p, [](const View& v) {
      const int pit = PitAhead(v);
      return v.playerX >= 0 && pit >= 0 && pit - v.playerX <= 340 && v.pits.front() < v.playerX;
    }));
    ASSERT_TRUE(TakeTheStalksCoin(p)) << "the stalk is killed, and the coin it drops taken shows in the HUD";
    p.Keep("04-coin-taken.bmp");
    ASSERT_TRUE(RunToTheStageEnd(p)) << "the player reaches the stage's right end";
    ASSERT_TRUE(WalkToTheDoor(p));
    const ShotPixels atDoor = p.Keep("05-at-the-door.bmp");
    p.Press(VK_UP);  // operate the door
    p.Run(90);       // the dance panel opens
    p.Keep("06-dance-panel.bmp");
    for (uint8_t mark : marks) {
      p.Press(MarkKey(mark));
      p.Run(2);
    }
    p.Keep("07-dance-entered.bmp");
    // The dance, the door, the walk-in and the clear jingle, which plays in real time.
    const std::string save = bench.Folder().File(kSaveFileName);
    const auto planted = std::filesystem::last_write_time(save);
    for (int i = 0; i < 3000 && std::filesystem::last_write_time(save) == planted; ++i) p.Run(1);
    ASSERT_NE(std::filesystem::last_write_time(save), planted) << "the clear writes the save";
    p.Run(400);  // back on the map
    const ShotPixels map = p.Keep("08-stage-select-after-clear.bmp");
    EXPECT_FALSE(map.Differs(firstMap, 0, 0, 640, 40)) << "the stage select's heading";
    EXPECT_TRUE(ShowsStageMenu(map) && ShowsStageRow(map, 1)) << "the stage menu opens with the second stage's row";
    EXPECT_EQ(watcher.Seen().size(), 1u) << "no message during the run";

    CommParamType record;
    ASSERT_TRUE(record.Init());
    ASSERT_TRUE(LoadStageInfo(record, bench.Folder().File("GameData/").c_str()));
    ASSERT_TRUE(LoadGame(record, bench.Folder().Dir().c_str()));
    EXPECT_EQ(record.stages[0].lists[kListExit].at(0).flag, 1) << "the first stage is cleared";
    EXPECT_EQ(FindFirstUnclearedMapPos(&record), 1) << "the next stage is the one to play";
    // The coins taken are kept, and the HUD's panel still shows them at the door.
    EXPECT_GT(record.coins, 0u);
    EXPECT_TRUE(atDoor.Differs(start, kCoinPanel)) << record.coins << " coins";
    std::filesystem::copy_file(save, savedCopy, std::filesystem::copy_options::overwrite_existing);
  }

  // A second start of the module with that save: the title's continue leads to the map as the clear left it.
  ModuleBench bench;
  WriteWindowModeSettings(bench.Folder());
  std::filesystem::copy_file(savedCopy, bench.Folder().File(kSaveFileName));
  ASSERT_TRUE(bench.Load());
  DialogWatcher watcher{StartGame};
  ASSERT_EQ(bench.Init(), 0);
  Play p(bench);
  p.Run(150);
  bench.Activate();
  p.Keep("09-title-again.bmp");
  p.Press(VK_RETURN);
  p.Run(700);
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
  EXPECT_EQ(watcher.Seen().size(), 1u) << "no message during the run";
}
